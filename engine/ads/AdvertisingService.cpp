/*
 * Runs test adverts as a state machine: Initialize starts a load, OnFrame counts it down to Ready,
 * Show puts an advert on screen, and End takes it off and loads the next. One timer serves both
 * phases, counting down while loading and up while showing. Whatever there is to report goes into
 * a queue that OnFrame drains to the listeners, so a caller is not called back from inside its own
 * call. OnGUI draws the overlay from the same state and timer, and its buttons go through
 * PressSkip and PressClose.
 */
#include "engine/ads/AdvertisingService.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/DebugLog.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

namespace engine {

namespace {

// The service of the world that made it last; reads null once that object is destroyed, so a
// later world (a test, a restart) makes its own.
Ref<AdvertisingService>& CurrentRef() {
    static Ref<AdvertisingService> current;
    return current;
}

}  // namespace

// Tries the remembered service first, then searches the world, so that one already there is
// adopted rather than doubled; creating is the last resort. Returns null when there is no world,
// even with `create` set.
AdvertisingService* AdvertisingService::Current(bool create) {
    Ref<AdvertisingService>& current = CurrentRef();
    if (AdvertisingService* service = current.Get())
        return service;
    if (!World::HasCurrent())
        return nullptr;
    if (AdvertisingService* found = World::Current().FindObjectOfType<AdvertisingService>(true)) {
        current.Reset(found);
        return found;
    }
    if (!create)
        return nullptr;
    SceneObject& object = SceneObject::Create(OBJECT_NAME);
    // Listeners and load progress live in the component, so losing the object on a scene change
    // would drop them.
    object.KeepAcrossLoads();
    AdvertisingService& service = object.AddComponent<AdvertisingService>();
    current.Reset(&service);
    return &service;
}

// Listeners are told apart by address. One added while a report is going out first hears the
// report after it, because Deliver walks a copy of the list.
void AdvertisingService::AddListener(IAdvertisingListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void AdvertisingService::RemoveListener(IAdvertisingListener& listener) {
    // Deliver does not iterate this list, so erasing here is possible in mid-delivery. In the copy
    // the entry is nulled instead, which keeps the loop's index in place.
    std::erase(listeners_, &listener);
    // A report being delivered right now must not reach it either.
    std::replace(dispatch_.begin(), dispatch_.end(), &listener,
                 static_cast<IAdvertisingListener*>(nullptr));
}

// Only the first call counts, even one that ends in Unavailable. IsInitialized therefore says that
// this was called, not that adverts can be shown.
void AdvertisingService::Initialize(std::string_view gameId, bool testMode) {
    if (state_ != State::Uninitialized)
        return;
    gameId_ = gameId;
    testMode_ = testMode;
    if (gameId.empty()) {
        state_ = State::Unavailable;
        queue_.push_back({ReportKind::Error, "advertising: no application id given", {}});
        return;
    }
    if (!testMode) {
        state_ = State::Unavailable;
        queue_.push_back({ReportKind::Error,
                          "advertising: this build has no advert network; only test mode shows "
                          "adverts",
                          {}});
        return;
    }
    StartLoading();
}

bool AdvertisingService::Serves(std::string_view placementId) const {
    return std::find(placements.begin(), placements.end(), placementId) != placements.end();
}

// Ready covers all placements together: showing one makes the others unready too, until the next
// load is done.
bool AdvertisingService::IsReady(std::string_view placementId) const {
    return state_ == State::Ready && Serves(placementId);
}

// A refused call leaves the state alone, so an advert already on screen carries on. It still
// queues a finish after the error, so a listener that waits for the finish is not left waiting.
void AdvertisingService::Show(std::string_view placementId) {
    if (!IsReady(placementId)) {
        std::string message = "advertising: placement \"";
        message += placementId;
        message += "\" is not ready";
        queue_.push_back({ReportKind::Error, std::move(message), {}});
        queue_.push_back({ReportKind::Finish, std::string(placementId), ShowResult::Failed});
        return;
    }
    state_ = State::Showing;
    showing_ = placementId;
    timer_ = 0.0f;
    queue_.push_back({ReportKind::Start, showing_, {}});
}

void AdvertisingService::StartLoading() {
    if (!available_) {
        state_ = State::Unavailable;
        return;
    }
    state_ = State::Loading;
    // A negative setting counts as zero; the advert is then ready at the next OnFrame.
    timer_ = std::max(0.0f, loadSeconds);
}

// The flag is stored in every state, but acts at once only in test mode while loading, ready or
// unavailable. Before Initialize, or with an advert on screen, it waits until StartLoading reads
// it. Switching on during a load or when ready does not restart the load.
void AdvertisingService::SetAvailable(bool available) {
    available_ = available;
    if (!testMode_ || state_ == State::Uninitialized || state_ == State::Showing)
        return;
    if (!available)
        state_ = State::Unavailable;
    else if (state_ == State::Unavailable)
        StartLoading();
}

// The first call leaves Showing, so a second one for the same advert queues nothing and a listener
// gets a single finish.
void AdvertisingService::End(ShowResult result) {
    if (state_ != State::Showing)
        return;
    // The report copies the placement id, so it has to be queued before the id is cleared.
    queue_.push_back({ReportKind::Finish, showing_, result});
    showing_.clear();
    StartLoading();
}

void AdvertisingService::Finish() {
    End(ShowResult::Finished);
}
void AdvertisingService::Skip() {
    End(ShowResult::Skipped);
}
void AdvertisingService::Fail() {
    End(ShowResult::Failed);
}

// The skip and close periods cannot overlap. With the default settings skipping works from 5 s up
// to just before 15 s, and closing from 15 s on. When skipAfterSeconds is not below advertSeconds,
// there is no skip period.
bool AdvertisingService::CanSkip() const {
    return state_ == State::Showing && timer_ >= skipAfterSeconds && timer_ < advertSeconds;
}

bool AdvertisingService::CanClose() const {
    return state_ == State::Showing && timer_ >= advertSeconds;
}

// The timer runs on past the advert's length until the player closes it, hence the floor at zero.
float AdvertisingService::SecondsLeft() const {
    return state_ == State::Showing ? std::max(0.0f, advertSeconds - timer_) : 0.0f;
}

// Checks the time first, unlike Skip, which ends a showing advert at any moment.
bool AdvertisingService::PressSkip() {
    if (!CanSkip())
        return false;
    Skip();
    return true;
}

bool AdvertisingService::PressClose() {
    if (!CanClose())
        return false;
    Finish();
    return true;
}

// Copies the listener list anew for each report, so callbacks may add and remove listeners. The
// report itself stays valid meanwhile: it sits in delivering_, while anything a callback raises
// goes to queue_.
void AdvertisingService::Deliver(const Report& report) {
    dispatch_.assign(listeners_.begin(), listeners_.end());
    for (std::size_t i = 0; i < dispatch_.size(); ++i) {
        IAdvertisingListener* listener = dispatch_[i];
        if (!listener)
            continue;  // removed by an earlier listener of this report
        switch (report.kind) {
            case ReportKind::Ready:
                listener->OnAdvertisingReady(report.text);
                break;
            case ReportKind::Error:
                listener->OnAdvertisingError(report.text);
                break;
            case ReportKind::Start:
                listener->OnAdvertisingStart(report.text);
                break;
            case ReportKind::Finish:
                listener->OnAdvertisingFinish(report.text, report.result);
                break;
        }
    }
    dispatch_.clear();
}

void AdvertisingService::OnFrame() {
    // Unscaled, so a game paused through its time scale does not hold up the advert.
    const float dt = Time::UnscaledDeltaTime();
    if (state_ == State::Loading) {
        timer_ -= dt;
        if (timer_ <= 0.0f) {
            state_ = State::Ready;
            // Queued before the swap below, so these go out in the same frame.
            for (const std::string& placement : placements)
                queue_.push_back({ReportKind::Ready, placement, {}});
        }
    } else if (state_ == State::Showing) {
        timer_ += dt;
    }
    // Reports raised by listeners while these are delivered wait for the next frame.
    delivering_.swap(queue_);
    for (const Report& report : delivering_) {
        if (report.kind == ReportKind::Error)
            DebugLog::Warning(report.text);
        Deliver(report);
    }
    // Has to be empty before the next swap, or these reports would return to queue_ and be
    // delivered again.
    delivering_.clear();
}

void AdvertisingService::OnGUI() {
    if (state_ != State::Showing)
        return;
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Drawn above every other control; the whole screen belongs to the advert.
    GUI::SetDepth(-10000);
    GUI::SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    // A panel is translucent; two of them hide the game behind all but completely.
    GUI::Box(Rect(0.0f, 0.0f, w, h));
    GUI::Box(Rect(0.0f, 0.0f, w, h));
    GUI::SetFontSize(40.0f);
    GUI::Label(Rect(w * 0.5f - 240.0f, h * 0.35f, 480.0f, 60.0f), "Тестовая реклама");
    GUI::SetFontSize(20.0f);
    char line[96];
    // Adding 0.999 before the cut to an integer rounds up: 4.2 s left shows 5, and exactly 4 s
    // shows 4.
    std::snprintf(line, sizeof line, "Реклама закончится через %d с",
                  static_cast<int>(SecondsLeft() + 0.999f));
    if (!CanClose())
        GUI::Label(Rect(w * 0.5f - 240.0f, h * 0.35f + 70.0f, 480.0f, 30.0f), line);
    const Rect corner(w - 200.0f, 20.0f, 180.0f, 44.0f);
    if (CanClose()) {
        if (GUI::Button(corner, "Закрыть"))
            PressClose();
    } else if (CanSkip()) {
        if (GUI::Button(corner, "Пропустить"))
            PressSkip();
    } else {
        std::snprintf(line, sizeof line, "Пропуск через %d с",
                      static_cast<int>(skipAfterSeconds - timer_ + 0.999f));
        GUI::Box(corner, line);
    }
    GUI::SetDepth(0);
}

// State entries are bound to const getters, so through them the state can be read but not set;
// changes go through the registered methods.
void AdvertisingService::Describe(TypeBuilder<AdvertisingService>& type) {
    type.Setting("loadSeconds", &AdvertisingService::loadSeconds).Unit("s").Range(0, 600);
    type.Setting("advertSeconds", &AdvertisingService::advertSeconds).Unit("s").Range(0, 600);
    type.Setting("skipAfterSeconds", &AdvertisingService::skipAfterSeconds).Unit("s").Range(0, 600);
    type.Setting("placements", &AdvertisingService::placements);
    type.State("initialized", &AdvertisingService::IsInitialized);
    type.State("showing", &AdvertisingService::IsShowing);
    type.State("ready", &AdvertisingService::HasAdvertReady);
    type.State("secondsLeft", &AdvertisingService::SecondsLeft).Unit("s");
    type.State("testMode", &AdvertisingService::TestMode);
    type.Method("SetAvailable", &AdvertisingService::SetAvailable);
    type.Method("Finish", &AdvertisingService::Finish);
    type.Method("Skip", &AdvertisingService::Skip);
    type.Method("Fail", &AdvertisingService::Fail);
    type.Method("PressSkip", &AdvertisingService::PressSkip);
    type.Method("PressClose", &AdvertisingService::PressClose);
}

}  // namespace engine
