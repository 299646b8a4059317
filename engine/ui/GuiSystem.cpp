/*
 * Runs an immediate-mode GUI pass on Dear ImGui. BeginGUI opens the ImGui frame and clears the
 * recorded commands; until EndGUI, Add appends commands and copies their text into one shared
 * buffer. EndGUI orders the commands by depth, replays them into ImGui's background draw list,
 * runs the tool windows and renders. Since game controls go to the background list, ImGui windows
 * cover them, and the button queries answer false while ImGui wants the mouse. The ImGui context
 * lives exactly as long as the GuiSystem object.
 */
#include "engine/ui/GuiSystem.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/DebugLog.h"
#include "engine/core/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// The system whose pass is running. BeginGUI sets it, and EndGUI and the destructor clear it, so
// it is null between passes.
GuiSystem* active = nullptr;

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)));
}

// An environment variable that is set but empty counts as unset.
const char* FontPath() {
    const char* env = std::getenv("TARNWICK_FONT");
    return env && *env ? env : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
}  // namespace

GuiSystem::GuiSystem(void* sdlWindow, void* glContext, RenderBackend* backend, float dpiScale)
    : window_(sdlWindow), backend_(backend), dpiScale_(dpiScale > 0.0f ? dpiScale : 1.0f) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the binary
    // Latin and Cyrillic (the game's texts are Russian) with the punctuation they use: dashes,
    // quotes, ellipsis, the rouble and numero signs. ImGui keeps the pointer: static storage.
    static const ImWchar GLYPH_RANGES[] = {0x0020, 0x00FF, 0x0400, 0x052F, 0x2010, 0x203A, 0x20AC,
                                           0x20AC, 0x20BD, 0x20BD, 0x2116, 0x2116, 0};
    // The atlas is built at 16 points times the DPI scale, 24 pixels at a scale of 1.5. EndGUI
    // multiplies font sizes by the same scale, so default text is drawn at the size the atlas was
    // built for.
    if (!io.Fonts->AddFontFromFileTTF(FontPath(), 16.0f * dpiScale_, nullptr, GLYPH_RANGES)) {
        DebugLog::Warning(std::string(FontPath()) +
                          ": GUI font not found; Cyrillic text will show as '?'");
        io.Fonts->AddFontDefault();
    }
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(dpiScale_);
    if (window_ && glContext) {
        platform_ = ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window_), glContext) &&
                    ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!platform_)
            DebugLog::Error("GUI: the ImGui SDL/OpenGL backends failed to start");
    }
    if (!platform_) {
        // Headless: build the font atlas so that frames can run; nothing is ever drawn.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels is what builds the atlas, which ImGui needs before NewFrame; the
        // pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.Fonts->SetTexID(nullptr);
    }
    // Clearing a vector keeps its capacity, so a frame that fits in these sizes records its
    // commands without allocating.
    commands_.reserve(256);
    order_.reserve(256);
    text_.reserve(16384);
}

