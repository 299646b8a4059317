/*
 * Routes mouse and touch input to the scene objects under each pointer as enter, exit, down, up,
 * click and drag calls. Process takes the events in order and finds a Pointer slot for each; Move,
 * Press and Release then raycast, bring the hover chain up to date and call the handlers. The
 * slots in pointers_ are the shared state: references to the hovered, pressed and dragged objects,
 * plus the event data that handlers receive. Refresh has to copy those references into the data
 * before a handler runs. ReleaseAll ends whatever is still held when the module is disabled.
 */
#include "engine/ui/StandaloneInputModule.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

constexpr float DOUBLE_CLICK_SECONDS = 0.3f;

// Zero means the key is not one of these three buttons, and Process drops the event on it, so no
// button may be given the id 0.
int MousePointerId(KeyCode key) {
    switch (key) {
        case KeyCode::Mouse0:
            return -1;
        case KeyCode::Mouse1:
            return -2;
        case KeyCode::Mouse2:
            return -3;
        default:
            return 0;
    }
}

PointerButton ButtonOf(int pointerId) {
    return pointerId == -2   ? PointerButton::Right
           : pointerId == -3 ? PointerButton::Middle
                             : PointerButton::Left;
}

// A null object and a root both give null, which is what ends the walks up the hierarchy.
SceneObject* ParentObject(SceneObject* o) {
    Transform* parent = o ? o->GetTransform().GetParent() : nullptr;
    return parent ? &parent->GetSceneObject() : nullptr;
}

// An object counts as its own ancestor; a null object is under nothing and gives false.
bool IsAncestorOrSelf(SceneObject* ancestor, SceneObject* o) {
    for (; o != nullptr; o = ParentObject(o)) {
        if (o == ancestor)
            return true;
    }
    return false;
}

// Reads zero when no world is current, so a press can be handled without one.
float RealTime() {
    return World::HasCurrent() ? static_cast<float>(World::Current().TimeData().realTime) : 0.0f;
}

}  // namespace

// Finds the live slot for this id and kind, or sets one up. A dead slot is reused before the list
// grows, and it is overwritten with a fresh Pointer so that nothing of the former finger carries
// over. Mouse slots stay live after a release; a touch slot is given up when the finger lifts.
StandaloneInputModule::Pointer& StandaloneInputModule::Get(int pointerId, bool isTouch) {
    Pointer* free = nullptr;
    for (Pointer& p : pointers_) {
        if (p.live && p.data.pointerId == pointerId && p.isTouch == isTouch)
            return p;
        if (!p.live && !free)
            free = &p;
    }
    if (!free) {
        // Callers hold references into this vector while handlers run, and growth would move the
        // slots; the reserve keeps the first sixteen in place.
        if (pointers_.capacity() == 0)
            pointers_.reserve(16);
        free = &pointers_.emplace_back();
    }
    *free = Pointer();
    free->live = true;
    free->isTouch = isTouch;
    free->data.pointerId = pointerId;
    free->data.button = isTouch ? PointerButton::Left : ButtonOf(pointerId);
    return *free;
}

// Goes by the id alone, without the touch flag that Get also compares, so mouse and finger ids
// must not overlap.
const PointerEventData* StandaloneInputModule::FindPointer(int pointerId) const {
    for (const Pointer& p : pointers_) {
        if (p.live && p.data.pointerId == pointerId)
            return &p.data;
    }
    return nullptr;
}

// Brings the event data in line with the slot's references and clears the used mark, so one
// handler's mark does not reach the next call. Needed before each dispatch, since the handler
// before it may have changed things.
void StandaloneInputModule::Refresh(Pointer& p) {
    p.data.pointerEnter = p.enter.Get();
    p.data.pointerPress = p.press.Get();
    p.data.rawPointerPress = p.rawPress.Get();
    p.data.pointerDrag = p.drag.Get();
    p.data.used = false;
}

