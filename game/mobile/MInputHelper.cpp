/*
 * Assembles touch controls out of scene objects and UI components at run time. The public builders
 * first obtain a canvas from CreateCanvas, then make objects with UiObject, give them a rectangle
 * with Place and add their graphics and handler. Both joystick builders differ only in the touch
 * area and background position they choose; BuildJoystick does the rest. The names given to the
 * handlers are the ones MInputManager later indexes them under.
 */
#include "game/mobile/MInputHelper.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scenefile/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"

namespace Tarnwick::Mobile {

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using namespace engine::ui;

constexpr const char* UI_LAYER = "UI";
constexpr int UI_LAYER_FALLBACK = 5;  // the house layer table puts "UI" here

// Looks the layer up in the active scene's settings, so a current World is required. A negative
// index means the name was not found and selects the fallback.
int UiLayer() {
    const int index =
        engine::World::Current().Scenes().ActiveScene().Settings().LayerIndex(UI_LAYER);
    return index >= 0 ? index : UI_LAYER_FALLBACK;
}

// The layer is set on every object made here, children included. A null parent leaves the object
// without one, as the canvas needs.
SceneObject& UiObject(const std::string& name, engine::Transform* parent) {
    SceneObject& object = SceneObject::Create(name);
    object.SetLayer(UiLayer());
    if (parent)
        object.GetTransform().SetParent(parent, false);
    return object;
}

// Adds the RectTransform itself, so call it once per object. With equal anchors sizeDelta is the
// size; with separate anchors it is added to the span between them, so zero fills that span
// exactly. The z of localPosition is not used.
RectTransform& Place(SceneObject& object, Vector3 localPosition, Vector2 sizeDelta,
                     Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    // The position is the offset from the anchor point, so that a corner-anchored touch area
    // sits in its corner and a centred background or stick in the middle of its parent (a
    // Transform-style local position would measure from the parent's pivot instead, putting a
    // background centred "at 0" on the touch area's corner).
    rect.SetAnchoredPosition(Vector2(localPosition.x, localPosition.y));
    object.GetTransform().SetLocalRotation(engine::Quaternion::identity);
    object.GetTransform().SetLocalScale(Vector3::one);
    return rect;
}

const Vector2 CENTRE(0.5f, 0.5f);

// The touch area, background and stick of a joystick; the area's rectangle is set by the caller.
JoystickHandler& BuildJoystick(SceneObject& area, Vector3 backgroundPosition,
                               const std::string& vertical, const std::string& horizontal) {
    Image& areaImage = area.AddComponent<Image>();
    areaImage.SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));  // invisible, still touchable
    // The handler sits on the touch area rather than on the background, so the whole area takes
    // the finger, not just the drawn circle.
    JoystickHandler& handler = area.AddComponent<JoystickHandler>();

    SceneObject& background = UiObject("Background", &area.GetTransform());
    RectTransform& backgroundRect =
        Place(background, backgroundPosition, Vector2(200.0f, 200.0f), CENTRE, CENTRE, CENTRE);
    background.AddComponent<Image>().SetSprite(
        engine::Resources::Load<Sprite>("Sprites/Handles/Handle_Outline"));

    SceneObject& stick = UiObject("Stick", &background.GetTransform());
    RectTransform& stickRect =
        Place(stick, Vector3::zero, Vector2(100.0f, 100.0f), CENTRE, CENTRE, CENTRE);
    stick.AddComponent<Image>().SetSprite(
        engine::Resources::Load<Sprite>("Sprites/Handles/Handle_Plain"));

    // The handler was added before its background and stick existed, so they are handed over here,
    // once both have their rectangles.
    handler.SetBackgroundTransform(&backgroundRect);
    handler.SetStickTransform(&stickRect);
    handler.SetVerticalName(vertical);
    handler.SetHorizontalName(horizontal);
    return handler;
}

}  // namespace

