#pragma once

#include <cstdint>

namespace engine {

// Where a render backend keeps the device copy of an asset (mesh, texture). The backend fills it
// on first use; `version` tells it when the asset changed and must be uploaded again. `owner` is
// the id of the backend that made the copy (0: none), so that an asset drawn by a later backend is
// uploaded afresh and an asset freed after its backend is gone releases nothing.
struct GpuHandle {
    std::uint32_t owner = 0;
    std::uint32_t index = 0;
    std::uint32_t version = 0;
    friend bool operator==(const GpuHandle&, const GpuHandle&) = default;
};

// Asks the backend that made the copy (if it still lives) to free it with its next frame.
void ReleaseGpuHandle(GpuHandle& handle, bool isTexture);

}  // namespace engine
