/*
 * Fills a world with frame-loop systems and a registry with engine types. A system is created only
 * if the world has none of its type, so a caller can put in its own beforehand and then call
 * AddEngineSystems for the rest.
 */
#include "engine/app/EngineSetup.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scenefile/CoreTypes.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void AddEngineSystems(World& world, AudioOutput audio) {
    if (!world.GetSystem<InputSystem>())
        world.AddSystem<InputSystem>();
    // Right after input: pointer events reach UI handlers before physics steps and OnFrame.
    if (!world.GetSystem<ui::UiSystem>())
        world.AddSystem<ui::UiSystem>();
    if (!world.GetSystem<PhysicsSystem>())
        world.AddSystem<PhysicsSystem>();
    if (!world.GetSystem<AnimationSystem>())
        world.AddSystem<AnimationSystem>();
    // `audio` matters only when the system is created here; a world that already has an
    // AudioSystem keeps that one's output.
    if (!world.GetSystem<AudioSystem>())
        world.AddSystem<AudioSystem>(audio);
}

// Unlike the systems above, nothing is looked up first: a second call would repeat each
// registration.
void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    RegisterInputTypes(registry);
    RegisterAudioTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterAnimationTypes(registry);
    ui::RegisterUiTypes(registry);
}

}  // namespace engine
