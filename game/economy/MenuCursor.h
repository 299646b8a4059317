#pragma once

#include "engine/core/Component.h"

// Frees and shows the mouse cursor when its scene starts: a menu reached from a level whose
// camera had locked the cursor must still be clickable.
class MenuCursor : public engine::Component {
public:
    void OnStart() override;
};
