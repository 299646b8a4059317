#pragma once
#include <memory>
#include <string_view>

#include "engine/scenefile/TypeBuilderFwd.h"
#include "game/utility/Singleton.h"

namespace Tarnwick::Runtime {

// The scene's one input source: answers the named axes and buttons (INC) that the game reads
// through TPCInput. A scene holds exactly one source, the keyboard-and-mouse one or the touch one.
class InputController : public Utility::Singleton<InputController> {
public:
    // Smoothed axis value: move axes in [-1, 1]; mouse axes the motion since the last frame; the
    // wheel its scroll step.
    virtual float GetAxis(std::string_view axisName) = 0;
    // Unsmoothed axis value (-1, 0 or 1 for digital inputs).
    virtual float GetAxisRaw(std::string_view axisName) = 0;
    // True only in the frame in which the named button went down.
    virtual bool GetButtonDown(std::string_view butoonName) = 0;
    // True while the named button is held.
    virtual bool GetButton(std::string_view buttonName) = 0;
    // True only in the frame in which the named button was released.
    virtual bool GetButtonUp(std::string_view buttonName) = 0;

    // The queries by name, for callback lists and scenarios.
    static void Describe(engine::TypeBuilder<InputController>& type);

    // A copy of this source that lives outside every scene and answers the same queries from the
    // same global input state, or null when this source cannot answer without its scene. The
    // facade keeps it so that it never calls a source its scene has already destroyed.
    virtual std::unique_ptr<InputController> CreateStandIn() const { return nullptr; }
};

}  // namespace Tarnwick::Runtime
