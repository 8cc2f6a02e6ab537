// The plug-in WELM loaded by the host's plug-in list beside a stand-in traffic source, its
// advisories played by the host's sound engine mixing into memory: what it loads, that each
// class change is said once, that exclusive advisories never overlap, and bad input on the bus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/config/config_data.h"
#include "shared/assets/asset_writer.h"
#include "shared/file/file.h"
#include "tests/resources/sound_samples.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/welm/fake_traffic_source.h"
#include "tests/welm/loopback_host.h"
#include "varnel/data_ids.h"
#include "varnel/data_traffic.h"

namespace {

using WelmTest::LoopbackHost;
using WelmTest::TrafficScenario;

// In the order the plug-in loads them; a sound's index is its place here.
const char* const kAdvisoryNames[] = {"Traffic", "ClearConflict", "Climb", "ClimbCrossingClimb",
                                      "MaintainVerticalSpeed", "MaintainVerticalSpeedCrossing", "IncreaseClimb",
                                      "ClimbNow", "AdjustVerticalSpeed"};
enum Sound : int32_t {
    kTraffic = 0,
    kClearConflict,
    kClimb,
    kClimbCrossingClimb,
    kMaintainVerticalSpeed,
    kMaintainVerticalSpeedCrossing,
    kIncreaseClimb,
    kClimbNow,
    kAdjustVerticalSpeed,
};
constexpr int kToneFrames = 2205;  // 0.1 s each
constexpr double kOwnLatitude = 47.0;
constexpr double kOwnLongitude = 8.0;
constexpr float kOwnAltitude = 10000.0f;
constexpr double kNmPerDegree = 3441.0353971260033 * 0.017453292519943295;

double ToneFrequency(int32_t sound) {
    return 300.0 + 150.0 * sound;
}

std::vector<float> ToneSamples(int32_t sound) {
    Assets::SoundAsset tone = ResourceTests::MakeTone(kAdvisoryNames[sound], kToneFrames, ToneFrequency(sound));
    std::vector<float> samples(kToneFrames);
    for (int i = 0; i < kToneFrames; ++i) {
        auto value = static_cast<int16_t>(tone.data[2 * i] | (tone.data[2 * i + 1] << 8));
        samples[i] = value / 32768.0f;
    }
    return samples;
}

// How closely the start of `heard` follows `tone` in shape: 1 for the tone alone at any gain.
double Likeness(const std::vector<float>& heard, const std::vector<float>& tone) {
    double both = 0.0, heardEnergy = 0.0, toneEnergy = 0.0;
    for (size_t i = 0; i < tone.size() && i < heard.size(); ++i) {
        both += static_cast<double>(heard[i]) * tone[i];
        heardEnergy += static_cast<double>(heard[i]) * heard[i];
        toneEnergy += static_cast<double>(tone[i]) * tone[i];
    }
    return heardEnergy > 0.0 ? both / std::sqrt(heardEnergy * toneEnergy) : 0.0;
}

float Peak(const std::vector<float>& samples, size_t from) {
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

class WelmHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedFolder = cwd;
        // The advisories are opened relative to the working directory.
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        TestSupport::MakeFolders(folder / "data/SND");
        for (int32_t i = 0; i < 9; ++i) {
            std::string name = kAdvisoryNames[i];
            ASSERT_TRUE(WriteWholeFile(folder / ("data/SND/" + name + ".sndx"),
                                       Assets::EncodeSoundAsset(ResourceTests::MakeTone(name, kToneFrames, ToneFrequency(i)))));
        }
        TestSupport::MakeFolders(folder / "Plugins");
        TestSupport::CopyFile(WELM_PLUGIN, folder / "Plugins/WELM.so");
        TestSupport::CopyFile(TRAFFIC_SOURCE_PLUGIN, folder / "Plugins/TrafficSource.so");
        scenario = std::make_unique<TrafficScenario>();
        scenario->management.latitude = kOwnLatitude;
        scenario->management.longitude = kOwnLongitude;
        scenario->altitude.altitude = kOwnAltitude;
        scenario->altitude.indicatedAltitude = kOwnAltitude;
    }
    void TearDown() override {
        host.reset();
        Config::ClearRegistry();
        EXPECT_EQ(chdir(savedFolder.c_str()), 0);
    }

