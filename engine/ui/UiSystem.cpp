#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Ray.h"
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
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {

// Whether a graphic's front (the side its rectangle is seen from with x right
// and y up) faces away from the viewer looking along `viewForward`: mirrored by a negative
// scale, or turned past 90 degrees.
bool Reversed(const Matrix4x4& localToWorld, const Vector3& viewForward) {
    const Vector3 x = localToWorld.MultiplyVector({1, 0, 0});
    const Vector3 y = localToWorld.MultiplyVector({0, 1, 0});
    return Vector3::Dot(Vector3::Cross(x, y), viewForward) <= 0.0f;
}

}  // namespace

UiSystem::UiSystem() {
    kinds_.reserve(64);
    canvases_.reserve(8);
    graphics_.reserve(256);
    placements_.reserve(256);
    selectables_.reserve(64);
    rects_.reserve(256);
}

UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(registered_.begin(), registered_.end(), &canvas) == registered_.end())
        registered_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(registered_, &canvas);
}

UiSystem* UiSystem::Current() {
    return World::HasCurrent() ? World::Current().GetSystem<UiSystem>() : nullptr;
}

unsigned UiSystem::KindOf(Component& component) {
    const std::type_info* type = &typeid(component);
    for (const KindEntry& k : kinds_) {
        if (k.type == type)
            return k.kind;
    }
    unsigned kind = KIND_NONE;
    if (dynamic_cast<RectTransform*>(&component))
        kind |= KIND_RECT;
    if (dynamic_cast<Graphic*>(&component))
        kind |= KIND_GRAPHIC;
    if (dynamic_cast<Selectable*>(&component))
        kind |= KIND_SELECTABLE;
    if (dynamic_cast<VerticalLayoutGroup*>(&component))
        kind |= KIND_LAYOUT;
    kinds_.push_back({type, kind});  // once per component type (warm-up)
    return kind;
}

void UiSystem::Gather(Transform& node, const RectTransform* parentRect,
                      const Matrix4x4& parentToWorld, const Vector3& viewForward, int& depth) {
    SceneObject& object = node.GetSceneObject();
    if (!object.ActiveSelf() || object.IsDestroyRequested())
        return;
    RectTransform* rect = nullptr;
    const VerticalLayoutGroup* group = nullptr;
    const std::size_t firstGraphic = graphics_.size();
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (component->IsDestroyRequested())
            continue;
        const unsigned kind = KindOf(*component);
        if (kind & KIND_RECT) {
            rect = static_cast<RectTransform*>(component);
        } else if (kind & KIND_GRAPHIC) {
            auto* g = static_cast<Graphic*>(component);
            if (g->Enabled()) {
                g->SetDepth(depth++);
                g->SetLayoutRect(nullptr);  // set below, once the object's rectangle is known
                graphics_.push_back(g);
            }
        } else if (kind & KIND_SELECTABLE) {
            auto* s = static_cast<Selectable*>(component);
            if (s->Enabled())
                selectables_.push_back(s);
        } else if (kind & KIND_LAYOUT) {
            auto* l = static_cast<VerticalLayoutGroup*>(component);
            if (l->Enabled())
                group = l;
        }
    }
    if (rect) {
        if (group)
            group->FitOwnSize(*rect);
        rect->LayoutUnder(parentRect);
        rects_.push_back(rect);
        if (group)
            group->PlaceChildren(*rect);
    }
    // The canvas root's world pose was set directly; below it, each level adds its local pose.
    const Matrix4x4 toWorld =
        &node == gatherRoot_
            ? node.LocalToWorldMatrix()
            : parentToWorld *
                  Matrix4x4::TRS(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    for (std::size_t i = firstGraphic; i < graphics_.size(); ++i) {
        graphics_[i]->SetLayoutRect(rect);
        Placement p;
        p.rect = rect;
        p.localToWorld = toWorld;
        p.worldToLocal = toWorld.Inverse();
        p.reversed = Reversed(toWorld, viewForward);
        placements_.push_back(p);
    }
    for (Transform* child : node.Children())
        Gather(*child, rect, toWorld, viewForward, depth);
}

