/*
 * Plays adverts through the static Advertisement calls and checks what listeners hear. Recorder
 * turns each callback into a line of text, so a test can compare a whole sequence at once. Time
 * passes only through Run, which steps the world in 1/60 s frames. Show and the calls that end an
 * advert are reported on the service's next frame, so the tests run one FRAME before they look.
 */
#include "engine/ads/AdvertisingService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/Advertisement.h"
#include "engine/core/DebugLog.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Recorder : IAdvertisingListener {
    std::vector<std::string> reports;
    // Runs in the middle of a delivery, which lets a test change the listener list while reports
    // are being handed out.
    std::function<void()> onFinish;
    void OnAdvertisingReady(std::string_view id) override {
        reports.push_back("ready " + std::string(id));
    }
    // The message is dropped: tests compare only that an error came and where in the sequence.
    void OnAdvertisingError(std::string_view) override { reports.push_back("error"); }
    void OnAdvertisingStart(std::string_view id) override {
        reports.push_back("start " + std::string(id));
    }
    void OnAdvertisingFinish(std::string_view id, ShowResult result) override {
        reports.push_back("finish " + std::string(id) + " " + ShowResultName(result));
        if (onFinish)
            onFinish();
    }
};

struct AdvertisingServiceTest : ::testing::Test {
    World world;
    Recorder recorder;
    LogCapture log;

    void Run(float seconds) { world.Run(seconds, FRAME); }
    // Dereferences without a check, so call it only after an Advertisement call has brought the
    // service up; AddListener alone is enough.
    AdvertisingService& Service() { return *AdvertisingService::Current(false); }
};

}  // namespace

TEST_F(AdvertisingServiceTest, TestModeIsReadyAfterItsLoadAndReportsEachStepOfAWatchedAdvert) {
    Advertisement::AddListener(recorder);
    Advertisement::Initialize("Google_ID", true);
    EXPECT_TRUE(Advertisement::IsInitialized());
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
    // Loading takes simulated time: the placement is not ready straight after Initialize but is
    // within 1.1 s.
    Run(1.1f);
    ASSERT_TRUE(Advertisement::IsReady("rewardedVideo"));
    EXPECT_FALSE(Advertisement::IsReady("banner")) << "only its placements are served";
    EXPECT_EQ(recorder.reports, (std::vector<std::string>{"ready rewardedVideo"}));

    Advertisement::Show("rewardedVideo");
    EXPECT_TRUE(recorder.reports.size() == 1) << "reports wait for the service's frame";
    Run(FRAME);
    EXPECT_TRUE(Service().IsShowing());
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo")) << "nothing is ready while one shows";
    EXPECT_FALSE(Service().PressClose()) << "no close button before the end";
    EXPECT_FALSE(Service().PressSkip()) << "no skip button in the first seconds";
    // With the frame above, the advert has now run for just over 5 s, which brings the skip
    // button. The further 10 s below take it past 15 s, where closing replaces skipping.
    Run(5.1f);
    EXPECT_TRUE(Service().CanSkip());
    Run(10.0f);
    EXPECT_TRUE(Service().CanClose());
    EXPECT_FALSE(Service().CanSkip());
    EXPECT_TRUE(Service().PressClose());
    // Closing after the end counts as a watched advert, and its finish report too needs a frame to
    // arrive.
    Run(FRAME);
    EXPECT_EQ(recorder.reports,
              (std::vector<std::string>{"ready rewardedVideo", "start rewardedVideo",
                                        "finish rewardedVideo Finished"}));
    Run(1.1f);
    EXPECT_TRUE(Advertisement::IsReady("rewardedVideo")) << "the next advert loads";
}

