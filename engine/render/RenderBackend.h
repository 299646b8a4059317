#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// Draws RenderFrames on some device. The OpenGL backend needs a current GL 3.3 core context
// (the Application makes one); the null backend draws nothing and only counts.
class RenderBackend {
public:
    RenderBackend();
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    virtual const char* Name() const = 0;
    // Prepares device objects. False with `error` set when the device cannot be used.
    virtual bool Initialize(std::string& error) = 0;
    // Draws a frame into the back buffer of frame.width x frame.height pixels.
    virtual void Draw(const RenderFrame& frame) = 0;
    // The back buffer as it is now (before the swap), top row first. False when the backend
    // has no pixels to give.
    virtual bool ReadPixels(Image& out, std::string& error) = 0;
    // Waits until the device has carried out everything drawn so far (GPUs, and Mesa's software
    // rasteriser, work behind the calls that ask for it). For measuring draw time; a frame loop
    // never needs it.
    virtual void Finish() {}
    // A device handle for a texture (the GUI draws textures by it); 0 when not available.
    virtual std::uintptr_t NativeTexture(const Texture& texture) {
        (void)texture;
        return 0;
    }

    const RenderStats& LastStats() const { return stats_; }

    // Unique among the backends of this process, never 0.
    std::uint32_t Id() const { return id_; }
    // Called (through ReleaseGpuHandle) when an asset this backend uploaded is destroyed.
    virtual void Release(std::uint32_t index, bool isTexture) {
        (void)index;
        (void)isTexture;
    }
    // The live backend with this id, or null.
    static RenderBackend* FindLive(std::uint32_t id);

protected:
    RenderStats stats_;

private:
    std::uint32_t id_;
};

// Draws nothing; counts what it was asked to draw. For headless runs and tests.
class NullRenderBackend final : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    bool Initialize(std::string&) override { return true; }
    void Draw(const RenderFrame& frame) override;
    bool ReadPixels(Image& out, std::string& error) override;
};

}  // namespace engine