    void Start(const std::string& settings = "WELMsound = 1;") {
        Config::ClearRegistry();
        std::string text = "class Settings\n{\n  " + settings + "\n}\n";
        Config::Data data("Config.txt");
        ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);
        host = std::make_unique<LoopbackHost>();
        ASSERT_TRUE(host->Started());
        host->Load(folder / "Plugins");
        ASSERT_TRUE(host->SetData(TrafficScenario::kUseScenario, scenario.get()));
    }
    /// Entry i `distanceNm` due north, `aboveFt` higher than the own aircraft.
    void Place(int i, double distanceNm, double aboveFt) {
        TrafficEntry& entry = scenario->list.entries[i];
        entry.latitude = kOwnLatitude + distanceNm / kNmPerDegree;
        entry.longitude = kOwnLongitude;
        entry.altitude = static_cast<float>(kOwnAltitude + aboveFt);
        entry.objectId = 100 + static_cast<uint32_t>(i);
        if (scenario->list.count <= i) scenario->list.count = i + 1;
    }
    DataTraffic* Block() {
        void* out = nullptr;
        return host->GetData(kDataTraffic, &out) ? static_cast<DataTraffic*>(out) : nullptr;
    }
    /// The sounds asked for since the last call, with whether the host played each.
    std::vector<LoopbackHost::Played> Requests() {
        std::vector<LoopbackHost::Played> out;
        out.swap(host->played);
        return out;
    }
    std::vector<int32_t> Heard() {
        std::vector<int32_t> out;
        for (const LoopbackHost::Played& p : Requests())
            if (p.accepted) out.push_back(p.sound);
        return out;
    }

    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    std::string savedFolder;
    std::unique_ptr<TrafficScenario> scenario;
    std::unique_ptr<LoopbackHost> host;
};

TEST_F(WelmHostTest, ProvidesBlock42AndLoadsTheAdvisoriesInOrder) {
    Start();
    EXPECT_TRUE(log.Contains("Module '" + folder / "Plugins/WELM.so" + "' activated"));
    int32_t welm = host->Plugins().ProviderOf(kDataTraffic);
    ASSERT_GE(welm, 0);
    EXPECT_EQ(host->Plugins().Records()[welm]->path, folder / "Plugins/WELM.so");
    for (int32_t id = 0; id < kDataIdCount; ++id) {
        if (id != kDataTraffic) {
            EXPECT_NE(host->Plugins().ProviderOf(id), welm) << id;
        }
    }
    uint8_t payload[64] = {};
    EXPECT_FALSE(host->SetData(kDataTraffic, payload));

    ASSERT_EQ(host->loaded.size(), 9u);
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(host->loaded[i].path, "data\\SND\\" + std::string(kAdvisoryNames[i]) + ".sndx");
        EXPECT_FALSE(host->loaded[i].flag);
        EXPECT_TRUE(host->loaded[i].exclusive);
        EXPECT_EQ(host->loaded[i].index, i);
    }
    DataTraffic* block = Block();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->valid, 0);
    EXPECT_EQ(block->count, 0);
}

TEST_F(WelmHostTest, WithoutTheSettingNothingIsLoadedOrPlayed) {
    for (const char* settings : {"", "WELMsound = 0;", "WELMsound = 2;", "WELMsound = \"1\";"}) {
        Start(settings);
        EXPECT_TRUE(host->loaded.empty()) << settings;
        Place(0, 2.5, 0.0);
        host->Step();
        EXPECT_EQ(Block()->targets[0].threatClass, kThreatTrafficAdvisory) << settings;
        EXPECT_TRUE(host->played.empty()) << settings;
        host.reset();
    }
}

TEST_F(WelmHostTest, EachClassChangeIsSaidOnce) {
    Start();
    const std::vector<float> traffic = ToneSamples(kTraffic);
    Place(0, 5.0, 1000.0);
    for (int i = 0; i < 3; ++i) host->Step();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Block()->targets[0].threatClass, kThreatProximate);

    Place(0, 2.5, 800.0);
    for (int i = 0; i < 5; ++i) host->Step();
    EXPECT_EQ(Heard(), std::vector<int32_t>{kTraffic});
    std::vector<float> heard = host->Listen(kToneFrames + 1000);
    EXPECT_GT(Likeness(heard, traffic), 0.999);
    EXPECT_EQ(Peak(heard, kToneFrames + 10), 0.0f) << "played once, not restarted";

    // Out to proximate and back: a new change, said again.
    Place(0, 4.0, 800.0);
    host->Step();
    Place(0, 2.5, 800.0);
    host->Step();
    host->Step();
    EXPECT_EQ(Heard(), std::vector<int32_t>{kTraffic});
    EXPECT_GT(Likeness(host->Listen(kToneFrames), traffic), 0.999);

    // A resolution while climbing at 1000 ft/min below the intruder, then clear of it.
    scenario->verticalSpeed.verticalSpeed = 1000.0f;
    Place(0, 2.0, 500.0);
    host->Step();
    host->Step();
    EXPECT_EQ(Heard(), std::vector<int32_t>{kClimbCrossingClimb});
    EXPECT_GT(Likeness(host->Listen(kToneFrames), ToneSamples(kClimbCrossingClimb)), 0.999);
    Place(0, 8.0, 500.0);
    host->Step();
    host->Step();
    EXPECT_EQ(Heard(), std::vector<int32_t>{kClearConflict});
    EXPECT_GT(Likeness(host->Listen(kToneFrames), ToneSamples(kClearConflict)), 0.999);
}

