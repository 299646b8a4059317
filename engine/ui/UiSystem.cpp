/*
 * Runs the UI through a frame: Layout sorts the root canvases and gathers their elements into flat
 * lists, and Raycast, Render and BuildDrawList then work from those lists. Each canvas entry holds
 * an index range into the shared graphics list, so the lists are rebuilt together and the ranges
 * hold until the next Layout. BeginFrame lays out before it passes input on, and Render lays out
 * again before the renderer's hook calls BuildDrawList. Drawing walks the order forwards and
 * picking walks it backwards, so what is drawn last is hit first.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

namespace {

// Graphics whose front faces away from the viewer: mirrored by a negative scale, or turned past
// 90 degrees.
bool Reversed(const Graphic& g, const Camera* camera) {
    const Vector3 viewForward = camera ? camera->GetTransform().Forward() : Vector3::forward;
    const Matrix4x4 m = g.GetTransform().LocalToWorldMatrix();
    // The local z axis of the graphic in world space, with scale: a mirror flips it.
    const Vector3 x = m.MultiplyVector({1, 0, 0}), y = m.MultiplyVector({0, 1, 0});
    const Vector3 facing = Vector3::Cross(x, y);
    // With an x scale of -1 the axes (-1,0,0) and (0,1,0) cross to (0,0,-1), and against a forward
    // of (0,0,1) the dot product is -1: reversed. A graphic seen exactly edge-on gives 0 and
    // counts as reversed too.
    return Vector3::Dot(facing, viewForward) <= 0.0f;
}

}  // namespace

UiSystem::UiSystem() {
    canvases_.reserve(8);
    graphics_.reserve(256);
    selectables_.reserve(64);
    rects_.reserve(256);
}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Current() {
    return World::HasCurrent() ? World::Current().GetSystem<UiSystem>() : nullptr;
}

// Walks depth first, a parent before its children and siblings in order, which makes later
// siblings cover earlier ones. A canvas nested below the root gets no entry of its own: its
// graphics join the root's range.
void UiSystem::Gather(Transform& node, int canvasIndex, int& depth) {
    SceneObject& object = node.GetSceneObject();
    // Returning here drops the whole subtree, so children of an inactive object are neither laid
    // out nor drawn.
    if (!object.ActiveSelf() || object.IsDestroyRequested())
        return;
    RectTransform* rect = nullptr;
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (component->IsDestroyRequested())
            continue;
        if (auto* r = dynamic_cast<RectTransform*>(component)) {
            rect = r;
        } else if (auto* g = dynamic_cast<Graphic*>(component)) {
            if (g->Enabled()) {
                // Disabled graphics take no number, which keeps the depths within a canvas
                // consecutive from 0.
                g->SetDepth(depth++);
                graphics_.push_back(g);
            }
        } else if (auto* s = dynamic_cast<Selectable*>(component)) {
            if (s->Enabled())
                selectables_.push_back(s);
        }
    }
    (void)canvasIndex;
    if (rect) {
        // Laid out before the recursion below, so children find their parent's rectangle up to
        // date.
        rect->Layout();
        rects_.push_back(rect);
    }
    for (Transform* child : node.Children())
        Gather(*child, canvasIndex, depth);
}

void UiSystem::Layout(Vector2 screenSize) {
    screenSize_ = screenSize;
    scratchCanvases_.clear();
    if (World::HasCurrent())
        World::Current().FindObjectsOfType(scratchCanvases_);
    canvases_.clear();
    graphics_.clear();
    selectables_.clear();
    rects_.clear();
    for (std::size_t i = 0; i < scratchCanvases_.size(); ++i) {
        Canvas* canvas = scratchCanvases_[i];
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas())
            continue;
        // The scaler goes first, so that what it sets on the canvas is in place when
        // PlaceForScreen runs.
        if (CanvasScaler* scaler = canvas->GetSceneObject().GetComponent<CanvasScaler>();
            scaler && scaler->IsActiveAndEnabled())
            scaler->Apply(screenSize);
        canvas->PlaceForScreen(screenSize);
        CanvasEntry entry;
        entry.canvas = canvas;
        // The position in the search result breaks ties below, since std::sort may swap equal
        // elements. Sorting orders 5, 0, 0 at positions 0, 1, 2 end up as positions 1, 2, 0.
        entry.order = static_cast<int>(i);
        canvases_.push_back(entry);
    }
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        const int sa = a.canvas->SortingOrder(), sb = b.canvas->SortingOrder();
        return sa != sb ? sa < sb : a.order < b.order;
    });
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        CanvasEntry& entry = canvases_[i];
        // Ranges are half open and are filled after the sort, so graphics_ as a whole is in draw
        // order across canvases. An empty canvas has equal ends.
        entry.firstGraphic = static_cast<int>(graphics_.size());
        int depth = 0;
        Gather(entry.canvas->GetTransform(), static_cast<int>(i), depth);
        entry.endGraphic = static_cast<int>(graphics_.size());
    }
    stats_.canvases = static_cast<int>(canvases_.size());
    stats_.graphics = static_cast<int>(graphics_.size());
}

bool UiSystem::Raycast(Vector2 screenPoint, RaycastResult& result) const {
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* canvas = it->canvas;
        // Activity is asked again here and for each graphic, because event handlers and frame code
        // can switch things off after the layout.
        if (!canvas->IsActiveAndEnabled())
            continue;
        const GraphicRaycaster* raycaster =
            canvas->GetSceneObject().GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->IsActiveAndEnabled())
            continue;
        Camera* camera = canvas->EventCamera();
        if (canvas->GetRenderMode() == RenderMode::WorldSpace && !camera)
            continue;
        // A point outside the camera's part of the screen cannot hit what that camera shows.
        if (camera && !camera->PixelRect().Contains(screenPoint))
            continue;
        for (int i = it->endGraphic - 1; i >= it->firstGraphic; --i) {
            Graphic* g = graphics_[static_cast<std::size_t>(i)];
            if (!g->RaycastTarget() || !g->IsActiveAndEnabled())
                continue;
            if (raycaster->IgnoreReversedGraphics() && Reversed(*g, camera))
                continue;
            if (!g->Raycast(screenPoint, camera))
                continue;
            result.gameObject.Reset(&g->GetSceneObject());
            result.graphic = g;
            result.eventCamera = camera;
            result.sortingOrder = canvas->SortingOrder();
            result.depth = g->Depth();
            result.screenPosition = screenPoint;
            return true;
        }
    }
    // A miss clears what the caller's result held before but still reports where the pointer was.
    result = RaycastResult();
    result.screenPosition = screenPoint;
    return false;
}

void UiSystem::BeginFrame() {
    // Comes before the input module, so that pointer events are tested against this frame's
    // rectangles.
    Layout({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    EventSystem* es = EventSystem::Current();
    if (!es || !es->IsActiveAndEnabled())
        return;
    StandaloneInputModule* module = es->GetSceneObject().GetComponent<StandaloneInputModule>();
    if (!module || !module->IsActiveAndEnabled())
        return;
    const InputSystem* input = InputSystem::Current();
    if (!input)
        return;
    module->Process(*this, input->FrameEvents(), pointerScale_, es->PixelDragThreshold());
}

void UiSystem::Render() {
    // Laid out again: OnFrame code may have moved, shown or hidden elements since BeginFrame.
    Layout({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    // Unscaled time lets tints keep fading while the game's time scale is zero.
    const float dt = World::HasCurrent() ? World::Current().TimeData().unscaledDeltaTime : 0.0f;
    for (Selectable* s : selectables_)
        s->UpdateTint(dt);
    // Tried at each Render until a renderer exists, then left alone, so the hook is installed
    // once.
    if (!hooked_) {
        if (RenderSystem* renderer = RenderSystem::Current()) {
            renderer->screenUiHook = [this](RenderFrame& frame) { BuildDrawList(frame); };
            hooked_ = true;
        }
    }
}

void UiSystem::BuildDrawList(RenderFrame& frame) {
    UiDrawList list(frame.uiVertices, frame.uiBatches);
    // The frame's lists may hold entries already; the statistics count from these marks.
    const std::size_t firstVertex = frame.uiVertices.size();
    const std::size_t firstBatch = frame.uiBatches.size();
    for (const CanvasEntry& entry : canvases_) {
        Canvas* canvas = entry.canvas;
        Camera* camera = canvas->EventCamera();
        if (canvas->GetRenderMode() == RenderMode::WorldSpace && !camera)
            continue;  // nobody to see it through
        const float ppu =
            canvas->GetRenderMode() == RenderMode::WorldSpace ? 1.0f : canvas->ScaleFactor();
        for (int i = entry.firstGraphic; i < entry.endGraphic; ++i) {
            const Graphic* g = graphics_[static_cast<std::size_t>(i)];
            if (!g->IsActiveAndEnabled())
                continue;
            const Vector3 scale = g->GetTransform().LossyScale();
            // Without a camera the two factors multiply back to the graphic's full scale: a canvas
            // factor of 2 and a y scale of 3 give s = 1.5 and 2 * 1.5 = 3 pixels per unit. With a
            // camera s is left out. A zero canvas factor avoids the division here, and
            // SetTransform turns the resulting 0 into 1.
            const float s = canvas->ScaleFactor() > 0.0f ? scale.y / canvas->ScaleFactor() : 1.0f;
            list.SetTransform(g->GetTransform().LocalToWorldMatrix(), camera,
                              ppu * (camera ? 1.0f : s));
            g->Populate(list);
        }
    }
    // Added after every graphic, so the outlines lie on top.
    if (showOutlines) {
        for (const RectTransform* r : rects_) {
            if (!r->IsActiveAndEnabled())
                continue;
            const Canvas* canvas = r->GetSceneObject().GetComponentInParent<Canvas>();
            const Camera* camera = canvas ? canvas->EventCamera() : nullptr;
            Vector3 world[4];
            r->GetWorldCorners(world);
            Vector2 screen[4];
            for (int k = 0; k < 4; ++k)
                screen[k] = RectTransformUtility::WorldToScreenPoint(camera, world[k]);
            list.AddScreenOutline(screen, 1.5f, {1.0f, 0.85f, 0.1f, 0.9f});
        }
    }
    // Emit writes six vertices per quad. Outline edges are counted as well, up to four for each
    // rectangle.
    stats_.quads = static_cast<int>((frame.uiVertices.size() - firstVertex) / 6);
    stats_.batches = static_cast<int>(frame.uiBatches.size() - firstBatch);
}

}  // namespace engine::ui
