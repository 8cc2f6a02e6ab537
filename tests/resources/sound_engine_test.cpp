// The sound rules, heard through OpenAL's loopback device (mixing into memory, deterministic):
// exclusive sounds never overlap, a sounding sound is neither restarted nor doubled, a finished
// one plays again from the start; plus loading, refusals and the start without a sound card.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include "host/resources/sound_engine.h"
#include "shared/debug/debug.h"
#include "shared/assets/asset_writer.h"
#include "shared/file/file.h"
#include "tests/resources/sound_samples.h"
#include "tests/resources/logged.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using ResourceTests::kSampleRate;
using ResourceTests::MakeTone;

// Lengths are in frames; the scenarios below add and subtract them so that compared renders have
// equal total length.
constexpr int kLengthA = 4000;  // frames of each test sound
constexpr int kLengthB = 3000;
constexpr int kLengthC = 3000;

// The sum of squared samples, so two mixes can be compared by loudness.
double Energy(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return sum;
}

// The largest absolute sample, which is exactly 0 only when every sample is silent.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// a is taken by value, extended and returned, so callers can chain captures.
std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A loopback engine with three sounds: A and B exclusive, C not.
class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }

    // A fresh engine, so each scenario starts from silence at time zero.
    void Restart() {
        // Release discards the sounds of any earlier engine, so indices start again at 0.
        engine.Release();
        ASSERT_TRUE(engine.StartLoopback(kSampleRate));
        a = engine.AddSound(MakeTone("A", kLengthA, 440.0), false, true);
        b = engine.AddSound(MakeTone("B", kLengthB, 660.0), false, true);
        // Indices follow the order of adding, as checked below.
        c = engine.AddSound(MakeTone("C", kLengthC, 880.0), true, false);
        ASSERT_EQ(a, 0);
        ASSERT_EQ(b, 1);
        ASSERT_EQ(c, 2);
    }
    // The next `frames` stereo frames.
    std::vector<float> Render(int frames) {
        // Each frame takes two floats for stereo. The fill value 99 makes any frame that Render
        // leaves unwritten fail the exact comparisons and the zero-peak checks.
        std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
        EXPECT_TRUE(engine.Render(out.data(), frames));
        return out;
    }
    // What one sound alone sounds like from its start.
    std::vector<float> Alone(int32_t sound, int frames) {
        // Restarting before gives the reference a silent start at time zero; restarting after
        // hands the test an engine with nothing playing.
        Restart();
        EXPECT_TRUE(engine.PlaySound(sound));
        std::vector<float> out = Render(frames);
        Restart();
        return out;
    }

    TestSupport::LogCapture log;
    Resources::SoundEngine engine;
    int32_t a = -1, b = -1, c = -1;
};

TEST_F(SoundEngineTest, ASoundIsAudibleForItsLengthOnly) {
    // C plays for kLengthC frames; the next 2000 frames must be exactly zero, and C must no longer
    // be sounding.
    ASSERT_TRUE(engine.PlaySound(c));
    EXPECT_TRUE(engine.IsSounding(c));
    std::vector<float> during = Render(kLengthC);
    std::vector<float> after = Render(2000);
    EXPECT_GT(Peak(during), 0.1f);
    EXPECT_EQ(Peak(after), 0.0f);
    EXPECT_FALSE(engine.IsSounding(c));
}

TEST_F(SoundEngineTest, ExclusiveSoundsNeverOverlap) {
    // heard gets 1000 + (kLengthA + 1000) frames, the same count as the reference, so the two
    // vectors compare exactly.
    const std::vector<float> reference = Alone(a, kLengthA + 2000);
    ASSERT_TRUE(engine.PlaySound(a));
    std::vector<float> heard = Render(1000);
    EXPECT_FALSE(engine.PlaySound(b));  // A is still sounding
    EXPECT_FALSE(engine.IsSounding(b));
    heard = Join(heard, Render(kLengthA + 1000));
    EXPECT_EQ(heard, reference);  // nothing of B was mixed in
    // Once A has finished, B may play, and then A has to wait.
    EXPECT_TRUE(engine.PlaySound(b));
    EXPECT_FALSE(engine.PlaySound(a));
    EXPECT_GT(Peak(Render(kLengthB)), 0.1f);
}