void UiSystem::Layout(Vector2 screenSize) {
    screenSize_ = screenSize;
    if (!canvasesScanned_ && World::HasCurrent()) {
        // Canvases enabled before this system existed; later ones register themselves.
        scratchCanvases_.clear();
        World::Current().FindObjectsOfType(scratchCanvases_, true);
        for (Canvas* c : scratchCanvases_)
            if (c->IsActiveAndEnabled())
                AddCanvas(*c);
        canvasesScanned_ = true;
    }
    scratchCanvases_.assign(registered_.begin(), registered_.end());
    canvases_.clear();
    graphics_.clear();
    placements_.clear();
    selectables_.clear();
    rects_.clear();
    for (std::size_t i = 0; i < scratchCanvases_.size(); ++i) {
        Canvas* canvas = scratchCanvases_[i];
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas())
            continue;
        if (CanvasScaler* scaler = canvas->GetSceneObject().GetComponent<CanvasScaler>();
            scaler && scaler->IsActiveAndEnabled())
            scaler->Apply(screenSize);
        canvas->PlaceForScreen(screenSize);
        CanvasEntry entry;
        entry.canvas = canvas;
        entry.order = static_cast<int>(i);
        canvases_.push_back(entry);
    }
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        const int sa = a.canvas->SortingOrder(), sb = b.canvas->SortingOrder();
        return sa != sb ? sa < sb : a.order < b.order;
    });
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        CanvasEntry& entry = canvases_[i];
        entry.firstGraphic = static_cast<int>(graphics_.size());
        int depth = 0;
        const Camera* camera = entry.canvas->EventCamera();
        const Vector3 viewForward = camera ? camera->GetTransform().Forward() : Vector3::forward;
        Transform& root = entry.canvas->GetTransform();
        gatherRoot_ = &root;
        entry.raycaster = entry.canvas->GetSceneObject().GetComponent<GraphicRaycaster>();
        Gather(root, nullptr, Matrix4x4::identity, viewForward, depth);
        entry.endGraphic = static_cast<int>(graphics_.size());
    }
    stats_.canvases = static_cast<int>(canvases_.size());
    stats_.graphics = static_cast<int>(graphics_.size());
}

bool UiSystem::Raycast(Vector2 screenPoint, RaycastResult& result) const {
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* canvas = it->canvas;
        if (!canvas->IsActiveAndEnabled())
            continue;
        const GraphicRaycaster* raycaster = it->raycaster;
        if (!raycaster || raycaster->IsDestroyRequested() || !raycaster->IsActiveAndEnabled())
            continue;
        Camera* camera = canvas->EventCamera();
        if (canvas->GetRenderMode() == RenderMode::WorldSpace && !camera)
            continue;
        // The pointer's ray in world space: straight into the screen for overlay canvases.
        Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
        Vector3 direction = Vector3::forward;
        if (camera) {
            if (!camera->PixelRect().Contains(screenPoint))
                continue;
            const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
            origin = ray.origin;
            direction = ray.direction;
        }
        for (int i = it->endGraphic - 1; i >= it->firstGraphic; --i) {
            Graphic* g = graphics_[static_cast<std::size_t>(i)];
            const Placement& place = placements_[static_cast<std::size_t>(i)];
            if (!g->RaycastTarget() || !g->IsActiveAndEnabled())
                continue;
            if (raycaster->IgnoreReversedGraphics() && place.reversed)
                continue;
            // The ray in the graphic's space, met with its plane z = 0.
            const Vector3 o = place.worldToLocal.MultiplyPoint3x4(origin);
            const Vector3 d = place.worldToLocal.MultiplyVector(direction);
            if (std::fabs(d.z) < 1e-9f)
                continue;
            const float t = -o.z / d.z;
            if (camera && t < 0.0f)
                continue;  // behind the camera
            const Vector2 local{o.x + d.x * t, o.y + d.y * t};
            const RectTransform* rect = place.rect;
            if (!rect)
                continue;
            const engine::Rect r = rect->GetRect();
            if (local.x < r.x || local.x > r.XMax() || local.y < r.y || local.y > r.YMax())
                continue;
            if (!g->IsRaycastLocationValid(local))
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
    result = RaycastResult();
    result.screenPosition = screenPoint;
    return false;
}

void UiSystem::BeginFrame() {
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
    const float dt = World::HasCurrent() ? World::Current().TimeData().unscaledDeltaTime : 0.0f;
    for (Selectable* s : selectables_)
        s->UpdateTint(dt);
    if (!hooked_) {
        if (RenderSystem* renderer = RenderSystem::Current()) {
            renderer->screenUiHook = [this](RenderFrame& frame) { BuildDrawList(frame); };
            hooked_ = true;
        }
    }
}

void UiSystem::BuildDrawList(RenderFrame& frame) {
    UiDrawList list(frame.uiVertices, frame.uiBatches);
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
            const Matrix4x4& m = placements_[static_cast<std::size_t>(i)].localToWorld;
            // Pixels per local unit: the length of the local y axis on screen (overlay), or the
            // canvas factor through a camera.
            const float pixels = camera ? ppu : m.MultiplyVector({0, 1, 0}).Magnitude();
            list.SetTransform(m, camera, pixels);
            g->Populate(list);
        }
    }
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
    stats_.quads = static_cast<int>((frame.uiVertices.size() - firstVertex) / 6);
    stats_.batches = static_cast<int>(frame.uiBatches.size() - firstBatch);
}

}  // namespace engine::ui
