#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class PostProcessVolume;
class ScreenOverlay;
class Sky;
class Terrain;
class TextMesh;
class TransformInterpolation;

// The frame loop's render step: gathers cameras, lights, renderers, terrain, particles, text,
// overlays and the screen effects of the loaded scenes into a RenderFrame and hands it to the
// backend. Owns the backend.
class RenderSystem final : public WorldSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    RenderBackend& Backend() { return *backend_; }
    // The frame drawn last (for tests and tools).
    const RenderFrame& LastFrame() const { return frame_; }

    // Called while gathering when debug lines are on, so that other modules (physics shapes)
    // can add theirs through DebugDraw.
    std::function<void()> debugDrawHook;
    // Called at the end of gathering to add the screen-space UI (the UI system sets it).
    std::function<void(RenderFrame&)> screenUiHook;

    // Seconds the last Render() took (gathering and drawing).
    float LastRenderSeconds() const { return lastSeconds_; }

    void Render() override;
    // Record the poses of the transforms drawn interpolated (TransformInterpolation).
    void BeginPhysicsStep() override;
    void EndPhysicsStep() override;

    // The RenderSystem of the current world, or null.
    static RenderSystem* Current();

private:
    std::unique_ptr<RenderBackend> backend_;
    RenderFrame frame_;
    float lastSeconds_ = 0.0f;
    // Scratch lists reused every frame.
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Terrain*> terrains_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TextMesh*> texts_;
    std::vector<ScreenOverlay*> overlays_;
    std::vector<PostProcessVolume*> volumes_;
    std::vector<Sky*> skies_;
    std::vector<TransformInterpolation*> interpolated_;

    void Gather();
    void GatherText(const TextMesh& text, const Camera* facing);
};

}  // namespace engine