TEST_F(SoundEngineTest, AnExclusiveSoundStillSoundingRefusesItsOwnReplay) {
    // 1500 + (kLengthA − 500) = kLengthA + 1000 frames, which matches the reference length.
    const std::vector<float> reference = Alone(a, kLengthA + 1000);
    ASSERT_TRUE(engine.PlaySound(a));
    std::vector<float> heard = Render(1500);
    EXPECT_FALSE(engine.PlaySound(a));
    heard = Join(heard, Render(kLengthA - 500));
    EXPECT_EQ(heard, reference);
}

TEST_F(SoundEngineTest, ASoundingSoundIsNeitherRestartedNorDoubled) {
    const std::vector<float> reference = Alone(c, kLengthC + 1000);
    ASSERT_TRUE(engine.PlaySound(c));
    std::vector<float> heard = Render(1200);
    // Each repeat is accepted yet changes nothing: 1200 + (kLengthC − 200) frames still equal C
    // played once.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(engine.PlaySound(c));
    heard = Join(heard, Render(kLengthC - 200));
    EXPECT_EQ(heard, reference);
}

TEST_F(SoundEngineTest, AFinishedSoundPlaysAgainFromTheStart) {
    ASSERT_TRUE(engine.PlaySound(c));
    // 500 frames past the end let C finish. The second play restarts at sample 0, so both renders
    // match exactly.
    std::vector<float> first = Render(kLengthC + 500);
    ASSERT_FALSE(engine.IsSounding(c));
    ASSERT_TRUE(engine.PlaySound(c));
    std::vector<float> second = Render(kLengthC + 500);
    EXPECT_EQ(second, first);
}

TEST_F(SoundEngineTest, ANonExclusiveSoundPlaysOverAnExclusiveOne) {
    // Both references are kLengthA frames long; C is shorter, so its last kLengthA − kLengthC
    // frames are silent.
    const std::vector<float> onlyA = Alone(a, kLengthA);
    const std::vector<float> onlyC = Alone(c, kLengthA);
    ASSERT_TRUE(engine.PlaySound(a));
    ASSERT_TRUE(engine.PlaySound(c));
    std::vector<float> both = Render(kLengthA);
    ASSERT_EQ(both.size(), onlyA.size());
    // Mixing adds the two voices sample by sample, and 1e-4 allows for float rounding. ASSERT
    // stops at the first mismatch and reports its index.
    for (size_t i = 0; i < both.size(); ++i) ASSERT_NEAR(both[i], onlyA[i] + onlyC[i], 1e-4) << i;
    EXPECT_GT(Energy(both), Energy(onlyA));
}

TEST_F(SoundEngineTest, StopSilencesTheSoundAndFreesTheExclusiveTurn) {
    // The reference is the first 2000 frames of A from its start.
    const std::vector<float> reference = Alone(a, 2000);
    ASSERT_TRUE(engine.PlaySound(a));
    Render(1000);
    EXPECT_TRUE(engine.StopSound(a));
    EXPECT_FALSE(engine.IsSounding(a));
    // The stopped sound adds exactly zero to the next 1000 frames.
    EXPECT_EQ(Peak(Render(1000)), 0.0f);
    // A stopped sound plays again from its start.
    ASSERT_TRUE(engine.PlaySound(a));
    EXPECT_EQ(Render(2000), reference);
    EXPECT_TRUE(engine.StopSound(a));
    // Stopping A freed the exclusive turn, so B starts at once.
    EXPECT_TRUE(engine.PlaySound(b));
    EXPECT_TRUE(engine.StopSound(c));  // stopping a silent sound is fine
}

TEST_F(SoundEngineTest, BadIndicesAreRefused) {
    // -1 lies below the range, and 3 and 1000 are at or past the count of three sounds.
    for (int32_t index : {-1, 3, 1000}) {
        EXPECT_FALSE(engine.PlaySound(index)) << index;
        EXPECT_FALSE(engine.StopSound(index)) << index;
        EXPECT_FALSE(engine.IsSounding(index)) << index;
    }
}

