/*
 * Clones a live object tree in two passes: the first creates every object and registered component
 * and records original-to-copy pairs in a map, the second carries the field values over. Between
 * reading a field and writing it, Remap swaps each recorded original for its copy, which is why
 * the map must be complete before any field is set. Activation is held back for the whole run. The
 * overloads taking a live object differ only in pose, parent and registry, while the template
 * overload forwards to the template itself.
 */
#include "engine/scenefile/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scenefile/CallbackList.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

namespace {

using CopyMap = std::unordered_map<const Object*, Object*>;

// Points references into the original hierarchy at the matching part of the copy.
void Remap(FieldValue& value, const CopyMap& copies) {
    // A target without an entry in the map lies outside the copied tree, or was skipped while
    // copying, and is returned unchanged.
    auto mapped = [&](Object* target) -> Object* {
        auto it = copies.find(target);
        return it == copies.end() ? target : it->second;
    };
    if (auto* o = std::get_if<ObjectValue>(&value.data)) {
        if (Object* target = o->target.Get())
            o->target = Ref<Object>(mapped(target));
    } else if (auto* list = std::get_if<ListValue>(&value.data)) {
        // Lists, records and callback arguments can nest, so the walk recurses until it reaches
        // plain values, which need no change.
        for (FieldValue& item : list->items)
            Remap(item, copies);
    } else if (auto* record = std::get_if<RecordValue>(&value.data)) {
        for (FieldValue& field : record->fields)
            Remap(field, copies);
    } else if (auto* callbacks = std::get_if<CallbacksValue>(&value.data)) {
        if (!callbacks->list)
            return;
        // The value holds its callback list through a shared pointer. Rebinding entries in place
        // would also redirect the original's callbacks, so the copy gets a list of its own first.
        auto copy = std::make_shared<CallbackList>(*callbacks->list);
        for (CallbackList::Entry& entry : copy->Entries()) {
            if (Object* target = entry.boundTarget.Get())
                entry.boundTarget = Ref<Object>(mapped(target));
            for (FieldValue& arg : entry.args)
                Remap(arg, copies);
        }
        callbacks->list = std::move(copy);
    }
}

SceneObject* Copy(const SceneObject& original, const Vector3* position, const Quaternion* rotation,
                  Transform* parent, const TypeRegistry& registry) {
    World& world = World::Current();
    // A parent that belongs to a scene decides where the copy lives; otherwise the active scene
    // takes it.
    Scene* scene = parent && parent->GetSceneObject().GetScene()
                       ? parent->GetSceneObject().GetScene()
                       : &world.Scenes().ActiveScene();
    // Held until the matching call at the end, so no part of the copy activates while its fields
    // or root pose are still unset.
    world.DeferActivation(true);

    // Objects first (preorder, so that parents exist before their children), then components,
    // then fields: a field may refer to any part of the copy.
    CopyMap copies;
    std::vector<std::pair<Component*, Component*>> components;
    SceneObject* root = nullptr;
    auto copyTree = [&](auto&& self, const SceneObject& from, Transform* to) -> SceneObject& {
        SceneObject& copy = scene->CreateObject(from.Name());
        copy.SetTag(from.Tag());
        copy.SetLayer(from.Layer());
        copy.SetActive(from.ActiveSelf());
        if (to)
            copy.GetTransform().SetParent(to, false);
        // Local values are copied after parenting, so each child keeps its offset from its parent
        // wherever the copy ends up.
        const Transform& t = from.GetTransform();
        copy.GetTransform().SetLocalPosition(t.LocalPosition());
        copy.GetTransform().SetLocalRotation(t.LocalRotation());
        copy.GetTransform().SetLocalScale(t.LocalScale());
        // The object and its transform are separate reference targets, so both need an entry.
        copies[&from] = &copy;
        copies[&t] = &copy.GetTransform();
        for (const auto& c : from.Components()) {
            // The new object already has a transform, filled in above; creating another from the
            // component list would duplicate it.
            if (c.get() == &t || c->IsDestroyRequested())
                continue;
            const TypeInfo* type = registry.TypeOf(*c);
            // A skipped component gets no map entry, so references to it from inside the copy keep
            // pointing at the original.
            if (!type || !type->create) {
                DebugLog::Warning("Instantiate: a component of \"" + from.Path() +
                                  "\" is not copied (its type is not registered)");
                continue;
            }
            Component& made = type->create(copy);
            copies[c.get()] = &made;
            components.emplace_back(c.get(), &made);
        }
        for (Transform* child : t.Children()) {
            if (!child->GetSceneObject().IsDestroyRequested())
                self(self, child->GetSceneObject(), &copy.GetTransform());
        }
        return copy;
    };
    root = &copyTree(copyTree, original, parent);

    std::vector<const FieldInfo*> fields;
    for (auto [from, to] : components) {
        // Only components whose type was found in the first pass are in the list, so the result
        // can be dereferenced.
        const TypeInfo* type = registry.TypeOf(*from);
        fields.clear();
        registry.AllFields(*type, fields);
        for (const FieldInfo* field : fields) {
            // A field may be declared by a base type, so both components are cast to the field's
            // owner before its accessors receive the untyped pointers.
            void* source = field->owner->cast(*from);
            void* target = field->owner->cast(*to);
            if (!source || !target)
                continue;
            FieldValue value = field->get(source);
            Remap(value, copies);
            field->set(target, value);
        }
    }
    // Runs last because it replaces the local pose copied from the original; without a given pose
    // the root keeps that one.
    if (position && rotation)
        root->GetTransform().SetPositionAndRotation(*position, *rotation);
    world.DeferActivation(false);
    return root;
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent,
                         const TypeRegistry& registry) {
    return Copy(original, &position, &rotation, parent, registry);
}

SceneObject* Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
    return Copy(original, &position, &rotation, parent, TypeRegistry::Global());
}

SceneObject* Instantiate(const SceneObject& original, const TypeRegistry& registry) {
    return Copy(original, nullptr, nullptr, nullptr, registry);
}

SceneObject* Instantiate(const Template& source, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
    return source.Instantiate(position, rotation, parent);
}

}  // namespace engine
