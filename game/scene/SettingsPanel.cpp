/*
 * Builds the settings window in code and keeps the game's settings, the store and the captions in
 * step. OnStart loads the settings, builds the window once and fills in the captions. After that a
 * button press goes through Change or Toggle, which edit a copy, to Commit, which applies, stores
 * and shows it. Open and Close swap this window with the pause window, and `open` records which of
 * the two is meant to show.
 */
#include "game/scene/SettingsPanel.h"

#include <functional>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// Layout of the built window, in canvas units (the HUD's reference resolution is 800 x 600).
constexpr float WINDOW_WIDTH = 520.0f;
// Must hold all rows and the Back button: five rows put Back's top at -78 - 5 * 52 - 12 = -350 and
// its lower edge at -394. A sixth row would not fit in 400.
constexpr float WINDOW_HEIGHT = 400.0f;
constexpr float FIRST_ROW = -78.0f;  // from the window's top
// Row height 38 plus a gap of 14.
constexpr float ROW_STEP = 52.0f;
constexpr float ROW_HEIGHT = 38.0f;
// The pause window's buttons are this far apart; the new one takes the last one's place.
constexpr float PAUSE_BUTTON_STEP = 60.0f;

const Color WINDOW_COLOR(0.1f, 0.11f, 0.14f, 0.94f);
const Color BUTTON_COLOR(0.22f, 0.42f, 0.78f, 1.0f);
const Color STEP_COLOR(0.25f, 0.27f, 0.33f, 1.0f);
const Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);

// An element under `parent`, anchored at the parent's top (x: `anchorX` of its width), placed by
// its top centre.
SceneObject& Element(const char* name, SceneObject& parent, float anchorX, Vector2 position,
                     Vector2 size) {
    // Both anchors sit on the same point, so the size delta is the element's full size. The pivot
    // is the top centre, so x is measured to the middle of the element and a negative y goes down
    // from the parent's top. The layer is taken from the parent.
    SceneObject& o = SceneObject::Create(name);
    o.SetLayer(parent.Layer());
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rect = o.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchorMin({anchorX, 1.0f});
    rect.SetAnchorMax({anchorX, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return o;
}

engine::ui::Text& Label(SceneObject& parent, const char* name, const std::string& text,
                        int fontSize, engine::TextAnchor alignment) {
    // The anchors span the whole parent and the size delta is zero, so the text area matches the
    // parent's size and the alignment alone decides where the text sits in it.
    SceneObject& o = SceneObject::Create(name);
    o.SetLayer(parent.Layer());
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rect = o.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& label = o.AddComponent<engine::ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(WHITE);
    return label;
}

// Returns the caption rather than the button, so that a switch row can keep it and rewrite its
// text later.
engine::ui::Text& MakeButton(SceneObject& parent, const char* name, const char* text, float anchorX,
                             Vector2 position, Vector2 size, const Color& color,
                             std::function<void()> onClick) {
    SceneObject& o = Element(name, parent, anchorX, position, size);
    auto& image = o.AddComponent<engine::ui::Image>();
    image.SetColor(color);
    auto& button = o.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&image);
    button.OnClick().AddListener(std::move(onClick));
    return Label(o, "Text", text, 20, engine::TextAnchor::MiddleCenter);
}

// Captions of the switch rows, in Russian like the rest of the window: yes and no.
const char* YesNo(bool on) {
    return on ? "Да" : "Нет";
}

}  // namespace

// The window is built before Refresh because its value captions start out empty. With no pause
// window nothing is built, and Refresh then finds no captions to write. The `!window` test keeps a
// second start from adding another set of buttons.
void SettingsPanel::OnStart() {
    settings = PlayerSettings::Load(engine::KeyValueStore::Instance());
    if (SceneObject* pause = pauseWindow.Get(); pause && !window)
        Build(*pause);
    Refresh();
}

// If the panel is disabled while the settings window shows, the pause window is made active again,
// so the swap is not left half done.
void SettingsPanel::OnDisable() {
    Close();
}

