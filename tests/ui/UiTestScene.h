/*
 * Provides the fixture and the event recorder that the UI tests share. SetUp builds a small world
 * in which scripted input feeds the real input and UI systems, and helpers add canvases, elements
 * and recorders to it. Touch and Click only queue input; Frame steps the world, which delivers it,
 * and the recorders then write what they received into the fixture's log. GoogleTest makes a new
 * fixture for each test, so world and log start empty every time.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui::test {

// Writes down every pointer event it gets, as "down@Name" lines.
class EventRecorder final : public Component,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
public:
    // Borrowed, so it must outlive the component. When null, only the last event is kept.
    std::vector<std::string>* log = nullptr;
    // A copy, so a test can still examine the event after the dispatch is over.
    PointerEventData last;
    // Every handler ends up here, so the log keeps the order of the calls. A left click on A, for
    // example, adds down@A#-1, up@A#-1 and click@A#-1.
    void Note(const char* what, PointerEventData& e) {
        last = e;
        if (log)
            log->push_back(std::string(what) + "@" + GetSceneObject().Name() + "#" +
                           std::to_string(e.pointerId));
    }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("beginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("endDrag", e); }
};

// A world with scripted input, the UI system, an overlay canvas (800 x 600 reference, match 0.5,
// as the control builder makes it) and an event system, on a 1280 x 720 screen.
class UiScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is static state shared between tests, so it is set anew for each one.
        Screen::SetSize(1280, 720);
        input = &world.AddSystem<InputSystem>();
        script = &input->AddSource<ScriptedInputSource>();
        ui = &world.AddSystem<UiSystem>();
        // At constant pixel size the factor is 1, so tests can write canvas units and pixels as
        // the same numbers.
        canvasObject = &MakeCanvas("Canvas", UiScaleMode::ConstantPixelSize);
        canvas = canvasObject->GetComponent<Canvas>();
        SceneObject& es = SceneObject::Create("EventSystem");
        eventSystem = &es.AddComponent<EventSystem>();
        module = &es.AddComponent<StandaloneInputModule>();
    }

    SceneObject& MakeCanvas(const char* name, UiScaleMode mode) {
        SceneObject& o = SceneObject::Create(name);
        o.AddComponent<RectTransform>();
        o.AddComponent<Canvas>();
        CanvasScaler& scaler = o.AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(mode);
        // The reference and the match weight matter only once a test switches to
        // ScaleWithScreenSize; on this screen the factor is then sqrt(1.6 * 1.2), about 1.386.
        scaler.SetReferenceResolution({800, 600});
        scaler.SetMatchWidthOrHeight(0.5f);
        o.AddComponent<GraphicRaycaster>();
        return o;
    }

    // An element with an image under `parent` (the canvas by default).
    SceneObject& Element(const char* name, SceneObject* parent = nullptr,
                         Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                         Vector2 pivot = {0.5f, 0.5f}, Vector2 position = {},
                         Vector2 size = {100, 100}) {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetParent(&(parent ? parent : canvasObject)->GetTransform(), false);
        RectTransform& r = o.AddComponent<RectTransform>();
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetPivot(pivot);
        r.SetAnchoredPosition(position);
        r.SetSizeDelta(size);
        // The image makes the element both visible and a target for raycasts. A test that needs an
        // element to let the pointer through has to switch the raycast target off.
        o.AddComponent<Image>();
        return o;
    }
    // The recorder writes to the fixture's log, so the events of several elements appear in one
    // common order.
    EventRecorder& Record(SceneObject& o) {
        EventRecorder& r = o.AddComponent<EventRecorder>();
        r.log = &log;
        return r;
    }
    // One step of a sixtieth of a second. Input queued since the previous step is delivered here,
    // so expectations on the log belong after it.
    void Frame() { world.Step(1.0f / 60.0f); }
    // The id comes back as the pointerId of the events. A finger needs a Began before its Moved or
    // Ended, and Ended is what releases it.
    void Touch(int id, TouchPhase phase, float x, float y) { script->TouchEvent(id, phase, x, y); }
    // Queues move, press and release for the same frame. The mouse stays at this point afterwards,
    // so the element under it remains hovered until a later move or click elsewhere.
    void Click(float x, float y) {
        script->SetMousePosition(x, y);
        script->KeyDown(KeyCode::Mouse0);
        script->KeyUp(KeyCode::Mouse0);
    }

    std::vector<std::string> log;  // before the world: handlers may write to it while it goes
    World world;
    // This pointer and those below are set in SetUp and refer to objects that live in the world;
    // they own nothing and must not be used after it is gone.
    InputSystem* input = nullptr;
    ScriptedInputSource* script = nullptr;
    UiSystem* ui = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
    StandaloneInputModule* module = nullptr;
};

}  // namespace engine::ui::test