void StandaloneInputModule::UpdateHover(Pointer& p, SceneObject* newEnter) {
    SceneObject* old = p.enter.Get();
    if (old == newEnter)
        return;
    // Exit goes to the old object and its parents up to the first one that also holds the new
    // object; enter to the new object's chain up to there. Moving between two children of a
    // panel thus leaves the panel entered.
    SceneObject* common = nullptr;
    // The walk goes up from the old object, so the first match is the nearest shared one. From
    // button A to button B in panel P it stops at P: A gets exit, B gets enter, P gets neither.
    // With no new object nothing is shared, and the whole old chain gets exit.
    for (SceneObject* o = old; o != nullptr && newEnter != nullptr; o = ParentObject(o)) {
        if (IsAncestorOrSelf(o, newEnter)) {
            common = o;
            break;
        }
    }
    for (SceneObject* o = old; o != nullptr && o != common; o = ParentObject(o)) {
        Refresh(p);
        ExecuteEvents::Execute<IPointerExitHandler>(
            o, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    }
    // Switched between the two loops, so exit handlers still see the old object as pointerEnter
    // and enter handlers see the new one.
    p.enter.Reset(newEnter);
    for (SceneObject* o = newEnter; o != nullptr && o != common; o = ParentObject(o)) {
        Refresh(p);
        ExecuteEvents::Execute<IPointerEnterHandler>(
            o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
    Refresh(p);
}

void StandaloneInputModule::Move(UiSystem& ui, Pointer& p, Vector2 position, int dragThreshold) {
    // The delta needs the previous position, so it is taken before that is overwritten.
    p.data.delta = {position.x - p.data.position.x, position.y - p.data.position.y};
    p.data.position = position;
    RaycastResult hit;
    ui.Raycast(position, hit);
    p.data.pointerCurrentRaycast = hit;
    p.data.enterEventCamera = hit.eventCamera;
    UpdateHover(p, hit.gameObject.Get());
    // Hover is done by now; the rest concerns only a held pointer whose press found a drag
    // handler.
    SceneObject* drag = p.drag.Get();
    if (!p.down || drag == nullptr)
        return;
    if (!p.data.dragging) {
        const float dx = position.x - p.data.pressPosition.x;
        const float dy = position.y - p.data.pressPosition.y;
        const float t = static_cast<float>(dragThreshold);
        // Squared lengths are compared, which saves the root. With a threshold of 10, a move of
        // (6, 7) gives 85 < 100 and waits; (6, 8) gives 100 and starts the drag. The distance
        // counts from the press position, so slow movement adds up.
        if (p.data.useDragThreshold && dx * dx + dy * dy < t * t)
            return;
        Refresh(p);
        ExecuteEvents::Execute<IBeginDragHandler>(
            drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        p.data.dragging = true;
        // A drag taken by another element than the pressed one ends the press: that element
        // gets its up now and no click later.
        SceneObject* press = p.press.Get();
        if (press != nullptr && press != drag) {
            Refresh(p);
            ExecuteEvents::Execute<IPointerUpHandler>(
                press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.data.eligibleForClick = false;
            p.press.Reset();
            p.rawPress.Reset();
        }
    }
    // Reached in the same move that began the drag, so the first OnDrag directly follows
    // OnBeginDrag.
    if (p.data.IsPointerMoving() || p.data.dragging) {
        Refresh(p);
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
    }
}

void StandaloneInputModule::Press(UiSystem& ui, Pointer& p) {
    RaycastResult hit;
    ui.Raycast(p.data.position, hit);
    p.data.pointerCurrentRaycast = hit;
    p.data.enterEventCamera = hit.eventCamera;
    // Hover comes first, so a finger that has just landed gives enter before down.
    UpdateHover(p, hit.gameObject.Get());
    p.data.delta = Vector2();
    p.data.pressPosition = p.data.position;
    p.data.pointerPressRaycast = hit;
    p.data.pressEventCamera = hit.eventCamera;
    p.data.eligibleForClick = true;
    p.data.dragging = false;
    p.data.useDragThreshold = true;
    p.down = true;
    SceneObject* target = hit.gameObject.Get();
    Refresh(p);
    SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    // An element that handles clicks but not downs still has to become the pressed one, or Release
    // would have nothing to compare and no click would come.
    if (pressed == nullptr)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    const float now = RealTime();
    if (pressed != nullptr && pressed == p.press.Get() &&
        now - p.data.clickTime < DOUBLE_CLICK_SECONDS)
        ++p.data.clickCount;
    else
        p.data.clickCount = 1;
    p.data.clickTime = now;
    p.press.Reset(pressed);
    p.rawPress.Reset(target);
    // Looked up separately from the pressed object, so the two can differ: a button inside a
    // draggable list takes the press while the list takes the drag. Move settles which one wins
    // once the threshold is passed.
    p.drag.Reset(ExecuteEvents::GetEventHandler<IDragHandler>(target));
    if (SceneObject* drag = p.drag.Get()) {
        Refresh(p);
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
    }
    Refresh(p);
}

// Ends a press in a fixed order: up, then click, then end drag. A click needs allowClick, a
// UiSystem to raycast with, and a press that no drag has taken over.
void StandaloneInputModule::Release(UiSystem* ui, Pointer& p, bool allowClick) {
    Refresh(p);
    SceneObject* press = p.press.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    if (allowClick && ui != nullptr && press != nullptr && p.data.eligibleForClick) {
        RaycastResult hit;
        ui->Raycast(p.data.position, hit);
        // The click goes out only if the object handling clicks under the pointer now is the one
        // that was pressed; sliding off a button before letting go gives up without click.
        SceneObject* under =
            ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject.Get());
        if (under == press) {
            Refresh(p);
            ExecuteEvents::Execute<IPointerClickHandler>(
                press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
        }
    }
    // A press that never passed the threshold has no begin drag, so it gets no end drag either.
    if (SceneObject* drag = p.drag.Get(); drag != nullptr && p.data.dragging) {
        Refresh(p);
        ExecuteEvents::Execute<IEndDragHandler>(drag,
                                                [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
    p.data.eligibleForClick = false;
    p.data.dragging = false;
    p.press.Reset();
    p.rawPress.Reset();
    p.drag.Reset();
    p.down = false;
    Refresh(p);
}

void StandaloneInputModule::Process(UiSystem& ui, std::span<const InputEvent> events,
                                    float pointerScale, int dragThreshold) {
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::MousePosition: {
                mousePosition_ = {e.x * pointerScale, e.y * pointerScale};
                mouseKnown_ = true;
                Get(-1, false);  // the mouse hovers even with no button down
                // Each button has its own slot, with its own hover and drag, so one mouse movement
                // is given to all live mouse slots.
                for (Pointer& p : pointers_) {
                    if (p.live && !p.isTouch)
                        Move(ui, p, mousePosition_, dragThreshold);
                }
                break;
            }
            case InputEvent::Type::Key: {
                const int id = MousePointerId(e.key);
                if (id == 0)
                    break;
                Pointer& p = Get(id, false);
                // A button used for the first time has a new slot at position zero; without this
                // its press would raycast there.
                p.data.position = mousePosition_;
                // The down flag filters repeats: a second down without an up, or an up without a
                // down, does nothing.
                if (e.down && !p.down)
                    Press(ui, p);
                else if (!e.down && p.down)
                    Release(&ui, p, true);
                break;
            }
            case InputEvent::Type::Touch: {
                const Vector2 pos{e.x * pointerScale, e.y * pointerScale};
                if (e.phase == TouchPhase::Began) {
                    Pointer& p = Get(e.id, true);
                    if (p.down)
                        Release(&ui, p, false);  // a lost end: the finger landed again
                    p.data.position = pos;
                    Press(ui, p);
                    break;
                }
                Pointer* found = nullptr;
                for (Pointer& p : pointers_) {
                    if (p.live && p.isTouch && p.data.pointerId == e.id)
                        found = &p;
                }
                if (!found)
                    break;  // a finger that landed before the event system existed
                Pointer& p = *found;
                // An end event can carry a new position. Moving first delivers the last stretch of
                // the drag and makes the release raycast at the right place.
                if (pos.x != p.data.position.x || pos.y != p.data.position.y)
                    Move(ui, p, pos, dragThreshold);
                if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
                    // A cancelled touch still gives up and end drag, but no click.
                    Release(&ui, p, e.phase == TouchPhase::Ended);
                    // A lifted finger hovers over nothing, so its whole enter chain gets exit
                    // before the slot is freed.
                    UpdateHover(p, nullptr);
                    p.live = false;
                    p.enter.Reset();
                }
                break;
            }
            default:
                break;
        }
    }
}

void StandaloneInputModule::ReleaseAll(UiSystem* ui) {
    for (Pointer& p : pointers_) {
        if (!p.live)
            continue;
        // Up and end drag go out before the exits, as in a normal touch end. The slot stays in the
        // list, marked free for Get.
        if (p.down)
            Release(ui, p, false);
        UpdateHover(p, nullptr);
        p.live = false;
    }
}

void StandaloneInputModule::OnDisable() {
    if (IsDestroyRequested() || GetSceneObject().IsDestroyRequested()) {
        // Torn down with its scene: the elements go too, nobody is left to tell.
        for (Pointer& p : pointers_)
            p = Pointer();
        return;
    }
    // Only the module is going away here, so the elements are told. The null UiSystem rules out
    // the raycast a click would need.
    ReleaseAll(nullptr);
}

void StandaloneInputModule::Describe(TypeBuilder<StandaloneInputModule>& type) {
    // None of these settings affects the pointer handling above.
    type.Setting("horizontalAxis", &StandaloneInputModule::horizontalAxis_);
    type.Setting("verticalAxis", &StandaloneInputModule::verticalAxis_);
    type.Setting("submitButton", &StandaloneInputModule::submitButton_);
    type.Setting("cancelButton", &StandaloneInputModule::cancelButton_);
    type.Setting("forceModuleActive", &StandaloneInputModule::forceModuleActive_);
    type.Setting("inputActionsPerSecond", &StandaloneInputModule::inputActionsPerSecond_)
        .Range(0, 1000);
    type.Setting("repeatDelay", &StandaloneInputModule::repeatDelay_).Unit("s").Range(0, 60);
}

}  // namespace engine::ui
