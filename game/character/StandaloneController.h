#pragma once
#include "engine/core/Routine.h"
#include "game/character/InputController.h"

namespace Tarnwick::Runtime {

// Keyboard-and-mouse input source: answers every name from the platform's input configuration.
// Escape toggles the cursor between visible-and-free and hidden-and-locked.
class StandaloneController : public InputController {
public:
    float GetAxis(std::string_view axisName) override;
    float GetAxisRaw(std::string_view axisName) override;
    bool GetButtonDown(std::string_view butoonName) override;
    bool GetButton(std::string_view buttonName) override;
    bool GetButtonUp(std::string_view buttonName) override;

    // Shows the cursor, then each frame on Escape: locks it when it is visible (frees it when
    // hidden) and inverts its visibility. Runs for the life of the component.
    virtual engine::Routine CursorRoutine();

    std::unique_ptr<InputController> CreateStandIn() const override;

    void OnStart() override;
};

}  // namespace Tarnwick::Runtime
