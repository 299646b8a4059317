#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

// OpenGL 3.3 core renderer: a shadow map for the sun, a lit pass with sky ambient, point lights
// and fog, the sky, sprites, 3D text and debug lines into an off-screen target, then the screen
// effects (chromatic aberration, vignette) into the back buffer and the overlays on top. Needs a
// current GL context for its whole life.
class GLRenderBackend final : public RenderBackend {
public:
    // Shadow map side in texels; larger is sharper and slower.
    explicit GLRenderBackend(int shadowMapSize = 2048);
    ~GLRenderBackend() override;

    const char* Name() const override { return "opengl"; }
    bool Initialize(std::string& error) override;
    void Draw(const RenderFrame& frame) override;
    bool ReadPixels(Image& out, std::string& error) override;
    void Finish() override;
    std::uintptr_t NativeTexture(const Texture& texture) override;
    void Release(std::uint32_t index, bool isTexture) override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
