#pragma once
#include "engine/audio/AudioSystem.h"

namespace engine {

class TypeRegistry;
class World;

// Adds the engine's frame-loop systems to a fresh world, in the order their shared phases need
// (input polls before physics reads teleports): input, UI (pointer events), physics, animation,
// audio. Rendering is added by whoever owns a window or an offscreen target, since it needs a
// backend.
void AddEngineSystems(World& world, AudioOutput audio = AudioOutput::Silent);

// Registers every engine type (core first) so that scene files, the inspector and scenarios reach
// them by name. Call once per registry.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
