/*
 * Draws an ImGui window for browsing and editing the loaded scenes. The upper pane shows the
 * objects as a tree, where a click stores an instance id; the lower pane finds the object again by
 * that id and shows its properties, transform and components. Component fields come from the type
 * registry: a value is read, offered to an editor chosen by its kind, and written back through the
 * registry. A refusal message stays between the panes until it is dismissed or replaced by
 * another. Draw must be called inside an ImGui frame.
 */
#include "engine/ui/Inspector.h"

#include <cxxabi.h>
#include <imgui.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scenefile/ObjectPath.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {

namespace {

// Names a type that the registry does not know. The demangler returns a malloc'd buffer owned by
// the caller, so it is freed once copied; freeing null after a failure is harmless. The prefix is
// 8 characters long, so engine::ui::Image becomes ui::Image.
std::string TypeName(const Component& c) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    if (name.rfind("engine::", 0) == 0)
        name = name.substr(8);
    return name;
}

// Searches the objects of the loaded scenes one by one; id 0 means no selection. An object waiting
// to be destroyed counts as gone, so an outdated id gives null instead of a dying object.
SceneObject* FindById(std::uint64_t id) {
    if (id == 0 || !World::HasCurrent())
        return nullptr;
    std::vector<Scene*> scenes;
    World::Current().Scenes().LoadedScenes(scenes);
    for (Scene* s : scenes) {
        for (const auto& o : s->Objects()) {
            if (o->InstanceId() == id && !o->IsDestroyRequested())
                return o.get();
        }
    }
    return nullptr;
}

// Edits a copy and writes `v` only when the user changed something. The 0.05 is the change per
// pixel dragged.
bool EditVector(const char* label, Vector3& v) {
    float f[3] = {v.x, v.y, v.z};
    if (ImGui::DragFloat3(label, f, 0.05f)) {
        v = {f[0], f[1], f[2]};
        return true;
    }
    return false;
}