void SettingsPanel::Build(SceneObject& pause) {
    // Room for one more button in the pause window: "Quit" moves down, "Настройки" takes its
    // place (a window with a layout group stacks the new button last and fits itself).
    auto* pauseRect = pause.GetComponent<engine::ui::RectTransform>();
    // Used when the pause window has no child "Quit" with a RectTransform.
    Vector2 settingsAt{0.0f, -200.0f};
    if (pauseRect) {
        // Grown downwards: the buttons above keep their places on the screen.
        const Vector2 size = pauseRect->SizeDelta();
        const Vector2 at = pauseRect->AnchoredPosition();
        const float pivotY = pauseRect->Pivot().y;
        pauseRect->SetSizeDelta({size.x, size.y + PAUSE_BUTTON_STEP});
        // The extra 60 units spread round the pivot, so the window shifts down by the part that
        // would go above it. With the pivot at 0.5 that is 30 units, with the pivot at the top 0;
        // either way the upper edge stays put.
        pauseRect->SetAnchoredPosition({at.x, at.y - (1.0f - pivotY) * PAUSE_BUTTON_STEP});
    }
    if (engine::Transform* quit = pause.GetTransform().Find("Quit")) {
        if (auto* quitRect = quit->GetSceneObject().GetComponent<engine::ui::RectTransform>()) {
            // Quit's old position has to be read before Quit is moved, as the new button goes
            // there.
            settingsAt = quitRect->AnchoredPosition();
            quitRect->SetAnchoredPosition({settingsAt.x, settingsAt.y - PAUSE_BUTTON_STEP});
        }
    }
    // This handler and those below capture `this`, so the buttons rely on the panel outliving
    // them.
    MakeButton(pause, "Settings", "Настройки", 0.5f, settingsAt, {240.0f, 46.0f}, BUTTON_COLOR,
               [this] { Open(); });

    // The settings window: a sibling of the pause window, in its place, hidden until opened.
    engine::Transform* parent = pause.GetTransform().GetParent();
    SceneObject* panel = parent ? &parent->GetSceneObject() : &pause;
    SceneObject& w = SceneObject::Create("SettingsWindow");
    w.SetLayer(pause.Layer());
    w.GetTransform().SetParent(&panel->GetTransform(), false);
    auto& rect = w.AddComponent<engine::ui::RectTransform>();
    rect.SetSizeDelta({WINDOW_WIDTH, WINDOW_HEIGHT});
    w.AddComponent<engine::ui::Image>().SetColor(WINDOW_COLOR);
    // From here on OnStart's guard sees a window, and Open and Close have something to show and
    // hide.
    window.Reset(&w);

    SceneObject& title = Element("Title", w, 0.5f, {0.0f, -14.0f}, {WINDOW_WIDTH, 50.0f});
    Label(title, "Text", "Настройки", 32, engine::TextAnchor::MiddleCenter)
        .SetFontStyle(engine::ui::FontStyle::Bold);

    // One line of the window. An empty `down` marks a switch, and `value` points at the member ref
    // that will hold the caption Refresh rewrites.
    struct Row {
        const char* name;
        const char* label;
        std::function<void()> down, up;  // a stepped value; only `up` for a switch
        engine::Ref<engine::Component>* value;
    };
    const Row rows[] = {
        {"Volume", "Громкость", [this] { VolumeDown(); }, [this] { VolumeUp(); }, &volumeText},
        {"Sensitivity", "Чувствительность мыши", [this] { SensitivityDown(); },
         [this] { SensitivityUp(); }, &sensitivityText},
        {"InvertY", "Инвертировать ось Y", nullptr, [this] { ToggleInvertY(); }, &invertText},
        {"Fullscreen", "Полный экран", nullptr, [this] { ToggleFullscreen(); }, &fullscreenText},
        {"Vsync", "Вертикальная синхронизация", nullptr, [this] { ToggleVsync(); }, &vsyncText},
    };
    // Rows start at -78, -130, -182, -234 and -286; y leaves the loop at -338, from which the Back
    // button is placed.
    float y = FIRST_ROW;
    for (const Row& row : rows) {
        SceneObject& line =
            Element(row.name, w, 0.5f, {0.0f, y}, {WINDOW_WIDTH - 30.0f, ROW_HEIGHT});
        // Centred at 130 and 260 wide, the caption covers 0 to 260 of the 490-unit line, clear of
        // the controls on the right.
        SceneObject& caption = Element("Label", line, 0.0f, {130.0f, 0.0f}, {260.0f, ROW_HEIGHT});
        Label(caption, "Text", row.label, 18, engine::TextAnchor::MiddleLeft);
        // The controls are placed round 0.72 * 490 = 352.8. "-" covers about 287 to 323, the value
        // 328 to 408 and "+" 413 to 449, which leaves gaps of 5. Changing one width or offset
        // means checking its neighbours.
        if (row.down) {
            MakeButton(line, "Down", "-", 0.72f, {-48.0f, 0.0f}, {36.0f, ROW_HEIGHT}, STEP_COLOR,
                       row.down);
            SceneObject& value = Element("Value", line, 0.72f, {15.0f, 0.0f}, {80.0f, ROW_HEIGHT});
            row.value->Reset(&Label(value, "Text", "", 18, engine::TextAnchor::MiddleCenter));
            MakeButton(line, "Up", "+", 0.72f, {78.0f, 0.0f}, {36.0f, ROW_HEIGHT}, STEP_COLOR,
                       row.up);
        } else {
            // The button's own caption serves as the value, so the switch itself reads yes or no.
            row.value->Reset(&MakeButton(line, "Switch", "", 0.72f, {15.0f, 0.0f},
                                         {120.0f, ROW_HEIGHT}, STEP_COLOR, row.up));
        }
        y -= ROW_STEP;
    }
    MakeButton(w, "Back", "Назад", 0.5f, {0.0f, y - 12.0f}, {200.0f, 44.0f}, BUTTON_COLOR,
               [this] { Close(); });
    // Hidden last, once its contents exist; Open makes it active.
    w.SetActive(false);
}

