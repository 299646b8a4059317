#include "content/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::Color32;
using engine::Texture;

// Coverage of a pixel by the annulus inner <= r <= outer (pixels from the centre), measured on a
// 4 x 4 grid of samples inside the pixel: edges come out smooth at any size they are drawn at
// (mipmaps do the rest).
float Coverage(float px, float py, float centre, float inner, float outer) {
    constexpr int N = 4;
    int inside = 0;
    for (int sy = 0; sy < N; ++sy) {
        for (int sx = 0; sx < N; ++sx) {
            const float x = px + (static_cast<float>(sx) + 0.5f) / N - centre;
            const float y = py + (static_cast<float>(sy) + 0.5f) / N - centre;
            const float r = std::sqrt(x * x + y * y);
            inside += r >= inner && r <= outer ? 1 : 0;
        }
    }
    return static_cast<float>(inside) / (N * N);
}

std::shared_ptr<engine::ui::Sprite> Disc(const std::string& name, int size, float innerFraction) {
    size = std::max(size, 8);
    engine::Image image(size, size, Color32(255, 255, 255, 0));
    const float centre = static_cast<float>(size) * 0.5f;
    const float outer = centre - 1.0f;  // a pixel of clear margin keeps filtering off the edge
    const float inner = outer * innerFraction;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float c =
                Coverage(static_cast<float>(x), static_cast<float>(y), centre, inner, outer);
            image.SetPixel(
                x, y, Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(c * 255.0f))));
        }
    }
    auto texture = std::make_shared<Texture>(name, std::move(image));
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    texture->filterMode = engine::FilterMode::Trilinear;
    return std::make_shared<engine::ui::Sprite>(std::move(texture));
}

}  // namespace

std::shared_ptr<engine::ui::Sprite> UiSprites::HandleOutline(int size) {
    // A ring a twelfth of the radius thick.
    return Disc("Handle_Outline", size, 11.0f / 12.0f);
}

std::shared_ptr<engine::ui::Sprite> UiSprites::HandlePlain(int size) {
    return Disc("Handle_Plain", size, 0.0f);
}

void UiSprites::Register(engine::TypeRegistry& registry) {
    registry.AddGlobalAsset<engine::ui::Sprite>("Sprites/Handles/Handle_Outline", HandleOutline());
    registry.AddGlobalAsset<engine::ui::Sprite>("Sprites/Handles/Handle_Plain", HandlePlain());
}