// One editor row for a field value; returns true when the user changed `v`.
bool EditValue(const TypeRegistry& reg, const char* label, const FieldType& type, FieldValue& v) {
    // The declared kind picks the editor, and As then has to find that type in the value; if it
    // gives null, no row is drawn. Editors work on a copy, so `v` is untouched unless the widget
    // reports a change.
    switch (type.kind) {
        case FieldKind::Bool:
            if (auto* b = v.As<bool>()) {
                bool x = *b;
                if (ImGui::Checkbox(label, &x)) {
                    v = FieldValue(x);
                    return true;
                }
            }
            return false;
        case FieldKind::Int:
            if (auto* i = v.As<int>()) {
                int x = *i;
                if (ImGui::DragInt(label, &x)) {
                    v = FieldValue(x);
                    return true;
                }
            }
            return false;
        case FieldKind::Float:
            if (auto* f = v.As<float>()) {
                float x = *f;
                if (ImGui::DragFloat(label, &x, 0.01f)) {
                    v = FieldValue(x);
                    return true;
                }
            }
            return false;
        case FieldKind::String:
            if (auto* s = v.As<std::string>()) {
                // Holds 511 bytes plus the terminator; longer text is shown cut to that length.
                char buf[512];
                std::snprintf(buf, sizeof buf, "%s", s->c_str());
                if (ImGui::InputText(label, buf, sizeof buf)) {
                    v = FieldValue(std::string(buf));
                    return true;
                }
            }
            return false;
        case FieldKind::Enum:
            if (auto* e = v.As<EnumValue>()) {
                const TypeInfo* info = reg.Find(type.cppType);
                // A value that matches no registered member, or an enum type unknown to the
                // registry, shows as "?".
                const char* current = info ? info->EnumNameOf(e->value) : nullptr;
                bool changed = false;
                if (ImGui::BeginCombo(label, current ? current : "?")) {
                    if (info) {
                        for (const auto& [name, value] : info->enumMembers) {
                            if (ImGui::Selectable(name.c_str(), value == e->value)) {
                                v = FieldValue(EnumValue{value});
                                changed = true;
                            }
                        }
                    }
                    ImGui::EndCombo();
                }
                return changed;
            }
            return false;
        case FieldKind::Vector2:
            if (auto* p = v.As<Vector2>()) {
                float f[2] = {p->x, p->y};
                if (ImGui::DragFloat2(label, f, 0.01f)) {
                    v = FieldValue(Vector2(f[0], f[1]));
                    return true;
                }
            }
            return false;
        case FieldKind::Vector3:
            if (auto* p = v.As<Vector3>()) {
                Vector3 x = *p;
                if (EditVector(label, x)) {
                    v = FieldValue(x);
                    return true;
                }
            }
            return false;
        case FieldKind::Rotation:
            if (auto* q = v.As<Quaternion>()) {
                // Rotations are edited as Euler angles and converted back. The angles are derived
                // from the quaternion again on each draw, so they are not stored anywhere.
                Vector3 e = q->EulerAngles();
                if (EditVector(label, e)) {
                    v = FieldValue(Quaternion::Euler(e));
                    return true;
                }
            }
            return false;
        case FieldKind::Color:
            if (auto* c = v.As<Color>()) {
                float f[4] = {c->r, c->g, c->b, c->a};
                if (ImGui::ColorEdit4(label, f)) {
                    v = FieldValue(Color(f[0], f[1], f[2], f[3]));
                    return true;
                }
            }
            return false;
        case FieldKind::LayerMask:
            if (auto* m = v.As<LayerMask>()) {
                // The mask is edited as hexadecimal digits: with bits 0 and 3 set it shows as
                // 00000009.
                unsigned x = m->value;
                if (ImGui::InputScalar(label, ImGuiDataType_U32, &x, nullptr, nullptr, "%08X",
                                       ImGuiInputTextFlags_CharsHexadecimal)) {
                    v = FieldValue(LayerMask(x));
                    return true;
                }
            }
            return false;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // References are shown but cannot be changed here: the row is a plain label and the
            // result is false.
            if (auto* o = v.As<ObjectValue>()) {
                Object* target = o->target.Get();
                ImGui::LabelText(label, "%s",
                                 target ? ObjectPath::Of(*target, reg).c_str() : "none");
            }
            return false;
        case FieldKind::Asset:
            if (auto* a = v.As<AssetValue>()) {
                std::string name = a->name;
                // The name stored with the value comes first, then the registry's name for the
                // asset, then a generic "(asset)". A null asset reads "none" even if it has a
                // name.
                if (name.empty() && a->asset)
                    name = reg.GlobalAssetName(a->asset);
                ImGui::LabelText(label, "%s",
                                 !a->asset      ? "none"
                                 : name.empty() ? "(asset)"
                                                : name.c_str());
            }
            return false;
        case FieldKind::Record:
            if (auto* r = v.As<RecordValue>()) {
                const TypeInfo* info = reg.Find(type.cppType);
                // A closed node returns at once, so its nested fields cost nothing. TreePop is due
                // only after TreeNode returned true.
                if (!info || !ImGui::TreeNode(label))
                    return false;
                std::vector<const FieldInfo*> fields;
                reg.AllFields(*info, fields);
                bool changed = false;
                // Nested edits go into a copy, and one changed field replaces the whole record in
                // `v`, so the caller sees a single new value.
                RecordValue copy = *r;
                // Registry fields and stored values are matched by position, stopping at the
                // shorter list. The |= still calls EditValue after a change; a short-circuiting ||
                // would leave the remaining rows undrawn.
                for (std::size_t i = 0; i < fields.size() && i < copy.fields.size(); ++i)
                    changed |=
                        EditValue(reg, fields[i]->name.c_str(), fields[i]->type, copy.fields[i]);
                ImGui::TreePop();
                if (changed)
                    v = FieldValue(std::move(copy));
                return changed;
            }
            return false;
        case FieldKind::List:
            if (auto* l = v.As<ListValue>()) {
                // The label alone is the node's id, so the item count in the title can change
                // without closing the node.
                if (!type.element || !ImGui::TreeNode(label, "%s [%zu]", label, l->items.size()))
                    return false;
                bool changed = false;
                // Items can be edited, but this row neither adds nor removes any. As with records,
                // one changed item replaces the whole list.
                ListValue copy = *l;
                for (std::size_t i = 0; i < copy.items.size(); ++i) {
                    ImGui::PushID(static_cast<int>(i));
                    const std::string item = std::to_string(i);
                    changed |= EditValue(reg, item.c_str(), *type.element, copy.items[i]);
                    ImGui::PopID();
                }
                ImGui::TreePop();
                if (changed)
                    v = FieldValue(std::move(copy));
                return changed;
            }
            return false;
        case FieldKind::Curve:
            if (auto* c = v.As<AnimationCurve>())
                ImGui::LabelText(label, "curve, %zu keys", c->keys.size());
            return false;
        case FieldKind::Callbacks:
            ImGui::LabelText(label, "callbacks");
            return false;
    }
    return false;
}

