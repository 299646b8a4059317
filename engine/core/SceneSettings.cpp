/*
 * Supplies the starting layer names, tags and collision mask of a scene and answers lookups on
 * them. All 32 rows start with every bit set, so any two layers collide until SetLayersCollide
 * clears their bits in both rows; that lets LayersCollide read just one row. Layer numbers outside
 * 0..31 collide with nothing and cannot be set.
 */
#include "engine/core/SceneSettings.h"

#include <algorithm>

namespace engine {

SceneSettings::SceneSettings() {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    layerNames[21] = "Player";
    layerNames[22] = "Grabbable Object";
    tags = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
            "MainCamera", "Player",  "GameController"};
    collisionMatrix.fill(0xffffffffu);
}

int SceneSettings::LayerIndex(const std::string& name) const {
    for (int i = 0; i < 32; ++i) {
        // Unnamed slots hold empty strings, so without this check an empty name would match slot 3
        // of the defaults.
        if (!name.empty() && layerNames[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

bool SceneSettings::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (collisionMatrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

void SceneSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    auto set = [&](int i, int j) {
        auto& row = collisionMatrix[static_cast<std::size_t>(i)];
        row = collide ? (row | (1u << j)) : (row & ~(1u << j));
    };
    set(a, b);
    set(b, a);
}

bool SceneSettings::HasTag(const std::string& tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace engine
