#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

namespace Tarnwick::Runtime {

// Covers the screen with a colour (in) and clears it again (out).
class IScreenFade {
public:
    virtual ~IScreenFade() = default;
    // Its operations by name, for callback lists and scenarios.
    static void Describe(engine::TypeBuilder<IScreenFade>& type);

    virtual void InFade() = 0;
    virtual void OutFade() = 0;
};

}  // namespace Tarnwick::Runtime
