#pragma once

namespace Tarnwick::Runtime {

// Covers the screen with a colour (in) and clears it again (out).
class IScreenFade {
public:
    virtual ~IScreenFade() = default;

    virtual void InFade() = 0;
    virtual void OutFade() = 0;
};

}  // namespace Tarnwick::Runtime