// The fields of `instance`: settings editable, run-time state shown greyed. A refused edit
// (not finite, out of range) leaves the field as it was and its message in `error`.
void EditFields(const TypeRegistry& reg, const TypeInfo& type, Object& instance,
                std::string& error) {
    std::vector<const FieldInfo*> fields;
    reg.AllFields(type, fields);
    for (const FieldInfo* f : fields) {
        if (f->name == "enabled")
            continue;  // the checkbox in the header
        // The getter and WriteField take a pointer produced by the cast of the field's owner,
        // which can be a different type from `type` for inherited fields. Fields with no owner or
        // cast, or whose cast gives null, are skipped.
        void* self = f->owner && f->owner->cast ? f->owner->cast(instance) : nullptr;
        if (!self)
            continue;
        FieldValue value = f->get(self);
        // The field's address serves as the id, so two fields with the same name do not share
        // widget state.
        ImGui::PushID(f);
        ImGui::BeginDisabled(!f->writable);
        // EditValue comes first in the condition so that read-only fields are still drawn; the
        // second test only guards the write.
        if (EditValue(reg, f->name.c_str(), f->type, value) && f->writable) {
            std::string refused;
            if (!reg.WriteField(instance, self, *f, value, refused))
                error = refused;
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }
}

}  // namespace

SceneObject* Inspector::Selected() const {
    return FindById(selectedId_);
}

// Keeps the id instead of the pointer, so the selected object may be destroyed at any time. Null
// clears the selection.
void Inspector::Select(SceneObject* object) {
    selectedId_ = object ? object->InstanceId() : 0;
}

void Inspector::DrawTree(SceneObject& o) {
    // Opening on the arrow lets a click on the name select the object without also expanding it.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.GetTransform().ChildCount() == 0)
        flags |= ImGuiTreeNodeFlags_Leaf;
    if (o.InstanceId() == selectedId_)
        flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.ActiveInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    // The instance id identifies the node, so siblings with equal names stay apart and a renamed
    // object keeps its open state.
    const bool expanded =
        ImGui::TreeNodeEx(reinterpret_cast<void*>(o.InstanceId()), flags, "%s", o.Name().c_str());
    // The condition must match the one before the node, or ImGui's style stack goes out of
    // balance. Popping here lets the children choose their own colour.
    if (!o.ActiveInHierarchy())
        ImGui::PopStyleColor();
    // This asks about the last item drawn, so it has to come before the children are drawn.
    if (ImGui::IsItemClicked())
        Select(&o);
    if (expanded) {
        for (Transform* child : o.GetTransform().Children())
            DrawTree(child->GetSceneObject());
        ImGui::TreePop();
    }
}

