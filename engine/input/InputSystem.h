#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/CursorLockMode.h"
#include "engine/input/InputConfig.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputRecording;

// Turns the events of its sources into this frame's input state: keys, named axes and buttons,
// mouse, gamepad, touches, cursor. Polls once per frame in BeginFrame; the Input and Cursor
// facades read the most recently created live system.
//
// Mouse motion and the wheel are relative: outside physics steps they read the motion since
// the last frame, inside a physics step the motion since the previous physics step. Frames and
// steps do not line up (a 144 Hz frame rate over a 50 Hz step runs most frames without a step,
// a slow frame runs two), so per-frame motion read in steps would be lost in some frames and
// counted twice in others; this way every motion reaches exactly one step.
class InputSystem final : public WorldSystem {
public:
    explicit InputSystem(InputConfig config = InputConfig::Defaults());
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The system the facades read, or null.
    static InputSystem* Current();

    // Sources are polled in the order they were added.
    template <class T, class... Args>
    T& AddSource(Args&&... args) {
        auto source = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *source;
        AddSource(std::move(source));
        return ref;
    }
    InputSource& AddSource(std::unique_ptr<InputSource> source);
    void RemoveSource(InputSource& source);

    // Replaces the configuration; axis values restart from 0.
    void SetConfig(InputConfig config);
    const InputConfig& Config() const { return config_; }

    // Every later frame's events are appended to `recording` until StopRecording.
    void StartRecording(InputRecording& recording);
    void StopRecording();

    // Polls the sources and advances the state by the frame's unscaled delta.
    void BeginFrame() override;
    // The same with an explicit delta and no world (tests, tools).
    void Update(float deltaSeconds);
    // A physics step begins: mouse and wheel now read the motion gathered since the previous
    // step, and that motion is used up.
    void BeginPhysicsStep() override;
    // Back to this frame's motion.
    void EndPhysicsStep() override;

    // Index of a named axis or button, resolved once by callers on hot paths; -1 when unknown.
    int NameIndex(std::string_view name) const;
    float GetAxis(std::string_view name) const { return AxisValue(NameIndex(name), false); }
    float GetAxisRaw(std::string_view name) const { return AxisValue(NameIndex(name), true); }
    bool GetButton(std::string_view name) const { return ButtonState(NameIndex(name), HELD); }
    bool GetButtonDown(std::string_view name) const { return ButtonState(NameIndex(name), DOWN); }
    bool GetButtonUp(std::string_view name) const { return ButtonState(NameIndex(name), UP); }
    float AxisValue(int nameIndex, bool raw) const;

    bool GetKey(KeyCode key) const { return KeyState(key, HELD); }
    bool GetKeyDown(KeyCode key) const { return KeyState(key, DOWN); }
    bool GetKeyUp(KeyCode key) const { return KeyState(key, UP); }
    bool AnyKey() const { return anyHeld_; }
    bool AnyKeyDown() const { return anyDown_; }

    Vector2 MousePosition() const { return mousePosition_; }
    // Pixels (y up) and notches: since the last frame, or inside a physics step since the
    // previous step.
    Vector2 MouseDelta() const { return inPhysicsStep_ ? stepMouseDelta_ : mouseDelta_; }
    Vector2 MouseScrollDelta() const { return inPhysicsStep_ ? stepWheel_ : wheel_; }
    int GamepadCount() const { return gamepads_; }
    float GamepadAxisValue(GamepadAxis axis) const { return padAxes_[static_cast<int>(axis)]; }

    std::span<const Touch> Touches() const { return touches_; }
    // This frame's events from every source, in the order they happened (the UI's pointer
    // module reads presses and releases from them, so that both show even within one frame).
    // With the mouse acting as a touch, its button and position show here as that finger's
    // touch events instead, so the UI and the game see one and the same finger.
    std::span<const InputEvent> FrameEvents() const { return events_; }

    bool simulateMouseWithTouches = false;
    bool simulateTouchesWithMouse = false;
    // The game is played with on-screen touch controls (a touch screen, or `play --touch`).
    bool touchControls = false;

    CursorLockMode LockState() const { return lockState_; }
    void SetLockState(CursorLockMode mode) { lockState_ = mode; }
    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

private:
    // Per key and per named button: held now, went down / up this frame, release due next frame.
    enum : std::uint8_t { HELD = 1, DOWN = 2, UP = 4, RELEASE_NEXT = 8 };

    struct NamedInput {
        std::string name;
        std::vector<int> entries;  // indices into config_.axes
        float scriptedValue = 0.0f;
        std::uint8_t scriptedButton = 0;
    };
    struct TouchSlot {
        Touch touch;
        int sourceId = 0;  // the id the source gave; the mouse touch has its own
        bool fromMouse = false;
        Vector2 lastPosition;
        bool beganNow = false;
        bool endNextFrame = false;  // began and ended in one frame: ended is shown next frame
        TouchPhase pendingPhase = TouchPhase::Ended;
        Vector2 pendingPosition;
    };

    InputConfig config_;
    std::vector<NamedInput> names_;
    std::vector<float> entryValues_;  // smoothed value per config entry
    std::vector<float> entryRaw_;     // unsmoothed value per config entry
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<InputEvent> events_;
    InputRecording* recording_ = nullptr;
    std::uint64_t recordedFrames_ = 0;

    std::array<std::uint8_t, KEY_CODE_COUNT> keys_{};
    bool anyHeld_ = false;
    bool anyDown_ = false;
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    Vector2 wheel_;
    // Motion of the frames since the last physics step began, and what the running step took.
    Vector2 pendingMouseDelta_;
    Vector2 pendingWheel_;
    Vector2 stepMouseDelta_;
    Vector2 stepWheel_;
    bool inPhysicsStep_ = false;
    int gamepads_ = 0;
    std::array<float, GAMEPAD_AXIS_COUNT> padAxes_{};

    std::vector<TouchSlot> slots_;  // landing order
    std::vector<Touch> touches_;
    int mouseFromTouchId_ = -1;  // the touch that drives the pointer, -1 for none
    Vector2 lastMousePosition_;

    CursorLockMode lockState_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    CursorLockMode appliedLock_ = CursorLockMode::None;
    bool appliedVisible_ = true;
    bool cursorApplied_ = false;

    void RebuildNames();
    bool KeyState(KeyCode key, std::uint8_t bit) const;
    bool ButtonState(int nameIndex, std::uint8_t bit) const;
    static void Press(std::uint8_t& state, bool down);
    static void BeginEdges(std::uint8_t& state);
    void Apply(const InputEvent& event);
    // The finger the event reached, or -1 when it reached none.
    int ApplyTouch(int id, TouchPhase phase, Vector2 position, bool fromMouse);
    TouchSlot* FindTouch(int sourceId, bool fromMouse);
    bool FingerIdInUse(int fingerId) const;
    int FreeFingerId() const;
    void BeginTouches();
    void MouseAsTouch();
    void EndTouches();
    void ApplyCursorIfChanged();
    void UpdateAxes(float dt);
    float EntryRaw(const InputAxisSettings& entry, Vector2 mouseDelta, Vector2 wheel) const;
};

}  // namespace engine
