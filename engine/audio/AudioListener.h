#pragma once
#include "engine/core/Component.h"

namespace engine {

// Where the world is heard from: the object's position and facing. One per scene; with none, the
// world is heard from the origin facing forward.
class AudioListener : public Component {
public:
    ~AudioListener() override;
    // Master gain over every source, clamped to [0, 1].
    static float MasterVolume();
    static void SetMasterVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
