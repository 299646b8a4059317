/*
 * Gives a decal its own material, lowers that material's alpha each frame and schedules the
 * object's removal at start, so the removal does not wait for the fade.
 */
#include "game/vehicles/SkidMarksDestr.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void SkidMarksDestr::OnStart() {
    if (auto* renderer = GetSceneObject().GetComponentInChildren<engine::MeshRenderer>()) {
        // The default material is copied as well, so fading cannot alter the shared one.
        if (!renderer->material)
            renderer->material = std::make_shared<engine::Material>(*engine::Material::Default());
        else
            renderer->material = std::make_shared<engine::Material>(*renderer->material);
        skidMat = renderer->material;
    }
    engine::Destroy(&GetSceneObject(), static_cast<float>(destoryThisTime));
}

void SkidMarksDestr::OnFrame() {
    if (!skidMat)
        return;
    // The fade depends on frame rate: 3 s at 60 frames per second takes off 0.18 at the default
    // alphaFade.
    skidMat->color.a -= alphaFade;
}

void SkidMarksDestr::Describe(engine::TypeBuilder<SkidMarksDestr>& type) {
    type.Setting("destoryThisTime", &SkidMarksDestr::destoryThisTime).Unit("s").Range(0, 3600);
    type.Setting("alphaFade", &SkidMarksDestr::alphaFade);
    type.Setting("color", &SkidMarksDestr::color);
    type.State("skidMat", &SkidMarksDestr::skidMat);
}
