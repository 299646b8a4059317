#include "engine/animation/BlendTree.h"

#include <cassert>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/math/Mathf.h"

namespace engine {

void BlendTree::SetParameters(std::string x, std::string y) {
    parameterHash = Animator::StringToHash(x);
    parameterYHash = y.empty() ? 0 : Animator::StringToHash(y);
    parameter = std::move(x);
    parameterY = std::move(y);
}

BlendTreeChild& BlendTree::AddChild(std::shared_ptr<const AnimationClip> clip, float threshold) {
    assert(static_cast<int>(children.size()) < MAX_CHILDREN);
    BlendTreeChild& c = children.emplace_back();
    c.clip = std::move(clip);
    c.threshold = threshold;
    c.position = Vector2(threshold, 0.0f);
    return c;
}

BlendTreeChild& BlendTree::AddChild(std::shared_ptr<const AnimationClip> clip, Vector2 position) {
    assert(static_cast<int>(children.size()) < MAX_CHILDREN);
    BlendTreeChild& c = children.emplace_back();
    c.clip = std::move(clip);
    c.threshold = position.x;
    c.position = position;
    return c;
}

void BlendTree::ComputeWeights(float x, float y, float* weights) const {
    const int n = static_cast<int>(children.size());
    for (int i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 0)
        return;
    if (n == 1) {
        weights[0] = 1.0f;
        return;
    }
    // A non-finite parameter (a NaN from a broken value upstream) blends as 0: no threshold
    // compares with NaN, and the weights must still add up to one.
    if (!std::isfinite(x))
        x = 0.0f;
    if (!std::isfinite(y))
        y = 0.0f;
    if (type == BlendTreeType::Simple1D) {
        // Children need not be sorted: find the nearest threshold at or below and above x.
        int below = -1;
        int above = -1;
        for (int i = 0; i < n; ++i) {
            const float t = children[i].threshold;
            if (t <= x && (below < 0 || t > children[below].threshold))
                below = i;
            if (t >= x && (above < 0 || t < children[above].threshold))
                above = i;
        }
        if (below < 0 && above < 0) {
            weights[0] = 1.0f;  // NaN thresholds: nothing compares
        } else if (below < 0) {
            weights[above] = 1.0f;
        } else if (above < 0 || above == below) {
            weights[below] = 1.0f;
        } else {
            const float a = children[below].threshold;
            const float b = children[above].threshold;
            const float t = b > a ? Mathf::Clamp01((x - a) / (b - a)) : 0.0f;
            weights[below] = 1.0f - t;
            weights[above] = t;
        }
        return;
    }
    // Gradient band interpolation: w_i = min over j of clamp01(1 - (p - p_i).(p_j - p_i) /
    // |p_j - p_i|^2), normalised.
    const Vector2 p(x, y);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Vector2 pi = children[i].position;
        float w = 1.0f;
        for (int j = 0; j < n && w > 0.0f; ++j) {
            if (j == i)
                continue;
            const Vector2 d = children[j].position - pi;
            const float len2 = Vector2::Dot(d, d);
            if (len2 <= 1e-12f)
                continue;
            const float h = Mathf::Clamp01(1.0f - Vector2::Dot(p - pi, d) / len2);
            w = Mathf::Min(w, h);
        }
        weights[i] = w;
        sum += w;
    }
    if (sum > 0.0f && std::isfinite(sum)) {
        for (int i = 0; i < n; ++i)
            weights[i] /= sum;
        return;
    }
    for (int i = 0; i < n; ++i)
        weights[i] = 0.0f;
    // Outside every band (cannot happen for a point set with area, but be safe): nearest child.
    int nearest = 0;
    float best = Mathf::Infinity;
    for (int i = 0; i < n; ++i) {
        const Vector2 d = children[i].position - p;
        const float d2 = Vector2::Dot(d, d);
        if (d2 < best) {
            best = d2;
            nearest = i;
        }
    }
    weights[nearest] = 1.0f;
}

}  // namespace engine
