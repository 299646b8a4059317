#pragma once

namespace engine {

class World;

// Adds the outlines of every enabled collider and wheel of the loaded scenes to this frame's
// debug lines (DebugDraw), so that the physics shapes can be seen over the picture. Colours:
// static colliders green, dynamic bodies yellow, kinematic bodies cyan, triggers magenta,
// wheels orange; mesh and terrain colliders show their world bounds. Does nothing while debug
// lines are off. The Application hands it to the renderer (F3 toggles the lines).
void DrawPhysicsDebugLines(World& world);

}  // namespace engine