TEST_F(AdvertisingServiceTest, ScriptedEndingsReportTheirResult) {
    struct Case {
        void (AdvertisingService::*end)();
        const char* report;
    };
    // One service goes through all three endings in turn, so each later pass also shows that a new
    // advert loads after the ending before it.
    const Case cases[] = {{&AdvertisingService::Finish, "finish rewardedVideo Finished"},
                          {&AdvertisingService::Skip, "finish rewardedVideo Skipped"},
                          {&AdvertisingService::Fail, "finish rewardedVideo Failed"}};
    Advertisement::AddListener(recorder);
    Advertisement::Initialize("Google_ID", true);
    for (const Case& c : cases) {
        Run(1.1f);
        ASSERT_TRUE(Advertisement::IsReady("rewardedVideo"));
        Advertisement::Show("rewardedVideo");
        Run(FRAME);
        (Service().*c.end)();
        // Cleared between the ending and the next frame: this drops the ready and start lines, and
        // a finish reported at once instead of on the frame would be wiped as well and fail the
        // check.
        recorder.reports.clear();
        Run(FRAME);
        EXPECT_EQ(recorder.reports, std::vector<std::string>{c.report});
    }
}

TEST_F(AdvertisingServiceTest, UnavailableAdvertsAreNeverReadyAndShowingOneFails) {
    Advertisement::AddListener(recorder);
    Advertisement::Initialize("Google_ID", true);
    // Set before the first load can complete, so no ready report comes first and the list below
    // starts with the error.
    Service().SetAvailable(false);
    Run(2.0f);
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
    Advertisement::Show("rewardedVideo");
    Run(FRAME);
    // A refused Show still ends in a finish report, so code that waits for one is not left
    // hanging.
    EXPECT_EQ(recorder.reports, (std::vector<std::string>{"error", "finish rewardedVideo Failed"}));
    Service().SetAvailable(true);
    Run(1.1f);
    EXPECT_TRUE(Advertisement::IsReady("rewardedVideo"));
}

TEST_F(AdvertisingServiceTest, WithoutTestModeThereIsNoProviderAndAnError) {
    Advertisement::AddListener(recorder);
    Advertisement::Initialize("Google_ID", false);
    Run(2.0f);
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
    // Exactly one error in two seconds of frames: the missing provider is not reported again and
    // again.
    EXPECT_EQ(recorder.reports, std::vector<std::string>{"error"});
    EXPECT_TRUE(log.Contains("only test mode shows adverts"));
}

TEST_F(AdvertisingServiceTest, AListenerRemovedWhileAReportIsDeliveredGetsNoMore) {
    Recorder second;
    // The recorder is added first and so hears the finish first; it removes `second` before that
    // same report reaches it.
    recorder.onFinish = [&] { Advertisement::RemoveListener(second); };
    Advertisement::AddListener(recorder);
    Advertisement::AddListener(second);
    Advertisement::AddListener(second);
    EXPECT_EQ(Service().ListenerCount(), 2u) << "adding twice keeps one";
    Advertisement::Initialize("Google_ID", true);
    Run(1.1f);
    Advertisement::Show("rewardedVideo");
    Run(FRAME);
    Service().Finish();
    Run(FRAME);
    // The last thing it heard is the start, so the finish under way when it was removed passed it
    // by.
    EXPECT_EQ(second.reports.back(), "start rewardedVideo");
    EXPECT_EQ(Service().ListenerCount(), 1u);
}

TEST_F(AdvertisingServiceTest, TheServiceSurvivesSceneLoadsAndLaterInitialisationsAreIgnored) {
    Advertisement::Initialize("Google_ID", true);
    // Differs in both id and mode, so a second initialisation that took effect would show in
    // either check.
    Advertisement::Initialize("Other", false);
    EXPECT_EQ(Service().GameId(), "Google_ID");
    EXPECT_TRUE(Service().TestMode());
    world.Scenes().RegisterBuilder("Empty", [](Scene&, std::string&) { return true; });
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Empty"));
    // Asserted, because the next line dereferences the result.
    ASSERT_NE(AdvertisingService::Current(false), nullptr);
    EXPECT_EQ(AdvertisingService::Current(false)->GameId(), "Google_ID");
}