TEST_F(WelmHostTest, AResolutionCutsTrafficAndAdvisoriesNeverOverlap) {
    Start();
    Place(0, 3.0, 0.0);
    host->Step();
    ASSERT_TRUE(host->IsSounding(kTraffic));
    // The next step brings a resolution while "Traffic" is still sounding: it is cut, and the
    // resolution is heard alone.
    Place(0, 2.0, 500.0);
    host->Step();
    std::vector<LoopbackHost::Played> requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].sound, kTraffic);
    EXPECT_TRUE(requests[0].accepted);
    EXPECT_EQ(requests[1].sound, kClimbCrossingClimb);
    EXPECT_TRUE(requests[1].accepted);
    EXPECT_FALSE(host->IsSounding(kTraffic));
    std::vector<float> heard = host->Listen(kToneFrames + 500);
    EXPECT_GT(Likeness(heard, ToneSamples(kClimbCrossingClimb)), 0.999);
    EXPECT_EQ(Peak(heard, kToneFrames + 10), 0.0f);

    // A steeper rate is asked for on every step; each request while one sounds is refused.
    Place(0, 1.4, 250.0);
    for (int i = 0; i < 4; ++i) host->Step();
    requests = Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_TRUE(requests[0].accepted);
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].sound, kIncreaseClimb);
        if (i > 0) {
            EXPECT_FALSE(requests[i].accepted);
        }
    }
    heard = host->Listen(kToneFrames + 500);
    EXPECT_GT(Likeness(heard, ToneSamples(kIncreaseClimb)), 0.999);
    EXPECT_EQ(Peak(heard, kToneFrames + 10), 0.0f);
    host->Step();
    EXPECT_EQ(Heard(), std::vector<int32_t>{kIncreaseClimb}) << "said again once the last one ended";
}

TEST_F(WelmHostTest, AMissingSourceOrListGivesAnInvalidPicture) {
    Start();
    Place(0, 3.0, 0.0);
    host->Step();
    ASSERT_EQ(Block()->valid, 1);
    ASSERT_EQ(Block()->count, 1);
    host->Listen(kToneFrames + 100);
    Requests();

    // Without the own aircraft nothing else happens, not even the query.
    scenario->ownBlocks = false;
    int32_t queries = scenario->queries;
    Place(0, 2.0, 0.0);
    host->Step();
    EXPECT_EQ(Block()->valid, 0);
    EXPECT_EQ(scenario->queries, queries);
    EXPECT_EQ(Block()->targets[0].threatClass, kThreatTrafficAdvisory);
    EXPECT_TRUE(Requests().empty());

    // A link that is down, or a list not ready: the copy already held is classified again.
    scenario->ownBlocks = true;
    for (bool connected : {false, true}) {
        scenario->connected = connected;
        scenario->listValid = 0;
        host->Step();
        EXPECT_EQ(Block()->valid, 0) << connected;
        EXPECT_EQ(Block()->count, 1) << connected;
        EXPECT_EQ(Block()->targets[0].latitude, kOwnLatitude + 3.0 / kNmPerDegree) << connected;
    }
    scenario->listValid = 1;
    host->Step();
    EXPECT_EQ(Block()->valid, 1);
    EXPECT_EQ(Block()->targets[0].threatClass, kThreatResolutionAdvisory);
    EXPECT_EQ(Heard(), std::vector<int32_t>{kClimb});
}

