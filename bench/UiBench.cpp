// The retained UI per frame: 200 elements (100 buttons with labels) on an overlay canvas and 10
// fingers dragging over them. Measured: layout + raycast + dispatch (the UI system's BeginFrame),
// the draw list (Render, with the null backend), draw calls per frame, and heap allocations per
// steady frame (must be 0). The whole-frame figure also holds the render system's gathering of
// the world (its type searches over every component), which is not UI work; the two part
// benchmarks measure the UI alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr int FINGERS = 10;

// Ten fingers that land on the first frame and then circle, each over its own button.
class CirclingFingers final : public InputSource {
public:
    void Poll(std::vector<InputEvent>& events) override {
        for (int f = 0; f < FINGERS; ++f) {
            const float a = static_cast<float>(frame_) * 0.2f + static_cast<float>(f);
            const float x = 64.0f + 128.0f * static_cast<float>(f) + 20.0f * std::cos(a);
            const float y = 100.0f + 20.0f * std::sin(a);
            InputEvent e;
            e.type = InputEvent::Type::Touch;
            e.id = f;
            e.phase = frame_ == 0 ? TouchPhase::Began : TouchPhase::Moved;
            e.x = x;
            e.y = y;
            events.push_back(e);
        }
        ++frame_;
    }

private:
    long frame_ = 0;
};

struct UiScene {
    World world;
    ui::UiSystem* ui = nullptr;
    RenderSystem* render = nullptr;

    UiScene() {
        Screen::SetSize(1280, 720);
        auto& input = world.AddSystem<InputSystem>();
        input.AddSource<CirclingFingers>();
        ui = &world.AddSystem<ui::UiSystem>();
        render = &world.AddSystem<RenderSystem>(std::make_unique<NullRenderBackend>());
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        auto& scaler = canvas.AddComponent<ui::CanvasScaler>();
        scaler.SetUiScaleMode(ui::UiScaleMode::ScaleWithScreenSize);
        scaler.SetMatchWidthOrHeight(0.5f);
        canvas.AddComponent<ui::GraphicRaycaster>();
        SceneObject& es = SceneObject::Create("EventSystem");
        es.AddComponent<ui::EventSystem>();
        es.AddComponent<ui::StandaloneInputModule>();
        // 10 columns x 10 rows of 80 x 40 buttons (canvas units), each with a label.
        for (int i = 0; i < 100; ++i) {
            SceneObject& b = SceneObject::Create("Button");
            b.GetTransform().SetParent(&canvas.GetTransform(), false);
            auto& r = b.AddComponent<ui::RectTransform>();
            r.SetAnchorMin({0, 0});
            r.SetAnchorMax({0, 0});
            r.SetAnchoredPosition({46.0f + 92.0f * static_cast<float>(i % 10),
                                   60.0f + 50.0f * static_cast<float>(i / 10)});
            r.SetSizeDelta({80, 40});
            auto& image = b.AddComponent<ui::Image>();
            auto& button = b.AddComponent<ui::Button>();
            button.SetTargetGraphic(&image);
            SceneObject& t = SceneObject::Create("Text");
            t.GetTransform().SetParent(&b.GetTransform(), false);
            auto& tr = t.AddComponent<ui::RectTransform>();
            tr.SetAnchorMin({0, 0});
            tr.SetAnchorMax({1, 1});
            tr.SetSizeDelta({0, 0});
            auto& text = t.AddComponent<ui::Text>();
            text.SetText("Кнопка " + std::to_string(i));
            text.SetAlignment(TextAnchor::MiddleCenter);
        }
        world.WarmUp();
        for (int i = 0; i < 30; ++i)  // warm-up: fonts baked, lists grown
            world.Step(1.0f / 60.0f);
    }
};

// Layout, raycasts and dispatch of 10 moving fingers, then tints and the draw list: the UI's
// whole share of a frame (the rest of the frame is empty).
void BM_UiFrame200Elements10Pointers(benchmark::State& state) {
    UiScene scene;
    tarnwick::bench::SteadyAllocations allocations;
    for (auto _ : state) {
        allocations.Begin();
        scene.world.Step(1.0f / 60.0f);
        allocations.End();
    }
    allocations.Report(state, "BM_UiFrame200Elements10Pointers");
    state.counters["draw_calls"] = scene.render->Backend().LastStats().uiBatches;
    state.counters["quads"] = scene.ui->LastStats().quads;
    state.counters["graphics"] = scene.ui->LastStats().graphics;
}
BENCHMARK(BM_UiFrame200Elements10Pointers)->Unit(benchmark::kMicrosecond);

// Layout + raycast + dispatch alone (the BeginFrame part), without drawing.
void BM_UiLayoutAndDispatch(benchmark::State& state) {
    UiScene scene;
    InputSystem* input = scene.world.GetSystem<InputSystem>();
    for (auto _ : state) {
        input->BeginFrame();
        scene.ui->BeginFrame();
    }
}
BENCHMARK(BM_UiLayoutAndDispatch)->Unit(benchmark::kMicrosecond);

// The draw list alone.
void BM_UiDrawList(benchmark::State& state) {
    UiScene scene;
    RenderFrame frame;
    for (auto _ : state) {
        frame.uiVertices.clear();
        frame.uiBatches.clear();
        scene.ui->BuildDrawList(frame);
        benchmark::DoNotOptimize(frame.uiVertices.data());
    }
    state.counters["draw_calls"] = static_cast<double>(frame.uiBatches.size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
