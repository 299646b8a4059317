#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/TypeBuilderFwd.h"
#include "game/character/ICameraFOV.h"
#include "game/character/IController.h"
#include "game/character/IRoutineCallbacks.h"

namespace Tarnwick::Runtime {

// Widens the camera's field of view while the character sprints and narrows it back when the
// sprint ends, gliding each way. A plain object owned by the third-person camera, which also
// hosts the glide routine and calls Update() once per physics step.
class CameraFOVSystem : public ICameraFOV {
public:
    CameraFOVSystem() = default;
    ~CameraFOVSystem() override;
    CameraFOVSystem(const CameraFOVSystem&) = delete;
    CameraFOVSystem& operator=(const CameraFOVSystem&) = delete;

    void Initialize(engine::Camera* camera, IController* controller,
                    IRoutineCallbacks* routineCallbacks) override;
    // Starts a glide when the sprint condition changed since the last glide started.
    virtual void Update();
    // Glide to increaseValue at increaseSpeed.
    void Start() override;
    // Glide to defaultValue at decreaseSpeed.
    void Stop() override;

    // The four numbers a scene sets, as one value: the camera's "cameraFOVSystem" field.
    struct Settings {
        float increaseValue = 70.0f;
        float defaultValue = 60.0f;
        float increaseSpeed = 5.0f;
        float decreaseSpeed = 5.0f;
        friend bool operator==(const Settings&, const Settings&) = default;
        static void Describe(engine::TypeBuilder<Settings>& type);
    };
    Settings GetSettings() const {
        return {increaseValue, defaultValue, increaseSpeed, decreaseSpeed};
    }
    void SetSettings(const Settings& value) {
        increaseValue = value.increaseValue;
        defaultValue = value.defaultValue;
        increaseSpeed = value.increaseSpeed;
        decreaseSpeed = value.decreaseSpeed;
    }

    float GetIncreaseValue() const { return increaseValue; }
    void SetIncreaseValue(float value) { increaseValue = value; }
    float GetDefaultValue() const { return defaultValue; }
    void SetDefaultValue(float value) { defaultValue = value; }
    float GetIncreaseSpeed() const { return increaseSpeed; }
    void SetIncreaseSpeed(float value) { increaseSpeed = value; }
    float GetDecreaseSpeed() const { return decreaseSpeed; }
    void SetDecreaseSpeed(float value) { decreaseSpeed = value; }

    IController* GetController() const { return controller.Get(); }
    void SetController(IController* value) { controller = value; }
    IRoutineCallbacks* GetRoutineCallbacks() const { return routineCallbacks.Get(); }
    void SetRoutineCallbacks(IRoutineCallbacks* value) { routineCallbacks = value; }

    // The glide that is running, if any.
    engine::RoutineHandle GetProcessing() const { return processing; }
    // True after a glide back to the default started, false after one to the wide value.
    bool GetState() const { return state; }

    // Settings, public so that the camera's scene data can reach them.
    float increaseValue = Settings{}.increaseValue;  // vertical field of view sprinting, degrees
    float defaultValue = Settings{}.defaultValue;    // vertical field of view otherwise, degrees
    // Glide rates, per second: the fraction of the remaining difference taken per frame is
    // smooth-stepped from speed x frame delta (5 at 60 frames/s removes about 2 % per frame).
    float increaseSpeed = Settings{}.increaseSpeed;
    float decreaseSpeed = Settings{}.decreaseSpeed;

protected:
    // Creates the glide routine towards targetFOV (degrees) at speed; the caller starts it.
    virtual engine::Routine Processing(float targetFOV, float speed);

private:
    engine::Ref<engine::Camera> camera;
    engine::Ref<IController> controller;
    engine::Ref<IRoutineCallbacks> routineCallbacks;
    engine::RoutineHandle processing;
    bool state = false;
    bool glideEnded = false;  // set by a glide that finishes, even before its host returns

    void BeginGlide(float targetFOV, float speed);
};

}  // namespace Tarnwick::Runtime