// A canvas that is already there is returned as it is, with its own render mode and scaling. The
// check for an event system is reached only after a new canvas has been built.
Canvas& MInputHelper::CreateCanvas() {
    if (Canvas* existing = engine::FindObjectOfType<Canvas>())
        return *existing;
    SceneObject& object = UiObject("Canvas", nullptr);
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas.SetPixelPerfect(false);
    canvas.SetSortingOrder(0);
    canvas.SetTargetDisplay(0);
    CanvasScaler& scaler = object.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(UiScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(Vector2(800.0f, 600.0f));
    scaler.SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    // Halfway between matching the width and matching the height, so neither dimension alone sets
    // the scale.
    scaler.SetMatchWidthOrHeight(0.5f);
    scaler.SetReferencePixelsPerUnit(100.0f);
    GraphicRaycaster& raycaster = object.AddComponent<GraphicRaycaster>();
    raycaster.IgnoreReversedGraphics(true);
    raycaster.SetBlockingObjects(BlockingObjects::None);
    // An event system already in the scene is kept with its own settings.
    if (engine::FindObjectOfType<EventSystem>())
        return canvas;
    SceneObject& eventObject = SceneObject::Create("EventSystem");
    EventSystem& events = eventObject.AddComponent<EventSystem>();
    events.SetSendNavigationEvents(false);
    events.SetPixelDragThreshold(10);
    StandaloneInputModule& module = eventObject.AddComponent<StandaloneInputModule>();
    module.SetHorizontalAxis("Horizontal");
    module.SetVerticalAxis("Vertical");
    module.SetSubmitButton("Submit");
    module.SetCancelButton("Cancel");
    module.SetInputActionsPerSecond(10.0f);
    module.SetRepeatDelay(0.5f);
    return canvas;
}

// Place measures from the centre anchor, so a zero position centres the button on the canvas.
ButtonHandler& MInputHelper::CreateButton(const std::string& name) {
    return CreateButton(name, Vector3::zero);
}

// The one name serves as object name, visible label and the name the button is queried by.
ButtonHandler& MInputHelper::CreateButton(const std::string& name, const Vector3& position) {
    Canvas& canvas = CreateCanvas();
    SceneObject& object = UiObject(name, &canvas.GetTransform());
    Place(object, position, Vector2(160.0f, 30.0f), CENTRE, CENTRE, CENTRE);
    Image& image = object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    ButtonHandler& handler = object.AddComponent<ButtonHandler>();
    button.SetTargetGraphic(&image);
    handler.SetButtonName(name);

    SceneObject& label = UiObject("Text", &object.GetTransform());
    // Anchors from (0, 0) to (1, 1) with no extra size stretch the label over the whole button, so
    // it follows the button's 160 x 30 and the text is centred within that.
    Place(label, Vector3::zero, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f),
          CENTRE);
    Text& text = label.AddComponent<Text>();
    text.SetText(name);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetColor(engine::Color::black);
    return handler;
}

// Anchors and pivot all lie at (0, 0), so the area grows right and up from the canvas corner. The
// 200-wide background is centred in it at (150, 150) and covers 50 to 250 on both axes, leaving a
// touchable margin of 50 around it.
JoystickHandler& MInputHelper::CreateJoystick(const std::string& name, const std::string& vertical,
                                              const std::string& horizontal) {
    Canvas& canvas = CreateCanvas();
    SceneObject& area = UiObject(name, &canvas.GetTransform());
    Place(area, Vector3::zero, Vector2(300.0f, 300.0f), Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f),
          Vector2(0.0f, 0.0f));
    return BuildJoystick(area, Vector3::zero, vertical, horizontal);
}

// The anchors span half the width and the full height, so the area follows the canvas size. The
// position moves the background from the middle of that half: on an 800 x 600 canvas the area is
// 400 x 600, and (-50, -100) puts the background's centre at (150, 200).
JoystickHandler& MInputHelper::CreateJoystick(const std::string& name, const Vector3& position,
                                              const std::string& vertical,
                                              const std::string& horizontal) {
    Canvas& canvas = CreateCanvas();
    SceneObject& area = UiObject(name, &canvas.GetTransform());
    Place(area, Vector3::zero, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), Vector2(0.5f, 1.0f),
          Vector2(0.0f, 0.0f));
    return BuildJoystick(area, position, vertical, horizontal);
}

}  // namespace Tarnwick::Mobile
