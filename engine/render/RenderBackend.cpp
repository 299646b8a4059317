/*
 * Keeps a process-wide list of live backends so that a GPU handle is released by the backend that
 * made it, or simply dropped once that backend is gone. Backends join the list on construction and
 * leave it on destruction; handles name their owner by id, not by pointer. The null backend
 * tallies a frame's contents instead of drawing them.
 */
#include "engine/render/RenderBackend.h"

#include <vector>

namespace engine {

namespace {
// Never destroyed: assets held in statics release their GPU copies during exit, possibly after
// this list would have been torn down.
std::vector<RenderBackend*>& LiveBackends() {
    static auto* live = new std::vector<RenderBackend*>();
    return *live;
}
// Starts at 1 because owner 0 marks a handle with nothing to release.
std::uint32_t nextBackendId = 1;
}  // namespace

RenderBackend::RenderBackend() : id_(nextBackendId++) {
    LiveBackends().push_back(this);
}

RenderBackend::~RenderBackend() {
    auto& live = LiveBackends();
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (live[i] == this) {
            live.erase(live.begin() + static_cast<long>(i));
            break;
        }
    }
}

RenderBackend* RenderBackend::FindLive(std::uint32_t id) {
    for (RenderBackend* b : LiveBackends()) {
        if (b->Id() == id)
            return b;
    }
    return nullptr;
}

void ReleaseGpuHandle(GpuHandle& handle, bool isTexture) {
    if (handle.owner == 0)
        return;
    if (RenderBackend* backend = RenderBackend::FindLive(handle.owner))
        backend->Release(handle.index, isTexture);
    // Reset even when the owner is gone, so the stale index is not used again.
    handle = GpuHandle();
}

void NullRenderBackend::Draw(const RenderFrame& frame) {
    RenderStats s;
    s.views = static_cast<int>(frame.views.size());
    for (const RenderFrame::View& view : frame.views) {
        for (const RenderFrame::Draw& d : frame.draws) {
            // Counted per view: two views that both see three meshes give six draw calls.
            if ((d.layerMask & view.cullingMask) == 0 || !d.mesh)
                continue;
            ++s.drawCalls;
            s.triangles += d.mesh->TriangleCount();
        }
    }
    // Counted once per frame, whatever the number of views or their culling masks.
    for (const RenderFrame::Draw& d : frame.draws)
        s.shadowCasters += (frame.sun.shadows && d.castShadows) ? 1 : 0;
    s.billboards = static_cast<int>(frame.billboards.size());
    s.textQuads = static_cast<int>(frame.textQuads.size());
    s.lines = static_cast<int>(frame.lines.size());
    s.uiBatches = static_cast<int>(frame.uiBatches.size());
    s.uiVertices = static_cast<int>(frame.uiVertices.size());
    s.overlays = static_cast<int>(frame.overlays.size());
    s.postProcessed =
        (frame.vignette.enabled && frame.vignette.intensity > 0.0f) ||
        (frame.chromaticAberration.enabled && frame.chromaticAberration.intensity > 0.0f);
    stats_ = s;
}

bool NullRenderBackend::ReadPixels(Image&, std::string& error) {
    error = "the null renderer has no pixels (run with a window or the offscreen video driver)";
    return false;
}

}  // namespace engine