GuiSystem::~GuiSystem() {
    if (active == this)
        active = nullptr;
    // The backends keep their state in the ImGui context, so they must shut down before it is
    // destroyed.
    if (platform_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

GuiSystem* GuiSystem::Active() {
    return active;
}

// The event reaches ImGui whatever the answer is. ImGui works out the capture flags in NewFrame,
// so the result reflects the latest frame begun, not this event. Event types not listed are never
// claimed.
bool GuiSystem::ProcessEvent(const void* sdlEvent) {
    if (!platform_)
        return false;
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(sdlEvent));
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

bool GuiSystem::WantsMouse() const {
    return ImGui::GetIO().WantCaptureMouse;
}

bool GuiSystem::WantsKeyboard() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}

void GuiSystem::BeginGUI() {
    ImGuiIO& io = ImGui::GetIO();
    if (platform_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        // With no backend to fill them in, the display size and time step are set by hand. ImGui
        // requires a positive step, so a zero delta becomes 1/60 s.
        io.DisplaySize =
            ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        const float dt = Time::UnscaledDeltaTime();
        io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    }
    ImGui::NewFrame();
    commands_.clear();
    text_.clear();
    depth = 0;
    color = Color::white;
    fontSize = 16.0f;
    inPass_ = true;
    active = this;
}

// The text is copied, so the caller's string need only live through the call. Commands keep
// offsets instead of pointers because text_ may reallocate as it grows: after "Play" in an empty
// buffer, "Quit" gets the range 4 to 8.
void GuiSystem::Add(Command command, std::string_view text) {
    if (!inPass_)
        return;
    command.textBegin = static_cast<std::uint32_t>(text_.size());
    text_.insert(text_.end(), text.begin(), text.end());
    command.textEnd = static_cast<std::uint32_t>(text_.size());
    commands_.push_back(command);
}

namespace {
// GUI pixels (top-left origin) and ImGui pixels are the same space when the window's drawable
// size equals its logical size; on high-DPI displays ImGui works in logical points.
ImVec2 ToIm(float x, float y) {
    const ImGuiIO& io = ImGui::GetIO();
    // A missing scale counts as 1, which also avoids dividing by zero. At a scale of 2, GUI x 200
    // becomes ImGui x 100.
    const float sx = io.DisplayFramebufferScale.x > 0.0f ? io.DisplayFramebufferScale.x : 1.0f;
    const float sy = io.DisplayFramebufferScale.y > 0.0f ? io.DisplayFramebufferScale.y : 1.0f;
    return ImVec2(x / sx, y / sy);
}
// The inverse of ToIm, for mouse positions that ImGui reports in its own units.
ImVec2 FromIm(const ImVec2& p) {
    const ImGuiIO& io = ImGui::GetIO();
    const float sx = io.DisplayFramebufferScale.x > 0.0f ? io.DisplayFramebufferScale.x : 1.0f;
    const float sy = io.DisplayFramebufferScale.y > 0.0f ? io.DisplayFramebufferScale.y : 1.0f;
    return ImVec2(p.x * sx, p.y * sy);
}
bool Inside(const Rect& r, const ImVec2& p) {
    return r.Contains(Vector2(p.x, p.y));
}
}  // namespace

bool GuiSystem::MouseOver(const Rect& r) const {
    const ImGuiIO& io = ImGui::GetIO();
    return !io.WantCaptureMouse && Inside(r, FromIm(io.MousePos));
}

// Tests where the press began, not where the pointer is now, so it stays true while a held button
// is dragged off the rectangle.
bool GuiSystem::PressedIn(const Rect& r) const {
    const ImGuiIO& io = ImGui::GetIO();
    return io.MouseDown[0] && !io.WantCaptureMouse && Inside(r, FromIm(io.MouseClickedPos[0]));
}

// On the release frame MouseClickedPos still holds the place of the last press. Testing both
// points rejects a drag that starts or ends outside.
bool GuiSystem::ClickedIn(const Rect& r) const {
    const ImGuiIO& io = ImGui::GetIO();
    return io.MouseReleased[0] && !io.WantCaptureMouse && Inside(r, FromIm(io.MousePos)) &&
           Inside(r, FromIm(io.MouseClickedPos[0]));
}

void GuiSystem::EndGUI() {
    // Cleared before the tool windows run, so an Add made by one of them is ignored.
    inPass_ = false;
    active = nullptr;
    // Higher depth first, so that lower depth ends up on top; ties keep call order.
    order_.clear();
    for (std::uint32_t i = 0; i < commands_.size(); ++i)
        order_.push_back(i);
    // Insertion sort keeps equal depths in call order without the buffer std::stable_sort
    // would allocate every frame.
    for (std::size_t i = 1; i < order_.size(); ++i) {
        // The strict comparison stops at an equal depth, so ties never swap. Commands 0 to 3 with
        // depths 0, 5, 0, 5 end up in the order 1, 3, 0, 2.
        const std::uint32_t item = order_[i];
        std::size_t j = i;
        for (; j > 0 && commands_[item].depth > commands_[order_[j - 1]].depth; --j)
            order_[j] = order_[j - 1];
        order_[j] = item;
    }
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImFont* font = ImGui::GetFont();
    for (std::uint32_t i : order_) {
        const Command& c = commands_[i];
        const ImVec2 lo = ToIm(c.rect.x, c.rect.y);
        const ImVec2 hi = ToIm(c.rect.x + c.rect.width, c.rect.y + c.rect.height);
        const char* tb = text_.data() + c.textBegin;
        const char* te = text_.data() + c.textEnd;
        const float size = c.fontSize * dpiScale_;
        switch (c.kind) {
            case Command::Texture:
                dl->AddImage(reinterpret_cast<ImTextureID>(c.texture), lo, hi,
                             ImVec2(c.uv[0], c.uv[1]), ImVec2(c.uv[2], c.uv[3]),
                             ToImColor(c.color));
                break;
            case Command::Box:
            case Command::Button: {
                // Held wins over hovered. The tint multiplies the background as well as the text.
                Color bg = c.kind == Command::Box ? Color(0.1f, 0.1f, 0.1f, 0.7f)
                                                  : (c.held      ? Color(0.35f, 0.35f, 0.4f, 0.9f)
                                                     : c.hovered ? Color(0.28f, 0.28f, 0.32f, 0.9f)
                                                                 : Color(0.2f, 0.2f, 0.24f, 0.9f));
                dl->AddRectFilled(lo, hi, ToImColor(bg * c.color), 4.0f * dpiScale_);
                if (tb != te) {
                    const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0.0f, tb, te);
                    // Text is centred across; a box starts it just under its top edge, a button
                    // centres it vertically too. For a button from y 100 to 130 and text 16 high,
                    // it starts at 107.
                    const ImVec2 at((lo.x + hi.x - ts.x) * 0.5f, c.kind == Command::Box
                                                                     ? lo.y + 2.0f
                                                                     : (lo.y + hi.y - ts.y) * 0.5f);
                    dl->AddText(font, size, at, ToImColor(c.color), tb, te);
                }
                break;
            }
            case Command::Label:
                // Text wraps at the rectangle's width, and the clip cuts off lines that run past
                // the bottom.
                dl->PushClipRect(lo, hi, true);
                dl->AddText(font, size, lo, ToImColor(c.color), tb, te, hi.x - lo.x);
                dl->PopClipRect();
                break;
        }
    }
    // Render ends the ImGui frame, so the tool windows have to add their widgets before it.
    for (const auto& tool : toolWindows)
        tool();
    ImGui::Render();
    if (platform_)
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
