/*
 * Holds a grid of height samples and answers height, texture coordinate and bounds queries from
 * it. SetHeights replaces the grid, and checks every argument before it touches a member, so the
 * queries can rely on a sample count that matches the resolutions. Until it first succeeds, both
 * resolutions are 0 and SampleHeight returns 0.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

bool TerrainCollider::SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights,
                                 const Vector3& size) {
    // Resolutions below 2 end the test before they are cast, and the product is taken in size_t so
    // that it does not overflow int.
    bool ok = resolutionX >= 2 && resolutionZ >= 2 &&
              heights.size() ==
                  static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ) &&
              detail::IsFinite(size) && size.x > 0 && size.z > 0 && size.y >= 0;
    for (float h : heights)
        ok = ok && std::isfinite(h);
    if (!ok) {
        detail::ReportRejected(*this, "TerrainCollider",
                               "SetHeights: resolutions must be >= 2, the sample count must be "
                               "resolutionX * resolutionZ, values and size finite and positive");
        return false;
    }
    resolutionX_ = resolutionX;
    resolutionZ_ = resolutionZ;
    heights_ = std::move(heights);
    size_ = size;
    // Comes last, when samples, resolutions and size already agree.
    ShapeChanged();
    return true;
}

float TerrainCollider::SampleHeight(float localX, float localZ) const {
    if (resolutionX_ < 2 || resolutionZ_ < 2)
        return 0.0f;
    const float fx =
        Mathf::Clamp(localX / size_.x, 0.0f, 1.0f) * static_cast<float>(resolutionX_ - 1);
    const float fz =
        Mathf::Clamp(localZ / size_.z, 0.0f, 1.0f) * static_cast<float>(resolutionZ_ - 1);
    // Stopping one short of the last sample keeps x0 + 1 inside the grid at the far edge. With 3
    // samples over 10 m, localX 7.5 gives fx 1.5, x0 1 and tx 0.5; localX 10 gives x0 1 and tx 1,
    // the last sample itself.
    const int x0 = std::min(static_cast<int>(fx), resolutionX_ - 2);
    const int z0 = std::min(static_cast<int>(fz), resolutionZ_ - 2);
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    auto at = [&](int x, int z) {
        return heights_[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolutionX_) +
                        static_cast<std::size_t>(x)];
    };
    const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    return (a + (b - a) * tz) * size_.y;
}

Vector2 TerrainCollider::TextureCoordAt(const Vector3& worldPoint) const {
    if (size_.x <= 0 || size_.z <= 0)
        return {};
    const Vector3 local = GetTransform().InverseTransformPoint(worldPoint);
    return {Mathf::Clamp01(local.x / size_.x), Mathf::Clamp01(local.z / size_.z)};
}

engine::Bounds TerrainCollider::LocalBounds() const {
    float lo = 0.0f;
    float hi = 0.0f;
    if (!heights_.empty()) {
        // The lowest sample sets the floor of the box, which need not be 0.
        lo = *std::min_element(heights_.begin(), heights_.end()) * size_.y;
        hi = *std::max_element(heights_.begin(), heights_.end()) * size_.y;
    }
    engine::Bounds b;
    b.SetMinMax({0.0f, lo, 0.0f}, {size_.x, hi, size_.z});
    return b;
}

}  // namespace engine
