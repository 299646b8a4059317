/*
 * Holds the drawable size and DPI in one file-local record, which the static setters correct on
 * the way in and the getters return unchanged.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
};
ScreenState state;
}  // namespace

int Screen::Width() {
    return state.width;
}

int Screen::Height() {
    return state.height;
}

float Screen::Dpi() {
    return state.dpi;
}

void Screen::SetSize(int width, int height) {
    state.width = std::max(width, 1);
    state.height = std::max(height, 1);
}

void Screen::SetDpi(float dpi) {
    // Zero, negative and NaN values all fail the comparison and become 96.
    state.dpi = dpi > 0.0f ? dpi : 96.0f;
}

}  // namespace engine
