/*
 * Gives the engine's type registry a string name for the fade-state enum and for the scene
 * components, so that code working through the registry can refer to them by name. The enum goes
 * in first with one string per value, then the classes, one call for each. A new component needs
 * both its include and its own line here.
 */
#include "game/scene/SceneTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/scene/CameraMovement.h"
#include "game/scene/CameraRotation.h"
#include "game/scene/CubeMove.h"
#include "game/scene/ExampleClass.h"
#include "game/scene/JoystickScript.h"
#include "game/scene/PauseMenu.h"
#include "game/scene/PinchZoom.h"
#include "game/scene/RatateCamera.h"
#include "game/scene/ScreenFader.h"
#include "game/scene/SettingsPanel.h"
#include "game/scene/fpsBody.h"
#include "game/scene/fpsCamera.h"
#include "game/scene/gui.h"
#include "game/scene/lookAt.h"
#include "game/scene/wind_rot.h"

void RegisterSceneTypes(engine::TypeRegistry& registry) {
    // ScreenFader's `fadeState` setting has this type; a value added to FadeState needs a pair
    // here to have a name.
    registry.AddEnum<FadeState>("FadeState", {{"In", FadeState::In},
                                              {"Out", FadeState::Out},
                                              {"Stop", FadeState::Stop},
                                              {"InEnd", FadeState::InEnd},
                                              {"OutEnd", FadeState::OutEnd}});
    registry.Add<PauseMenu>("PauseMenu");
    registry.Add<CameraRotation>("CameraRotation");
    registry.Add<CameraMovement>("CameraMovement");
    registry.Add<PinchZoom>("PinchZoom");
    registry.Add<CubeMove>("CubeMove");
    registry.Add<lookAt>("lookAt");
    registry.Add<wind_rot>("wind_rot");
    registry.Add<gui>("gui");
    registry.Add<ScreenFader>("ScreenFader");
    // ScreenFader1 describes no members itself; the second string names its C++ base, whose
    // description lists the fade settings.
    registry.Add<ScreenFader1>("ScreenFader1", "ScreenFader");
    registry.Add<ExampleClass>("ExampleClass");
    registry.Add<JoystickScript>("JoystickScript");
    registry.Add<RatateCamera>("RatateCamera");
    registry.Add<fpsBody>("fpsBody");
    registry.Add<fpsCamera>("fpsCamera");
    registry.Add<SettingsPanel>("SettingsPanel");
}