TEST_F(SoundEngineTest, LoadingLogsTheFormatAndRefusesUnplayableOnes) {
    log.Clear();
    ResetLogFolding();  // the same message again must not be folded away
    // D becomes index 3, after the fixture's three sounds. The logged format is the one MakeTone
    // builds, and the message ends with a trailing space.
    EXPECT_EQ(engine.AddSound(MakeTone("D", 100, 300.0), false, false), 3);
    EXPECT_TRUE(ResourceTests::Logged(log, "info: Loading done (format: 1 ch, 0 cbs, 22050 sps, 16 bps). "));

    // Each spoil breaks one property. Where the channel count or sample size changes, blockAlign
    // is updated to match (3 × 2 = 6 bytes, 24 bits = 3 bytes), so only the named property is
    // wrong. For 1 channel of 16 bits blockAlign must be 2, so 4 disagrees, and a single data byte
    // is less than one frame.
    struct Case {
        const char* why;
        void (*spoil)(Assets::SoundAsset*);
    } cases[] = {
        {"three channels", [](Assets::SoundAsset* s) { s->format.channels = 3, s->format.blockAlign = 6; }},
        {"24-bit samples", [](Assets::SoundAsset* s) { s->format.bitsPerSample = 24, s->format.blockAlign = 3; }},
        {"block alignment disagrees", [](Assets::SoundAsset* s) { s->format.blockAlign = 4; }},
        {"compressed format tag", [](Assets::SoundAsset* s) { s->format.formatTag = 2; }},
        {"no sample rate", [](Assets::SoundAsset* s) { s->format.samplesPerSec = 0; }},
        {"no whole frame of data", [](Assets::SoundAsset* s) { s->data.resize(1); }},
    };
    // The log and folding are reset per case, so every case must produce its own error line.
    for (const Case& c : cases) {
        log.Clear();
        ResetLogFolding();  // the same message again must not be folded away
        Assets::SoundAsset sound = MakeTone("E", 100, 300.0);
        c.spoil(&sound);
        EXPECT_EQ(engine.AddSound(sound, false, false), -1) << c.why;
        EXPECT_TRUE(ResourceTests::Logged(log, "error: Can not create source voice.")) << c.why;
    }
    // Refused sounds take no index, so A, B, C and D make four.
    EXPECT_EQ(engine.Count(), 4u);
}

// The stray byte at the end is dropped rather than refused. An extensible format tag with a PCM
// subformat is accepted, and the log reports its extension size as cbs.
TEST_F(SoundEngineTest, PartialFramesAreDroppedAndExtensibleFormatsPlay) {
    Assets::SoundAsset sound = MakeTone("F", 1000, 500.0);
    sound.data.push_back(0x7F);  // half a frame at the end
    sound.format.formatTag = Assets::kWaveFormatExtensible;
    sound.format.extraSize = Assets::kWaveFormatExtensionSize;
    sound.format.subFormat[0] = 1;  // PCM
    int32_t index = engine.AddSound(sound, false, false);
    ASSERT_EQ(index, 3);
    EXPECT_TRUE(ResourceTests::Logged(log, "info: Loading done (format: 1 ch, 22 cbs, 22050 sps, 16 bps). "));
    EXPECT_TRUE(engine.PlaySound(index));
    EXPECT_GT(Peak(Render(1000)), 0.1f);
}

