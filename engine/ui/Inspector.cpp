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

namespace engine {

namespace {

std::string TypeName(const Component& c) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    if (name.rfind("engine::", 0) == 0)
        name = name.substr(8);
    return name;
}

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

bool EditVector(const char* label, Vector3& v) {
    float f[3] = {v.x, v.y, v.z};
    if (ImGui::DragFloat3(label, f, 0.05f)) {
        v = {f[0], f[1], f[2]};
        return true;
    }
    return false;
}

}  // namespace

SceneObject* Inspector::Selected() const {
    return FindById(selectedId_);
}

void Inspector::Select(SceneObject* object) {
    selectedId_ = object ? object->InstanceId() : 0;
}

void Inspector::DrawTree(SceneObject& o) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.GetTransform().ChildCount() == 0)
        flags |= ImGuiTreeNodeFlags_Leaf;
    if (o.InstanceId() == selectedId_)
        flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.ActiveInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
    const bool expanded = ImGui::TreeNodeEx(reinterpret_cast<void*>(o.InstanceId()), flags, "%s",
                                            o.Name().c_str());
    if (!o.ActiveInHierarchy())
        ImGui::PopStyleColor();
    if (ImGui::IsItemClicked())
        Select(&o);
    if (expanded) {
        for (Transform* child : o.GetTransform().Children())
            DrawTree(child->GetSceneObject());
        ImGui::TreePop();
    }
}

void Inspector::DrawDetails(SceneObject& o) {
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
        if (c.get() == &t || c->IsDestroyRequested())
            continue;
        ImGui::PushID(c.get());
        const std::string type = TypeName(*c);
        bool enabled = c->Enabled();
        if (ImGui::Checkbox("##enabled", &enabled))
            c->SetEnabled(enabled);
        ImGui::SameLine();
        if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            ImGui::TextDisabled("(fields appear once the type is registered)");
        ImGui::PopID();
    }
}

void Inspector::Draw(bool* open) {
    if (!World::HasCurrent())
        return;
    ImGui::SetNextWindowPos(ImVec2(10, 200), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Inspector (F1)", open)) {
        ImGui::End();
        return;
    }
    std::vector<Scene*> scenes;
    World::Current().Scenes().LoadedScenes(scenes);
    ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true);
    std::vector<SceneObject*> roots;
    for (Scene* s : scenes) {
        roots.clear();
        s->RootObjects(roots);
        if (roots.empty())
            continue;
        if (ImGui::TreeNodeEx(s, ImGuiTreeNodeFlags_DefaultOpen, "%s", s->Name().c_str())) {
            for (SceneObject* r : roots)
                DrawTree(*r);
            ImGui::TreePop();
        }
    }
    ImGui::EndChild();
    ImGui::BeginChild("details", ImVec2(0, 0), true);
    if (SceneObject* selected = Selected())
        DrawDetails(*selected);
    else
        ImGui::TextDisabled("select an object");
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace engine