void Inspector::DrawDetails(SceneObject& o) {
    // These properties go straight to the object's setters instead of through the registry, so no
    // refusal message can come from them. The buffers limit a name to 127 bytes and a tag to 63.
    char name[128];
    std::snprintf(name, sizeof name, "%s", o.Name().c_str());
    if (ImGui::InputText("name", name, sizeof name))
        o.SetName(name);
    char tag[64];
    std::snprintf(tag, sizeof tag, "%s", o.Tag().c_str());
    if (ImGui::InputText("tag", tag, sizeof tag))
        o.SetTag(tag);
    int layer = o.Layer();
    if (ImGui::SliderInt("layer", &layer, 0, 31))
        o.SetLayer(layer);
    bool active = o.ActiveSelf();
    if (ImGui::Checkbox("active", &active))
        o.SetActive(active);

    Transform& t = o.GetTransform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        Vector3 p = t.LocalPosition();
        if (EditVector("position", p))
            t.SetLocalPosition(p);
        Vector3 e = t.LocalEulerAngles();
        if (EditVector("rotation", e))
            t.SetLocalEulerAngles(e);
        Vector3 s = t.LocalScale();
        if (EditVector("scale", s))
            t.SetLocalScale(s);
    }
    for (const auto& c : o.Components()) {
        // The transform has its own section above, and components waiting to be destroyed are left
        // out.
        if (c.get() == &t || c->IsDestroyRequested())
            continue;
        // The checkbox label is the same for every component, and two components may share a type,
        // so the component's address keeps their ids apart.
        ImGui::PushID(c.get());
        const TypeRegistry& reg = TypeRegistry::Global();
        const TypeInfo* info = reg.TypeOf(*c);
        const std::string type = info ? info->name : TypeName(*c);
        bool enabled = c->Enabled();
        if (ImGui::Checkbox("##enabled", &enabled))
            c->SetEnabled(enabled);
        ImGui::SameLine();
        if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            if (info)
                EditFields(reg, *info, *c, lastError_);
            else
                ImGui::TextDisabled("(type not registered: no fields to show)");
        }
        ImGui::PopID();
    }
}

void Inspector::Draw(bool* open) {
    if (!World::HasCurrent())
        return;
    ImGui::SetNextWindowPos(ImVec2(10, 200), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    // ImGui requires End even when Begin returns false, as it does for a collapsed window. `open`
    // is passed on so that the window's close button can clear it; with null there is no such
    // button.
    if (!ImGui::Begin("Inspector (F1)", open)) {
        ImGui::End();
        return;
    }
    std::vector<Scene*> scenes;
    World::Current().Scenes().LoadedScenes(scenes);
    // The tree takes 45% of the remaining height; the details pane, sized 0 by 0, fills what is
    // left below it.
    ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true);
    std::vector<SceneObject*> roots;
    for (Scene* s : scenes) {
        // The vector is reused from scene to scene, so it is emptied before each fill. Scenes
        // without root objects get no node.
        roots.clear();
        s->RootObjects(roots);
        if (roots.empty())
            continue;
        // The scene's address is the node id, which keeps scenes with equal names apart.
        if (ImGui::TreeNodeEx(s, ImGuiTreeNodeFlags_DefaultOpen, "%s", s->Name().c_str())) {
            for (SceneObject* r : roots)
                DrawTree(*r);
            ImGui::TreePop();
        }
    }
    ImGui::EndChild();
    if (!lastError_.empty()) {
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.3f, 1.0f), "%s", lastError_.c_str());
        ImGui::SameLine();
        if (ImGui::SmallButton("ok"))
            lastError_.clear();
    }
    ImGui::BeginChild("details", ImVec2(0, 0), true);
    // Looked up after the tree is drawn, so a click there already changes the details in the same
    // frame.
    if (SceneObject* selected = Selected())
        DrawDetails(*selected);
    else
        ImGui::TextDisabled("select an object");
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace engine