TEST_F(SoundEngineTest, SoundAssetsAreLoadedByPath) {
    TestSupport::TempFolder folder;
    TestSupport::MakeFolders(folder / "data/SND");
    // Both files hold valid assets, but the one in Climb.sndx is named Descend. Loading it is
    // refused with an error, and so is loading a file that does not exist.
    ASSERT_TRUE(WriteWholeFile(folder / "data/SND/Traffic.sndx", Assets::EncodeSoundAsset(MakeTone("Traffic", 500, 700.0))));
    ASSERT_TRUE(WriteWholeFile(folder / "data/SND/Climb.sndx", Assets::EncodeSoundAsset(MakeTone("Descend", 500, 700.0))));
    EXPECT_EQ(engine.LoadSound(folder / "data/SND/Traffic.sndx", false, true), 3);
    EXPECT_TRUE(ResourceTests::Logged(log, "info: Loading sound '" + (folder / "data/SND/Traffic.sndx") + "'"));
    EXPECT_EQ(engine.LoadSound(folder / "data/SND/Climb.sndx", false, true), -1);
    EXPECT_TRUE(ResourceTests::Logged(log, "error: Error loading sound data " + (folder / "data/SND/Climb.sndx")));
    EXPECT_EQ(engine.LoadSound(folder / "data/SND/None.sndx", false, true), -1);
    EXPECT_TRUE(ResourceTests::Logged(log, "error: Can not open sound " + (folder / "data/SND/None.sndx") + " for loading"));
    // Only Traffic was added, as index 3.
    EXPECT_EQ(engine.Count(), 4u);
}

// Before any Start, loading, adding, playing, stopping and rendering are all refused.
TEST(SoundEngine, WithoutAnEngineEverythingIsRefused) {
    Resources::SoundEngine engine;
    EXPECT_FALSE(engine.IsStarted());
    EXPECT_EQ(engine.LoadSound("data/SND/Traffic.sndx", false, false), -1);
    EXPECT_EQ(engine.AddSound(MakeTone("A", 100, 440.0), false, false), -1);
    EXPECT_FALSE(engine.PlaySound(0));
    EXPECT_FALSE(engine.StopSound(0));
    float frame[2];
    EXPECT_FALSE(engine.Render(frame, 1));
}

TEST(SoundEngine, ReleaseEndsTheEngineAndItsSounds) {
    Resources::SoundEngine engine;
    ASSERT_TRUE(engine.StartLoopback(kSampleRate));
    ASSERT_EQ(engine.AddSound(MakeTone("A", 100, 440.0), false, false), 0);
    ASSERT_TRUE(engine.PlaySound(0));
    engine.Release();
    EXPECT_FALSE(engine.IsStarted());
    EXPECT_EQ(engine.Count(), 0u);
    EXPECT_FALSE(engine.PlaySound(0));
    engine.Release();  // twice is harmless
}

// OpenAL reads its driver list once per process, so this runs in a child process of its own.
TEST(SoundEngineDeathTest, NoOutputDeviceFailsTheStartCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style re-runs the test program for the child. The driver variable is set only
    // in the child and names no existing driver. Start must fail, both messages must be logged and
    // the sound calls must refuse; exit code 0 means all three held.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "varnel-no-such-driver", 1);
            TestSupport::LogCapture capture;
            Resources::SoundEngine engine;
            bool started = engine.Start();
            bool logged = ResourceTests::Logged(capture, "info: Initializing OpenAL engine.") &&
                          ResourceTests::Logged(capture, "error: Can not create OpenAL device.");
            bool refused = engine.LoadSound("x.sndx", false, false) == -1 && !engine.PlaySound(0);
            std::exit(!started && logged && refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// OpenAL's silent null output stands in for a sound card: the real start path, device listing
// included, in a child process because the driver list is read once per process.
TEST(SoundEngineDeathTest, StartListsTheDevicesAndOpensTheSelectedOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits 0 only if four things held: Start succeeded, at least one device line was
    // logged, the selection was logged, and a sound of kSampleRate × 2 frames could be added as
    // index 0, played and stopped.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            TestSupport::LogCapture capture;
            Resources::SoundEngine engine;
            bool started = engine.Start();
            auto messages = capture.Messages();
            bool listed = std::any_of(messages.begin(), messages.end(), [](const std::string& line) {
                // rfind with position 0 can only match at the start, so this is a prefix test.
                return line.rfind("info: 0 : Device: ", 0) == 0;
            });
            bool selected = ResourceTests::Logged(capture, "info: Selected");
            int32_t sound = engine.AddSound(MakeTone("A", kSampleRate * 2, 440.0), false, true);
            bool plays = sound == 0 && engine.PlaySound(sound) && engine.StopSound(sound);
            engine.Release();
            std::exit(started && listed && selected && plays ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
