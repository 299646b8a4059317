#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/DebugLog.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputRecording.h"

namespace engine {
namespace {

InputSystem* g_current = nullptr;

float MoveTowards(float value, float target, float maxStep) {
    if (std::fabs(target - value) <= maxStep)
        return target;
    return value + (target > value ? maxStep : -maxStep);
}

// Zero inside the dead zone, rescaled outside it so that the reading starts at 0 at its edge.
float ApplyDeadZone(float value, float deadZone) {
    deadZone = std::clamp(deadZone, 0.0f, 0.999f);
    const float magnitude = std::fabs(value);
    if (magnitude <= deadZone)
        return 0.0f;
    const float scaled = std::min((magnitude - deadZone) / (1.0f - deadZone), 1.0f);
    return value < 0.0f ? -scaled : scaled;
}

bool IsPointerAxis(InputAxisType type) {
    return type == InputAxisType::MouseX || type == InputAxisType::MouseY ||
           type == InputAxisType::MouseWheel;
}

bool IsEnd(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

}  // namespace

InputSystem::InputSystem(InputConfig config) : config_(std::move(config)) {
    RebuildNames();
    events_.reserve(64);
    slots_.reserve(16);
    touches_.reserve(16);
    g_current = this;
}

InputSystem::~InputSystem() {
    if (g_current == this)
        g_current = nullptr;
}

InputSystem* InputSystem::Current() {
    return g_current;
}

InputSource& InputSystem::AddSource(std::unique_ptr<InputSource> source) {
    assert(source != nullptr);
    sources_.push_back(std::move(source));
    InputSource& ref = *sources_.back();
    ref.ApplyCursor(lockState_, cursorVisible_);
    return ref;
}

void InputSystem::RemoveSource(InputSource& source) {
    std::erase_if(sources_, [&](const auto& s) { return s.get() == &source; });
}

void InputSystem::SetConfig(InputConfig config) {
    config_ = std::move(config);
    RebuildNames();
}

void InputSystem::StartRecording(InputRecording& recording) {
    recording_ = &recording;
    recordedFrames_ = 0;
}

void InputSystem::StopRecording() {
    recording_ = nullptr;
}

void InputSystem::RebuildNames() {
    names_.clear();
    for (std::size_t i = 0; i < config_.axes.size(); ++i) {
        const std::string& name = config_.axes[i].name;
        int index = NameIndex(name);
        if (index < 0) {
            names_.push_back(NamedInput{name, {}, 0.0f, 0});
            index = static_cast<int>(names_.size()) - 1;
        }
        names_[static_cast<std::size_t>(index)].entries.push_back(static_cast<int>(i));
    }
    entryValues_.assign(config_.axes.size(), 0.0f);
    entryRaw_.assign(config_.axes.size(), 0.0f);
}

int InputSystem::NameIndex(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void InputSystem::BeginFrame() {
    Update(World::HasCurrent() ? Time::UnscaledDeltaTime() : 0.0f);
    // Paused, no step comes to use the motion up: kept, it would all land in the first step
    // after the pause and swing the view by everything the pointer did in a menu meanwhile.
    if (World::HasCurrent() && !(Time::TimeScale() > 0.0f)) {
        pendingMouseDelta_ = Vector2();
        pendingWheel_ = Vector2();
    }
}

void InputSystem::BeginPhysicsStep() {
    stepMouseDelta_ = pendingMouseDelta_;
    stepWheel_ = pendingWheel_;
    pendingMouseDelta_ = Vector2();
    pendingWheel_ = Vector2();
    inPhysicsStep_ = true;
}

void InputSystem::EndPhysicsStep() {
    inPhysicsStep_ = false;
}

void InputSystem::Press(std::uint8_t& state, bool down) {
    if (down) {
        if (state & HELD) {
            state &= static_cast<std::uint8_t>(~RELEASE_NEXT);  // pressed again before it showed up
        } else {
            state |= HELD | DOWN;
        }
        return;
    }
    if (!(state & HELD))
        return;
    if (state & DOWN) {
        // Went down and up within one frame: show the press now and the release next frame, so
        // the press is seen (down and held) for exactly one frame.
        state |= RELEASE_NEXT;
    } else {
        state &= static_cast<std::uint8_t>(~HELD);
        state |= UP;
    }
}

void InputSystem::BeginEdges(std::uint8_t& state) {
    state &= static_cast<std::uint8_t>(~(DOWN | UP));
    if (state & RELEASE_NEXT) {
        state &= static_cast<std::uint8_t>(~(HELD | RELEASE_NEXT));
        state |= UP;
    }
}

void InputSystem::Update(float deltaSeconds) {
    if (!(deltaSeconds >= 0.0f) || !std::isfinite(deltaSeconds))
        deltaSeconds = 0.0f;
    for (std::uint8_t& k : keys_)
        BeginEdges(k);
    for (NamedInput& n : names_)
        BeginEdges(n.scriptedButton);
    mouseDelta_ = Vector2();
    wheel_ = Vector2();
    lastMousePosition_ = mousePosition_;
    BeginTouches();
    ApplyCursorIfChanged();

    events_.clear();
    for (auto& source : sources_)
        source->Poll(events_);
    if (recording_ != nullptr) {
        recording_->Add(recordedFrames_, events_);
        ++recordedFrames_;
    }
    for (const InputEvent& e : events_)
        Apply(e);
    pendingMouseDelta_ += mouseDelta_;
    pendingWheel_ += wheel_;

    if (simulateTouchesWithMouse)
        MouseAsTouch();
    EndTouches();

    anyHeld_ = false;
    anyDown_ = false;
    for (int i = 1; i < KEY_CODE_COUNT; ++i) {
        anyHeld_ = anyHeld_ || (keys_[static_cast<std::size_t>(i)] & HELD);
        anyDown_ = anyDown_ || (keys_[static_cast<std::size_t>(i)] & DOWN);
    }
    UpdateAxes(deltaSeconds);
}

void InputSystem::ApplyCursorIfChanged() {
    if (cursorApplied_ && appliedLock_ == lockState_ && appliedVisible_ == cursorVisible_)
        return;
    for (auto& source : sources_)
        source->ApplyCursor(lockState_, cursorVisible_);
    appliedLock_ = lockState_;
    appliedVisible_ = cursorVisible_;
    cursorApplied_ = true;
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::Key: {
            const int k = static_cast<int>(e.key);
            if (k > 0 && k < KEY_CODE_COUNT)
                Press(keys_[static_cast<std::size_t>(k)], e.down);
            break;
        }
        case InputEvent::Type::MouseMotion:
            mouseDelta_ += Vector2(e.x, e.y);
            break;
        case InputEvent::Type::MousePosition:
            mousePosition_ = Vector2(e.x, e.y);
            break;
        case InputEvent::Type::MouseWheel:
            wheel_ += Vector2(e.x, e.y);
            break;
        case InputEvent::Type::GamepadAxis: {
            const int a = static_cast<int>(e.gamepadAxis);
            if (a >= 0 && a < GAMEPAD_AXIS_COUNT)
                padAxes_[static_cast<std::size_t>(a)] = std::isfinite(e.value) ? e.value : 0.0f;
            break;
        }
        case InputEvent::Type::GamepadConnected:
            gamepads_ = std::max(e.id, 0);
            if (gamepads_ == 0)
                padAxes_.fill(0.0f);
            break;
        case InputEvent::Type::Touch:
            ApplyTouch(e.id, e.phase, Vector2(e.x, e.y), false);
            break;
        case InputEvent::Type::NamedAxis:
        case InputEvent::Type::NamedButton: {
            const int index = NameIndex(e.name);
            if (index < 0) {
                DebugLog::Warning("Input: no axis or button named \"" + e.name +
                                  "\" in the input configuration; the event is ignored");
                break;
            }
            NamedInput& n = names_[static_cast<std::size_t>(index)];
            if (e.type == InputEvent::Type::NamedAxis)
                n.scriptedValue = std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
            else
                Press(n.scriptedButton, e.down);
            break;
        }
    }
}

InputSystem::TouchSlot* InputSystem::FindTouch(int sourceId, bool fromMouse) {
    for (TouchSlot& s : slots_) {
        if (s.sourceId == sourceId && s.fromMouse == fromMouse && !IsEnd(s.touch.phase) &&
            !s.endNextFrame)
            return &s;
    }
    return nullptr;
}

bool InputSystem::FingerIdInUse(int fingerId) const {
    for (const TouchSlot& s : slots_) {
        if (s.touch.fingerId == fingerId)
            return true;
    }
    return false;
}

int InputSystem::FreeFingerId() const {
    int id = 0;
    while (FingerIdInUse(id))
        ++id;
    return id;
}

int InputSystem::ApplyTouch(int id, TouchPhase phase, Vector2 position, bool fromMouse) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return -1;
    TouchSlot* slot = FindTouch(id, fromMouse);
    if (phase == TouchPhase::Began) {
        if (slot != nullptr) {
            phase = TouchPhase::Moved;  // a repeated landing of a finger that is down: a move
        } else {
            TouchSlot s;
            s.sourceId = id;
            s.fromMouse = fromMouse;
            // A finger keeps the id its source gave unless the mouse's touch holds it already
            // (both options on, with a touch screen and a mouse): ids stay unique per frame.
            s.touch.fingerId = fromMouse || FingerIdInUse(id) ? FreeFingerId() : id;
            s.touch.position = position;
            s.touch.phase = TouchPhase::Began;
            s.lastPosition = position;
            s.beganNow = true;
            slots_.push_back(s);
            return s.touch.fingerId;
        }
    }
    if (slot == nullptr)
        return -1;  // a move or lift of a finger never seen landing
    if (IsEnd(phase)) {
        if (slot->beganNow) {
            slot->endNextFrame = true;
            slot->pendingPhase = phase;
            slot->pendingPosition = position;
        } else {
            slot->touch.phase = phase;
            slot->touch.position = position;
        }
        return slot->touch.fingerId;
    }
    slot->touch.position = position;
    if (slot->beganNow)
        slot->lastPosition = position;  // still its landing frame: it reports began, no motion
    else
        slot->touch.phase =
            position == slot->lastPosition ? TouchPhase::Stationary : TouchPhase::Moved;
    return slot->touch.fingerId;
}

void InputSystem::BeginTouches() {
    std::erase_if(slots_, [](const TouchSlot& s) { return IsEnd(s.touch.phase); });
    for (TouchSlot& s : slots_) {
        s.lastPosition = s.touch.position;
        s.beganNow = false;
        if (s.endNextFrame) {
            s.endNextFrame = false;
            s.touch.phase = s.pendingPhase;
            s.touch.position = s.pendingPosition;
        } else {
            s.touch.phase = TouchPhase::Stationary;
        }
    }
}

void InputSystem::MouseAsTouch() {
    // The pointer module would otherwise see the mouse as a pointer of its own next to the finger
    // it drives: a press on a control would then not count as that finger's.
    std::erase_if(events_, [](const InputEvent& e) {
        return e.type == InputEvent::Type::MousePosition ||
               (e.type == InputEvent::Type::Key && e.key >= KeyCode::Mouse0 &&
                e.key <= KeyCode::Mouse4);
    });
    const std::uint8_t button = keys_[static_cast<std::size_t>(KeyCode::Mouse0)];
    constexpr int MOUSE_SOURCE = 0;
    auto touch = [&](TouchPhase phase) {
        const int fingerId = ApplyTouch(MOUSE_SOURCE, phase, mousePosition_, true);
        if (fingerId >= 0)
            events_.push_back(
                InputEvent::TouchChange(fingerId, phase, mousePosition_.x, mousePosition_.y));
    };
    if (button & DOWN) {
        touch(TouchPhase::Began);
        if (button & RELEASE_NEXT)
            touch(TouchPhase::Ended);
    } else if (button & UP) {
        touch(TouchPhase::Ended);
    } else if ((button & HELD) && !(mousePosition_ == lastMousePosition_)) {
        touch(TouchPhase::Moved);
    }
}

void InputSystem::EndTouches() {
    touches_.clear();
    for (TouchSlot& s : slots_) {
        s.touch.deltaPosition =
            s.touch.phase == TouchPhase::Began ? Vector2() : s.touch.position - s.lastPosition;
        touches_.push_back(s.touch);
    }
    if (!simulateMouseWithTouches)
        return;
    std::uint8_t& button = keys_[static_cast<std::size_t>(KeyCode::Mouse0)];
    const Touch* driver = nullptr;
    // The pointer follows one finger from landing to lifting; a finger that is already down when
    // it lifts does not take over.
    for (const TouchSlot& s : slots_) {
        const bool candidate = mouseFromTouchId_ < 0 ? s.touch.phase == TouchPhase::Began
                                                     : s.touch.fingerId == mouseFromTouchId_;
        if (!s.fromMouse && candidate) {
            driver = &s.touch;
            break;
        }
    }
    if (driver == nullptr) {
        if (mouseFromTouchId_ >= 0)
            Press(button, false);
        mouseFromTouchId_ = -1;
        return;
    }
    mousePosition_ = driver->position;
    if (mouseFromTouchId_ < 0) {
        mouseFromTouchId_ = driver->fingerId;
        Press(button, true);
    }
    if (IsEnd(driver->phase)) {
        Press(button, false);
        mouseFromTouchId_ = -1;
    }
}

float InputSystem::EntryRaw(const InputAxisSettings& entry, Vector2 mouseDelta,
                            Vector2 wheel) const {
    auto held = [&](KeyCode k) {
        return k != KeyCode::None && (keys_[static_cast<std::size_t>(k)] & HELD);
    };
    switch (entry.type) {
        case InputAxisType::Keys:
            return (held(entry.positiveKey) || held(entry.altPositiveKey) ? 1.0f : 0.0f) -
                   (held(entry.negativeKey) || held(entry.altNegativeKey) ? 1.0f : 0.0f);
        case InputAxisType::MouseX:
            return mouseDelta.x * entry.sensitivity;
        case InputAxisType::MouseY:
            return mouseDelta.y * entry.sensitivity;
        case InputAxisType::MouseWheel:
            return wheel.y * entry.sensitivity;
        case InputAxisType::Gamepad: {
            const float v = padAxes_[static_cast<std::size_t>(entry.gamepadAxis)];
            return ApplyDeadZone(v, entry.deadZone) * entry.sensitivity;
        }
    }
    return 0.0f;
}

void InputSystem::UpdateAxes(float dt) {
    for (std::size_t i = 0; i < config_.axes.size(); ++i) {
        const InputAxisSettings& entry = config_.axes[i];
        const float target = EntryRaw(entry, mouseDelta_, wheel_);
        float& value = entryValues_[i];
        if (entry.type == InputAxisType::Keys) {
            if (target != 0.0f) {
                if (entry.snap && value * target < 0.0f)
                    value = 0.0f;
                value = MoveTowards(value, target, std::max(entry.sensitivity, 0.0f) * dt);
            } else {
                value = MoveTowards(value, 0.0f, std::max(entry.gravity, 0.0f) * dt);
            }
        } else {
            value = target;
        }
        entryRaw_[i] = target;
    }
}

float InputSystem::AxisValue(int nameIndex, bool raw) const {
    if (nameIndex < 0 || nameIndex >= static_cast<int>(names_.size()))
        return 0.0f;
    const NamedInput& n = names_[static_cast<std::size_t>(nameIndex)];
    float best = n.scriptedValue;
    for (int e : n.entries) {
        const InputAxisSettings& entry = config_.axes[static_cast<std::size_t>(e)];
        float v = raw ? entryRaw_[static_cast<std::size_t>(e)]
                      : entryValues_[static_cast<std::size_t>(e)];
        // Pointer axes are never smoothed, so the step's reading is just its motion.
        if (inPhysicsStep_ && IsPointerAxis(entry.type))
            v = EntryRaw(entry, stepMouseDelta_, stepWheel_);
        if (entry.invert)
            v = -v;
        if (std::fabs(v) > std::fabs(best))
            best = v;
    }
    return best;
}

bool InputSystem::KeyState(KeyCode key, std::uint8_t bit) const {
    const int k = static_cast<int>(key);
    if (k <= 0 || k >= KEY_CODE_COUNT)
        return false;
    return (keys_[static_cast<std::size_t>(k)] & bit) != 0;
}

bool InputSystem::ButtonState(int nameIndex, std::uint8_t bit) const {
    if (nameIndex < 0 || nameIndex >= static_cast<int>(names_.size()))
        return false;
    const NamedInput& n = names_[static_cast<std::size_t>(nameIndex)];
    if (n.scriptedButton & bit)
        return true;
    for (int e : n.entries) {
        const InputAxisSettings& entry = config_.axes[static_cast<std::size_t>(e)];
        if (entry.type != InputAxisType::Keys)
            continue;
        if (KeyState(entry.positiveKey, bit) || KeyState(entry.altPositiveKey, bit))
            return true;
    }
    return false;
}

}  // namespace engine
