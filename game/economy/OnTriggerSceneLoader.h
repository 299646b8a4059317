#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scenefile/TypeRegistry.h"

// A trigger volume that loads the scene `SceneName` when a collider tagged "Tun" enters.
class OnTriggerSceneLoader : public engine::Component {
public:
    static constexpr const char* TAG = "Tun";

    std::string SceneName;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<OnTriggerSceneLoader>& type);
};
