#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine {
class Material;
}

// On a skid-mark decal: fades it by alphaFade every frame and removes its object destoryThisTime
// seconds after it appeared. Each decal fades its own copy of the material of the first mesh
// renderer below it (a shared material would fade every mark at once).
class SkidMarksDestr : public engine::Component {
public:
    int destoryThisTime = 3;                     // s
    float alphaFade = 0.001f;                    // alpha per frame (not per second)
    engine::Color color = engine::Color::black;  // not used
    std::shared_ptr<engine::Material> skidMat;

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::TypeBuilder<SkidMarksDestr>& type);
};
