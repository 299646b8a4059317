// A UI hierarchy written in a scene file: canvas with scaler and raycaster, an event system, a
// button whose click calls a method, a label and an image with a sprite found by resource path.
// Loaded through the scene loader with the game's registry; fingers from the scripted source.

#include <gtest/gtest.h>

#include <string>

#include "content/ui/UiSprites.h"
#include "engine/app/EngineSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Screen.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"

using namespace engine;

namespace {

// A UI scene held as JSON text is loaded through the scene loader and then clicked with scripted
// touches. The fixture sets up a world with the engine systems, a scripted touch source and a
// filled type registry, and Load builds the scene from text under the name UiScene. One test
// checks the components that were built and then taps beside and on the button, whose onClick sets
// Door active. The other swaps the sprite path for an unknown one and expects the load to fail
// with a usable message. Touches are queued first and take effect in the next world step.
const char* const UI_SCENE = R"({
  "objects": [
    {"name": "Door", "active": false},
    {"name": "Canvas", "layer": "UI", "components": [
       {"type": "RectTransform"},
       {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 2}},
       {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
          "referenceResolution": [800, 600], "matchWidthOrHeight": 0.5}},
       {"type": "GraphicRaycaster", "fields": {"ignoreReversedGraphics": true}}],
     "children": [
       {"name": "Open", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [160, 30]}},
          {"type": "Image", "fields": {"color": [1, 1, 1, 1]}},
          {"type": "Button", "fields": {"targetGraphic": "@Canvas/Open",
             "colors": {"disabledColor": [1, 0, 0, 0.5]},
             "navigation": {"mode": "None"},
             "onClick": [{"target": "@Door", "method": "SetActive", "arg": true}]}}],
        "children": [
          {"name": "Text", "layer": "UI", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [0, 0]}},
             {"type": "Text", "fields": {"text": "Открыть", "fontSize": 18,
                "alignment": "MiddleCenter", "color": [0, 0, 0, 1]}}]}]},
       {"name": "Stick", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
             "pivot": [0, 0], "sizeDelta": [200, 200]}},
          {"type": "Image", "fields": {"sprite": "Sprites/Handles/Handle_Outline"}}]}]},
    {"name": "EventSystem", "components": [
       {"type": "EventSystem", "fields": {"pixelDragThreshold": 10}},
       {"type": "StandaloneInputModule"}]}
  ]
})";

struct UiSceneFileTest : ::testing::Test {
    // The screen size is process-wide: put it back so later tests see the size they expect.
    const int previousWidth = Screen::Width(), previousHeight = Screen::Height();
    World world;
    TypeRegistry registry;
    ScriptedInputSource* script = nullptr;
    std::string error;

    UiSceneFileTest() {
        // The previous size was already read by the member initialisers, which run before this
        // body, so it is the size from before this change.
        Screen::SetSize(1080, 2400);  // a portrait phone
        AddEngineSystems(world);
        // AddEngineSystems must come first, because the input system it adds is dereferenced here.
        // The pointer is non-owning and is good only while the world keeps the source.
        script = &world.GetSystem<InputSystem>()->AddSource<ScriptedInputSource>();
        // These registrations fill the registry that Load's SceneLoader reads, so they have to
        // precede any Load.
        RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        UiSprites::Register(registry);
    }
    // A failed ASSERT only leaves the test body, so the size is restored on that path too.
    ~UiSceneFileTest() override { Screen::SetSize(previousWidth, previousHeight); }
    // The builder keeps its own copy of the text but refers to this fixture for the registry and
    // the error.
    bool Load(const std::string& text) {
        world.Scenes().RegisterBuilder("UiScene", [this, text](Scene& scene, std::string& e) {
            const bool ok = SceneLoader(registry).LoadText(scene, text, "UiScene.json", e);
            // Copied out so that a test can print or search the loader's message after Load has
            // returned false.
            error = e;
            return ok;
        });
        return world.Scenes().LoadSceneNow("UiScene");
    }
    SceneObject& Find(const std::string& path) {
        SceneObject* found = world.Scenes().ActiveScene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
};

TEST_F(UiSceneFileTest, TheFileBuildsTheHierarchyAndAFingerClicksItsButton) {
    ASSERT_TRUE(Load(UI_SCENE)) << error;
    SceneObject& open = Find("Canvas/Open");
    auto* button = open.GetComponent<ui::Button>();
    ASSERT_NE(button, nullptr);
    // The file names an object, "@Canvas/Open", and the field ends up holding that object's Image
    // component.
    EXPECT_EQ(button->TargetGraphic(), open.GetComponent<ui::Image>());
    EXPECT_EQ(button->Colors().disabledColor, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(button->GetNavigation().mode, ui::NavigationMode::None);
    EXPECT_EQ(Find("Canvas/Open/Text").GetComponent<ui::Text>()->GetText(), "Открыть");
    auto* stick = Find("Canvas/Stick").GetComponent<ui::Image>();
    ASSERT_TRUE(stick->GetSprite());
    EXPECT_EQ(stick->GetSprite()->GetTexture()->Name(), "Handle_Outline");
    EXPECT_EQ(Find("Canvas").GetComponent<ui::Canvas>()->SortingOrder(), 2);

    world.Step(1.0f / 60.0f);
    // 800 x 600 at match 0.5 on 1080 x 2400: sqrt(1.35 * 4) = 2.3238 pixels per unit.
    EXPECT_NEAR(Find("Canvas").GetComponent<ui::Canvas>()->ScaleFactor(), 2.3238f, 1e-3f);
    // The button is 160 x 30 units at the screen centre: 371.8 x 69.7 pixels. A tap near its
    // right end opens the door; a tap just beyond it does not.
    script->TouchEvent(0, TouchPhase::Began, 540 + 200, 1200);
    script->TouchEvent(0, TouchPhase::Ended, 540 + 200, 1200);
    world.Step(1.0f / 60.0f);
    // The tap at x 740 lies past the right edge, 540 + 185.9 = 725.9. Door is still inactive here,
    // so the lookup must find inactive objects as well.
    EXPECT_FALSE(Find("Door").ActiveSelf());
    // x 720 is inside 725.9 and y 1230 is inside 1200 + 34.9, so both half extents count.
    // Unscaled, the button would end at x 620 and y 1215 and this tap would miss.
    script->TouchEvent(0, TouchPhase::Began, 540 + 180, 1200 + 30);
    script->TouchEvent(0, TouchPhase::Ended, 540 + 180, 1200 + 30);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(Find("Door").ActiveSelf());
}

TEST_F(UiSceneFileTest, AnUnknownSpritePathIsAFaultNamingIt) {
    std::string text = UI_SCENE;
    const std::string path = "Sprites/Handles/Handle_Outline";
    // Only this test's copy changes, and the path occurs once in it, so the rest of the scene
    // stays valid.
    text.replace(text.find(path), path.size(), "Sprites/Nope");
    EXPECT_FALSE(Load(text));
    EXPECT_NE(error.find("Sprites/Nope"), std::string::npos) << error;
    // This is the source name Load passes to LoadText along with the text.
    EXPECT_NE(error.find("UiScene.json"), std::string::npos) << error;
}

}  // namespace