// A new threat and a resolution in the same step: the resolution is the one heard.
TEST_F(WelmHostTest, AResolutionOfTheSameStepIsHeardBeforeTraffic) {
    Start();
    Place(0, 3.0, 0.0);
    Place(1, 2.0, -300.0);
    host->Step();
    std::vector<LoopbackHost::Played> requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].sound, kClimb);
    EXPECT_TRUE(requests[0].accepted);
    EXPECT_EQ(requests[1].sound, kTraffic);
    EXPECT_FALSE(requests[1].accepted);
    EXPECT_GT(Likeness(host->Listen(kToneFrames), ToneSamples(kClimb)), 0.999);
}

// The own aircraft's radio altitude (block 38), its on-ground flag (block 2) and its true
// altitude (block 37) as the plug-in reads them from the bus.
TEST_F(WelmHostTest, OwnHeightAndGroundFromTheBus) {
    Start();
    struct Case {
        const char* why;
        float radioAltitudeFt;
        uint8_t onGround;
        int32_t expected;
        std::vector<int32_t> heard;
    } cases[] = {
        {"cruise", 9000.0f, 0, kThreatResolutionAdvisory, {kClimb}},
        {"short final", 600.0f, 0, kThreatTrafficAdvisory, {kTraffic}},
        {"over the threshold", 150.0f, 0, kThreatTrafficAdvisory, {}},
        {"on the ramp", -4.0f, 1, kThreatTrafficAdvisory, {}},
    };
    for (const Case& c : cases) {
        scenario->radioAltitude.radioAltitude = c.radioAltitudeFt;
        scenario->position.onGround = c.onGround;
        Place(0, 9.0, 0.0);
        host->Step();
        host->Listen(kToneFrames + 100);
        Requests();
        Place(0, 2.0, -300.0);
        host->Step();
        EXPECT_EQ(Block()->targets[0].threatClass, c.expected) << c.why;
        EXPECT_EQ(Heard(), c.heard) << c.why;
        host->Listen(kToneFrames + 100);
    }

    // Indicated altitude follows the altimeter setting, the traffic list true altitude: an
    // aircraft level with the own one is a threat whatever the setting.
    scenario->radioAltitude.radioAltitude = 9000.0f;
    scenario->position.onGround = 0;
    Place(0, 9.0, 0.0);
    host->Step();
    scenario->altitude.indicatedAltitude = kOwnAltitude + 700.0f;
    Place(0, 2.0, 0.0);
    host->Step();
    EXPECT_EQ(Block()->targets[0].threatClass, kThreatResolutionAdvisory);
    scenario->altitude.indicatedAltitude = kOwnAltitude;
}

TEST_F(WelmHostTest, LargeAndBrokenListsOnTheBus) {
    Start();
    // The largest list, every aircraft a resolution at once: one advisory sounds.
    for (int i = 0; i < TrafficList::kMaxEntries; ++i) Place(i, 1.0, -100.0);
    host->Step();
    ASSERT_EQ(Block()->count, DataTraffic::kMaxTargets);
    for (int i = 0; i < DataTraffic::kMaxTargets; ++i)
        ASSERT_EQ(Block()->targets[i].threatClass, kThreatResolutionAdvisory) << i;
    std::vector<LoopbackHost::Played> requests = Requests();
    EXPECT_EQ(requests.size(), 2000u);
    EXPECT_EQ(Heard().size(), 0u);
    size_t accepted = 0;
    for (const LoopbackHost::Played& p : requests) accepted += p.accepted ? 1 : 0;
    EXPECT_EQ(accepted, 1u);

    // Counts the buffer cannot hold, and entries without numbers (all three were resolutions).
    for (int32_t count : {-7, INT_MIN, 2001, INT_MAX}) {
        scenario->list.count = count;
        host->Step();
        EXPECT_EQ(Block()->count, count < 0 ? 0 : 2000) << count;
    }
    scenario->list.count = 3;
    scenario->list.entries[0].latitude = NAN;
    scenario->list.entries[1].altitude = INFINITY;
    Place(2, 3.0, 0.0);
    host->Listen(kToneFrames + 100);
    Requests();
    host->Step();
    EXPECT_EQ(Block()->valid, 1);
    EXPECT_EQ(Block()->targets[0].threatClass, kThreatOther);
    EXPECT_EQ(Block()->targets[1].threatClass, kThreatOther);
    EXPECT_EQ(Block()->targets[2].threatClass, kThreatTrafficAdvisory);
    EXPECT_EQ(Block()->resolutionAdvisory, 0);
    EXPECT_EQ(Heard(), std::vector<int32_t>{kClearConflict}) << "only the aircraft still known is cleared";
}

}  // namespace