// Does nothing if no window was built, so the pause window is not hidden with nothing to replace
// it.
void SettingsPanel::Open() {
    SceneObject* w = window.Get();
    if (!w)
        return;
    open = true;
    if (SceneObject* pause = pauseWindow.Get())
        pause->SetActive(false);
    w->SetActive(true);
    // Rewrites the captions from `settings` each time the window is shown.
    Refresh();
}

// The early return matters to OnDisable: without it, disabling a panel whose settings window is
// closed would make the pause window active. `open` is cleared before the windows change, so a
// nested call returns at once.
void SettingsPanel::Close() {
    if (!open)
        return;
    open = false;
    if (SceneObject* w = window.Get())
        w->SetActive(false);
    if (SceneObject* pause = pauseWindow.Get())
        pause->SetActive(true);
}

// Steps a copy, since Commit compares it with the current settings. Where clamping undoes the
// step, the two are equal and nothing is applied or saved.
void SettingsPanel::Change(int PlayerSettings::*field, int delta) {
    PlayerSettings next = settings;
    next.*field += delta;
    Commit(next.Clamped());
}

// A flipped bool has no range to keep, so the copy goes to Commit unclamped.
void SettingsPanel::Toggle(bool PlayerSettings::*field) {
    PlayerSettings next = settings;
    next.*field = !(next.*field);
    Commit(next);
}

// The single way a change made in the window reaches the game, the store and the captions.
void SettingsPanel::Commit(const PlayerSettings& next) {
    if (next == settings)
        return;
    // Apply is given both the new and the old settings, so `settings` may be overwritten only
    // after this call.
    next.Apply(engine::World::Current(), settings);
    settings = next;
    // A store that cannot be written has said so in the log; the change still holds for the run.
    settings.Save(engine::KeyValueStore::Instance());
    // Comes after the assignment because the captions are read from `settings`.
    Refresh();
}

void SettingsPanel::Refresh() {
    // The refs are typed as plain components, hence the cast. An empty ref gives null and is
    // skipped, which lets Refresh run before or without a built window.
    auto set = [](engine::Ref<engine::Component>& ref, const std::string& text) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(ref.Get()))
            label->SetText(text);
    };
    set(volumeText, std::to_string(settings.masterVolumePercent) + " %");
    set(sensitivityText, std::to_string(settings.mouseSensitivityPercent) + " %");
    set(invertText, YesNo(settings.invertY));
    set(fullscreenText, YesNo(settings.fullscreen));
    set(vsyncText, YesNo(settings.vsync));
}

// The one setting is the pause window; the built window and its captions are made at start and so
// are not described. The methods are the same ones the buttons call.
void SettingsPanel::Describe(engine::TypeBuilder<SettingsPanel>& type) {
    type.Setting("pauseWindow", &SettingsPanel::pauseWindow);
    type.State("open", &SettingsPanel::open);
    type.Method("Open", &SettingsPanel::Open);
    type.Method("Close", &SettingsPanel::Close);
    type.Method("VolumeUp", &SettingsPanel::VolumeUp);
    type.Method("VolumeDown", &SettingsPanel::VolumeDown);
    type.Method("SensitivityUp", &SettingsPanel::SensitivityUp);
    type.Method("SensitivityDown", &SettingsPanel::SensitivityDown);
    type.Method("ToggleInvertY", &SettingsPanel::ToggleInvertY);
    type.Method("ToggleFullscreen", &SettingsPanel::ToggleFullscreen);
    type.Method("ToggleVsync", &SettingsPanel::ToggleVsync);
}
