/*
 * Checks audio sources both by the sound they make and by the events they leave behind. Most tests
 * start sounds on a source, step the world so that the capture backend renders them, then cut a
 * stretch out of the rendered samples by time and measure its level, pitch or content. Rendered
 * time moves only as the world runs, so a test notes the current time before stepping on and
 * measures from there. The remaining tests set up their own world to cover a missing device,
 * recording without rendering, no audio system, the null driver and allocation-free frames.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CaptureBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/DebugLog.h"
#include "engine/core/World.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

// Now() divides by this rate while Left() asks the backend for its own, so the two must agree or
// the measured windows slide away from the sounds.
constexpr int RATE = 48000;
// At 48000 Hz one frame is 800 samples per channel.
constexpr float FRAME = 1.0f / 60.0f;

// The amplitude is 0.5, an RMS of about 0.35 before any gain, which is the scale for the level
// limits in the tests. The length is cut to whole samples: 0.25 s at 48000 Hz is 12000.
AudioClipRef Sine(const char* name, float hz, float seconds, int rate = RATE) {
    const auto n = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    std::vector<float> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) /
                                     static_cast<float>(rate));
    return AudioClip::Create(name, std::move(samples), rate);
}

// The left channel of rendered stereo samples [from, to) in seconds.
std::vector<float> Left(const CaptureBackend& capture, double from, double to) {
    const auto& r = capture.Rendered();
    const auto begin = static_cast<std::size_t>(from * capture.SampleRate());
    // Samples are interleaved, so half the buffer size is the number of stereo frames. Clamping to
    // it means that a window reaching past what was rendered comes back shorter, or empty.
    const auto end = std::min(static_cast<std::size_t>(to * capture.SampleRate()), r.size() / 2);
    std::vector<float> out;
    for (std::size_t i = begin; i < end; ++i)
        out.push_back(r[i * 2]);
    return out;
}

// Frequency from the spacing of rising zero crossings (interpolated between samples).
double Frequency(const std::vector<float>& s, int rate) {
    std::vector<double> crossings;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // The strict test on the earlier sample keeps the divisor from being zero. From -0.1 to
        // 0.3 the fraction is -0.1 / -0.4 = 0.25, a quarter of the way to the next sample.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f)
            crossings.push_back(static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]));
    }
    // Silence has no crossings and gives 0, which fails a comparison with any of the expected
    // pitches.
    if (crossings.size() < 2)
        return 0.0;
    // n crossings enclose n - 1 periods: 176 periods over 19200 samples at 48000 Hz make 440 Hz.
    return rate * static_cast<double>(crossings.size() - 1) /
           (crossings.back() - crossings.front());
}

double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    // An empty stretch counts as silence instead of dividing zero by zero.
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Strength of one frequency in a signal (Goertzel), normalised so a full sine of amplitude a
// gives about a / 2.
double Strength(const std::vector<float>& s, double hz, int rate) {
    // The frequency as an angle per sample; the recurrence below needs only its cosine, and only
    // the last two states.
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : s) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The squared magnitude comes straight from the two final states. Rounding can leave it
    // slightly below zero when the tone is absent, hence the clamp before the root. Dividing by
    // the length makes stretches of different length comparable.
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return std::sqrt(std::max(power, 0.0)) / static_cast<double>(s.size());
}

// OpenAL Soft starts a helper thread with every context, and the allocation counter counts the
// allocations of every thread: counted frames wait until the other threads have started and sleep
// (seen asleep twice, 20 ms apart), or the helper's start-up would be counted when the machine is
// busy.
void WaitUntilOtherThreadsSleep() {
    // The calling thread is running while it looks, so it must be left out or the wait would never
    // see everyone asleep.
    const std::string self = std::to_string(static_cast<long>(syscall(SYS_gettid)));
    auto allAsleep = [&] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
            if (entry.path().filename() == self)
                continue;
            std::ifstream stat(entry.path() / "stat");
            const std::string text{std::istreambuf_iterator<char>(stat), {}};
            // A thread name may itself contain a closing bracket, so the last one in the line is
            // searched for; the state letter stands two characters after it. A stat file that
            // could not be read gives empty text and counts as not asleep, so the check is
            // repeated.
            const std::size_t close = text.rfind(')');  // "tid (name) state ..."
            if (close == std::string::npos || close + 2 >= text.size())
                return false;
            const char state = text[close + 2];
            // S is an interruptible sleep and D an uninterruptible one; a thread in any other
            // state may still be doing work.
            if (state != 'S' && state != 'D')
                return false;
        }
        return true;
    };
    int asleep = 0;
    // One look that finds a thread awake sets the count back to zero. After 250 looks, about 5 s,
    // the wait gives up without failing, and the caller's own check decides.
    for (int attempt = 0; attempt < 250 && asleep < 2; ++attempt) {
        asleep = allAsleep() ? asleep + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Members are initialised in the order they are declared, and each needs the ones before it: the
// world, the audio system it holds, that system's capture backend, then a source. Reordering them
// would use a reference before it is bound.
struct AudioSourceTest : ::testing::Test {
    World world;
    AudioSystem& audio = world.AddSystem<AudioSystem>(AudioOutput::Capture);
    CaptureBackend& capture = *audio.Capture();
    AudioSource& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();

    void SetUp() override { ASSERT_TRUE(capture.Renders()) << "the loopback device did not open"; }
    void Run(float seconds) { world.Run(seconds, FRAME); }
    // Seconds rendered so far, counted in stereo frames. ClearRendered() takes it back to zero.
    double Now() const { return static_cast<double>(capture.Rendered().size() / 2) / RATE; }
};

TEST_F(AudioSourceTest, PitchShiftsWhatIsHeard) {
    struct Case {
        float pitch;
        double expectedHz;
    };
    for (const Case c : {Case{1.0f, 440.0}, Case{2.0f, 880.0}, Case{0.5f, 220.0}}) {
        SCOPED_TRACE(c.pitch);
        // Starting from an empty buffer lets every pitch be measured over the same window.
        capture.ClearRendered();
        // Two seconds are enough even at pitch 2, where the clip lasts 1 s and only 0.5 s is run.
        source.SetClip(Sine("tone", 440.0f, 2.0f));
        source.SetPitch(c.pitch);
        source.Play();
        Run(0.5f);
        const std::vector<float> heard = Left(capture, 0.05, 0.45);
        EXPECT_NEAR(Frequency(heard, RATE), c.expectedHz, c.expectedHz * 0.01);
        source.Stop();
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
    source.SetClip(Sine("hum", 300.0f, 2.0f));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(Sine("low", 500.0f, 0.5f));
    source.PlayOneShot(Sine("high", 700.0f, 0.5f), 0.5f);
    EXPECT_EQ(source.ActiveOneShots(), 2);
    Run(0.3f);
    // In 0.2 s the tones of 300, 500, 700 and 900 Hz each complete whole cycles (60, 100, 140 and
    // 180), so one hardly leaks into the measurement of another.
    const std::vector<float> heard = Left(capture, 0.05, 0.25);
    const double hum = Strength(heard, 300.0, RATE);
    EXPECT_GT(hum, 0.05);
    // Comparing with the hum cancels whatever gain all the sounds share.
    EXPECT_NEAR(Strength(heard, 500.0, RATE) / hum, 1.0, 0.1);
    EXPECT_NEAR(Strength(heard, 700.0, RATE) / hum, 0.5, 0.1);  // volume scale 0.5
    EXPECT_LT(Strength(heard, 900.0, RATE), hum * 0.05);

    EXPECT_EQ(capture.Count(AudioEvent::Kind::OneShot), 2u);
    EXPECT_EQ(capture.Count(AudioEvent::Kind::Play, "hum"), 1u);
    const AudioEvent& high = capture.Events().back();
    EXPECT_EQ(high.clip, "high");
    EXPECT_EQ(high.source, "Speaker");
    EXPECT_FLOAT_EQ(high.volume, 0.5f);

    Run(0.4f);  // the one-shots end, the loop carries on
    EXPECT_EQ(source.ActiveOneShots(), 0);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopSilencesTheClipAndItsOneShots) {
    source.SetClip(Sine("loop", 440.0f, 1.0f));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(Sine("shot", 600.0f, 2.0f));
    Run(0.2f);
    EXPECT_GT(Rms(Left(capture, 0.05, 0.2)), 0.1);
    source.Stop();
    // Taken before the next frames are rendered, so it marks the moment of the stop; the check
    // then allows 10 ms for the sound to die away.
    const double stoppedAt = Now();
    Run(0.3f);
    EXPECT_LT(Rms(Left(capture, stoppedAt + 0.01, stoppedAt + 0.3)), 1e-4);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.ActiveOneShots(), 0);
    // The single Stop() call leaves two events, with the loop and one one-shot sounding at the
    // time.
    EXPECT_EQ(capture.Count(AudioEvent::Kind::Stop), 2u);
}

TEST_F(AudioSourceTest, AClipPlaysToItsEndAndThenReportsNotPlaying) {
    source.SetClip(Sine("blip", 440.0f, 0.25f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Run(0.2f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackTime(), 0.2f, 0.02f);
    // This brings the total to 0.3 s, past the clip's 0.25 s, so the window from 0.26 s on must be
    // silent.
    Run(0.1f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_GT(Rms(Left(capture, 0.05, 0.2)), 0.1);
    EXPECT_LT(Rms(Left(capture, 0.26, 0.3)), 1e-4);
    // At pitch 2 the same clip is over in half the time.
    source.SetPitch(2.0f);
    source.Play();
    // At double pitch the clip lasts 0.125 s, just inside this run.
    Run(0.15f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, ClipsThatAreGoneMakeRoomAndLaterClipsStillPlay) {
    // Each short clip lives only as long as it sounds; its buffer is let go when the next clip
    // comes, also from a stopped source that still had it bound.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The test keeps no reference to the clip, so after this line only the audio code can hold
        // it.
        source.PlayOneShot(Sine("passing", 400.0f + 50.0f * static_cast<float>(i), 0.1f));
        const double t = Now();
        Run(0.15f);
        EXPECT_GT(Rms(Left(capture, t + 0.01, t + 0.09)), 0.1);
        EXPECT_EQ(source.ActiveOneShots(), 0);
    }
}

TEST_F(AudioSourceTest, BeyondTheVoiceLimitSoundsAreDroppedAndLaterOnesStillPlay) {
    const AudioClipRef shot = Sine("shot", 300.0f, 0.1f);
    // The shots start together and in phase, so their peaks add up. At this volume 255 of them
    // reach about 0.13, well within full scale.
    for (int i = 0; i < 300; ++i)
        source.PlayOneShot(shot, 0.001f);
    EXPECT_EQ(source.ActiveOneShots(), 255);  // OpenAL Soft's mono voices; the rest are dropped
    Run(0.2f);
    EXPECT_EQ(source.ActiveOneShots(), 0);
    // Every source is made and idle: a new clip takes one of them over.
    source.PlayOneShot(Sine("late", 500.0f, 0.1f));
    const double t = Now();
    Run(0.1f);
    EXPECT_GT(Rms(Left(capture, t + 0.01, t + 0.08)), 0.1);
}

TEST_F(AudioSourceTest, VolumeScalesTheLevelAndMuteSilences) {
    source.SetClip(Sine("tone", 440.0f, 2.0f));
    source.Play();
    Run(0.2f);
    const double full = Rms(Left(capture, 0.05, 0.2));
    source.SetVolume(0.5f);
    const double t = Now();
    Run(0.2f);
    // Halving the amplitude halves the RMS, so the ratio is the volume itself. The first 30 ms
    // after each change are skipped to let the level settle.
    EXPECT_NEAR(Rms(Left(capture, t + 0.03, t + 0.2)) / full, 0.5, 0.03);
    source.SetMute(true);
    const double m = Now();
    Run(0.2f);
    EXPECT_LT(Rms(Left(capture, m + 0.03, m + 0.2)), 1e-4);
    // Mute only takes the sound away: the clip keeps running underneath, unlike after Pause() or
    // Stop().
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    source.SetClip(Sine("tone", 440.0f, 1.0f));
    source.Play();
    Run(0.2f);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    const float heldAt = source.PlaybackTime();
    Run(0.3f);
    // 0.3 s of frames pass without moving the position, so the later check expects about 0.4 s and
    // not 0.7 s.
    EXPECT_FLOAT_EQ(source.PlaybackTime(), heldAt);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    Run(0.2f);
    EXPECT_NEAR(source.PlaybackTime(), heldAt + 0.2f, 0.02f);
}

TEST_F(AudioSourceTest, PlayOnCreateStartsWhenEnabledAndDisableStops) {
    auto& object = SceneObject::Create("Radio");
    // The object is switched off before the source is added, so the source can be given its clip
    // before it is first enabled.
    object.SetActive(false);
    auto& radio = object.AddComponent<AudioSource>();
    radio.SetClip(Sine("song", 440.0f, 1.0f));
    EXPECT_FALSE(radio.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(radio.IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(radio.IsPlaying());

    auto& quiet = SceneObject::Create("Quiet").AddComponent<AudioSource>();
    quiet.SetPlayOnCreate(false);
    quiet.SetClip(Sine("song", 440.0f, 1.0f));
    // Off and on again is the same trigger that started the radio, now with a clip set, so the
    // silence comes from the flag alone.
    quiet.GetSceneObject().SetActive(false);
    quiet.GetSceneObject().SetActive(true);
    EXPECT_FALSE(quiet.IsPlaying());
}

TEST_F(AudioSourceTest, PlacedSourcesFadeWithDistanceFromTheListener) {
    SceneObject::Create("Ears").AddComponent<AudioListener>();
    source.SetClip(Sine("tone", 440.0f, 3.0f));
    // The source is made fully spatial so that its position affects the level. Only the source
    // moves, from 1 to 8 along z; the limit asks for a clear drop and does not pin down an exact
    // curve.
    source.SetSpatialBlend(1.0f);
    source.GetTransform().SetPosition(Vector3(0, 0, 1));
    source.Play();
    Run(0.2f);
    const double near = Rms(Left(capture, 0.05, 0.2));
    source.GetTransform().SetPosition(Vector3(0, 0, 8));
    const double t = Now();
    Run(0.2f);
    const double far = Rms(Left(capture, t + 0.05, t + 0.2));
    EXPECT_GT(near, 0.05);
    EXPECT_LT(far, near * 0.3);
}

TEST(AudioSystemTest, NoDeviceRunsSilentlyWithOneWarning) {
    // A device that no OpenAL driver has: the same path as a machine without a sound card, and
    // independent of which drivers this process has already loaded.
    LogCapture log;
    World world;
    AudioSystem& audio =
        world.AddSystem<AudioSystem>(AudioOutput::Device, "tarnwick: no such sound device");
    EXPECT_TRUE(audio.FellBackToSilence());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("could not be opened; the game runs silently"));
    auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(Sine("blip", 440.0f, 0.5f));
    source.Play();
    source.PlayOneShot(Sine("shot", 440.0f, 0.1f));
    world.Run(0.3f, FRAME);
    EXPECT_TRUE(source.IsPlaying());  // clocks still run without a device
    // 0.6 s in total is more than the clip's 0.5 s. The count after it shows that playing without
    // a device adds no further warnings.
    world.Run(0.3f, FRAME);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(AudioSystemTest, RecordingWithoutRenderingKeepsTimeAndWritesEverythingDown) {
    World world;
    AudioSystem& audio = world.AddSystem<AudioSystem>(AudioOutput::Record);
    // Recording also has a capture backend, but one that renders nothing: its events are filled in
    // and its sample buffer stays empty.
    ASSERT_NE(audio.Capture(), nullptr);
    EXPECT_FALSE(audio.Capture()->Renders());
    auto& source = SceneObject::Create("Bike").AddComponent<AudioSource>();
    source.SetClip(Sine("start", 440.0f, 0.5f));
    source.Play();
    source.PlayOneShot(Sine("gear", 440.0f, 0.1f), 0.5f);
    world.Run(0.3f, FRAME);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.ActiveOneShots(), 0);
    world.Run(0.3f, FRAME);
    EXPECT_FALSE(source.IsPlaying());
    const CaptureBackend& capture = *audio.Capture();
    EXPECT_EQ(capture.Count(AudioEvent::Kind::Play, "start"), 1u);
    EXPECT_EQ(capture.Count(AudioEvent::Kind::OneShot, "gear"), 1u);
    EXPECT_FLOAT_EQ(capture.Events().back().volume, 0.5f);
    EXPECT_TRUE(capture.Rendered().empty());
}

// A source must cope with a world that has no audio system: Play() leaves it not playing, and both
// the one-shot and a world step have to get through.
TEST(AudioSystemTest, WithoutAnAudioSystemSourcesStayQuiet) {
    World world;
    auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(Sine("blip", 440.0f, 0.5f));
    source.Play();
    source.PlayOneShot(source.Clip());
    EXPECT_FALSE(source.IsPlaying());
    world.Step(FRAME);
}

}  // namespace

namespace {

TEST(AudioSystemTest, TheNullDriverOpensAsADevice) {
    // ALSOFT_DRIVERS=null in the test environment: a device that plays into nothing.
    LogCapture log;
    World world;
    AudioSystem& audio = world.AddSystem<AudioSystem>(AudioOutput::Device);
    EXPECT_FALSE(audio.FellBackToSilence());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    // No frames are run here, and the clip is long, so the source cannot reach its end by itself
    // before the checks.
    source.SetClip(Sine("tone", 440.0f, 5.0f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSystemTest, SteadyFramesWithSoundsAllocateNothing) {
    // The silent backend, and OpenAL itself: a loopback device rendered frame by frame stands in
    // for the sound card's clock, so the one-shots end on time.
    for (const bool openAl : {false, true}) {
        SCOPED_TRACE(openAl ? "OpenAL" : "silent");
        World world;
        OpenAlBackend* device = nullptr;
        if (openAl) {
            auto loopback = OpenAlBackend::OpenLoopback(RATE);
            ASSERT_NE(loopback, nullptr);
            // The plain pointer is taken before ownership moves into the world's audio system; it
            // is used for rendering only while that world lives.
            device = loopback.get();
            world.AddSystem<AudioSystem>(std::move(loopback));
        } else {
            world.AddSystem<AudioSystem>(AudioOutput::Silent);
        }
        // Room for one frame of stereo sound, allocated ahead of the counting: 800 samples plus
        // one spare, times two channels, is 1602 floats.
        std::vector<float> mix(static_cast<std::size_t>(RATE * FRAME + 1.0f) * 2);
        auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
        source.SetClip(Sine("loop", 440.0f, 0.5f));
        source.SetLoop(true);
        source.SetSpatialBlend(1.0f);
        source.Play();
        // Footsteps: a few variants in turn.
        const AudioClipRef steps[] = {Sine("step 1", 300.0f, 0.05f), Sine("step 2", 320.0f, 0.05f),
                                      Sine("step 3", 340.0f, 0.05f)};
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                // A step starts every 10 frames, about 0.17 s, and lasts 0.05 s, so each is over
                // before the next. Frames 0, 10 and 20 play steps 1, 2 and 3, and frame 30 begins
                // again with step 1.
                if (i % 10 == 0)
                    source.PlayOneShot(steps[(i / 10) % 3], 0.5f);
                // The source moves on every frame so that position updates are part of what is
                // counted.
                source.GetTransform().SetPosition(Vector3(static_cast<float>(i) * 0.01f, 0, 0));
                world.Step(FRAME);
                if (device != nullptr)
                    device->Render(mix.data(), mix.size() / 2);
            }
        };
        // 60 frames play each step variant twice, so whatever is allocated on first use is in
        // place before the counting. The wait for other threads comes after this and right before
        // the counter starts.
        frames(60);  // warm-up
        WaitUntilOtherThreadsSleep();
        tarnwick::test::StartCountingAllocations();
        frames(120);
        // The counted stretch covers 120 frames with 12 one-shots; a single allocation on any
        // thread fails it.
        EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_LE(source.ActiveOneShots(), 1);
    }
}

}  // namespace
