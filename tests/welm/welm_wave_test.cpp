// Proof that an advisory is really heard: the whole host (settings, audio engine, plug-ins) runs
// with OpenAL's wave-file writer as its output device, and the spoken "Traffic" asset's samples
// are found in the written file. OpenAL reads its configuration once per process, so the run
// happens in a child process of its own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/system/system.h"
#include "shared/assets/asset_reader.h"
#include "shared/file/file.h"
#include "tests/support/temp_folder.h"
#include "tests/welm/fake_traffic_source.h"
#include "varnel/data_traffic.h"

namespace {

constexpr double kNmPerDegree = 3441.0353971260033 * 0.017453292519943295;

struct Wave {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t ReadU16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The RIFF chunks of a wave file; a data size left open by the writer runs to the file's end.
bool ParseWave(const std::vector<uint8_t>& bytes, Wave* out) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = ReadU32(bytes, at + 4);
        size_t body = at + 8;
        size_t available = std::min<size_t>(size, bytes.size() - body);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            out->channels = ReadU16(bytes, body + 2);
            out->rate = static_cast<int>(ReadU32(bytes, body + 4));
            out->bits = ReadU16(bytes, body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (size == 0 || size == 0xFFFFFFFFu) available = bytes.size() - body;
            for (size_t i = 0; i + 1 < available; i += 2)
                out->samples.push_back(static_cast<int16_t>(ReadU16(bytes, body + i)));
            return out->channels > 0;
        }
        at = body + available + (available & 1);
    }
    return false;
}

std::vector<int16_t> Samples16(const Assets::SoundAsset& sound) {
    std::vector<int16_t> out;
    for (size_t i = 0; i + 1 < sound.data.size(); i += 2)
        out.push_back(static_cast<int16_t>(sound.data[i] | sound.data[i + 1] << 8));
    return out;
}

// Index of the first sample louder than a twentieth of the loudest one.
size_t Onset(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(static_cast<int>(samples[i])) * 20 > peak) return i;
    return samples.size();
}

// Normalised correlation of `reference` with `heard` starting at `offset`.
double Likeness(const std::vector<int16_t>& heard, size_t offset, const std::vector<int16_t>& reference) {
    if (offset + reference.size() > heard.size()) return 0.0;
    double both = 0.0, a = 0.0, b = 0.0;
    for (size_t i = 0; i < reference.size(); ++i) {
        double h = heard[offset + i], r = reference[i];
        both += h * r;
        a += h * h;
        b += r * r;
    }
    return a > 0.0 && b > 0.0 ? both / std::sqrt(a * b) : 0.0;
}

long FileSize(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return 0;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fclose(file);
    return size;
}

// The whole run in the child; 0 when the advisory was found in the wave file. Reasons on stderr.
int HearTrafficThroughTheWaveWriter() {
    TestSupport::TempFolder work;
    if (chdir(work.Path().c_str()) != 0) return 10;
    TestSupport::MakeFolders(work / "data/SND");
    TestSupport::MakeFolders(work / "Plugins");
    for (const char* name : {"Traffic", "ClearConflict", "Climb", "ClimbCrossingClimb", "MaintainVerticalSpeed",
                             "MaintainVerticalSpeedCrossing", "IncreaseClimb", "ClimbNow", "AdjustVerticalSpeed"}) {
        std::string from = std::string(VARNEL_BUILD_DATA_DIR) + "/SND/" + name + ".sndx";
        if (!TestSupport::FileExists(from)) {
            fprintf(stderr, "missing %s (the build speaks it with espeak-ng)\n", from.c_str());
            return 11;
        }
        TestSupport::CopyFile(from, work / ("data/SND/" + std::string(name) + ".sndx"));
    }
    TestSupport::CopyFile(WELM_PLUGIN, work / "Plugins/WELM.so");
    TestSupport::CopyFile(TRAFFIC_SOURCE_PLUGIN, work / "Plugins/TrafficSource.so");

    Assets::SoundAsset traffic;
    if (Assets::LoadSoundAsset("data/SND/Traffic.sndx", &traffic) != Assets::AssetStatus::kOk ||
        traffic.format.channels != 1 || traffic.format.bitsPerSample != 16) {
        fprintf(stderr, "Traffic.sndx is not mono 16-bit\n");
        return 12;
    }
    const std::vector<int16_t> reference = Samples16(traffic);

    // The wave writer at the asset's own rate and channel count: no resampling, no panning.
    std::string wave = work / "output.wav";
    TestSupport::WriteTextFile(work / "alsoft.conf",
                               "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = " +
                                   std::to_string(traffic.format.samplesPerSec) +
                                   "\ndither = false\noutput-limiter = false\nhrtf = false\n[wave]\nfile = " + wave +
                                   "\n");
    setenv("ALSOFT_CONF", (work / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    TestSupport::WriteTextFile(work / "Config.txt",
                               "class Settings\n{\n  sound = 1;\n  WELMsound = 1;\n  class Windows\n  {\n  }\n}\n");

    auto scenario = std::make_unique<WelmTest::TrafficScenario>();
    scenario->management.latitude = 47.0;
    scenario->management.longitude = 8.0;
    scenario->altitude.altitude = 10000.0f;
    scenario->list.count = 1;
    scenario->list.entries[0].objectId = 2;
    scenario->list.entries[0].latitude = 47.0 + 2.5 / kNmPerDegree;
    scenario->list.entries[0].longitude = 8.0;
    scenario->list.entries[0].altitude = 10800.0f;

    long before = 0;
    {
        System system;
        system.shippedConfigPath = work / "Config.txt";
        system.pluginFolder = work / "Plugins";
        if (!system.Initialize()) {
            fprintf(stderr, "the host did not start\n");
            return 13;
        }
        if (!system.SetData(WelmTest::TrafficScenario::kUseScenario, scenario.get())) return 14;
        before = FileSize(wave);
        system.SimulationStep(0.01f);
        system.SimulationStep(0.01f);
        void* block = nullptr;
        if (!system.GetData(kDataTraffic, &block) ||
            static_cast<DataTraffic*>(block)->targets[0].threatClass != kThreatTrafficAdvisory) {
            fprintf(stderr, "no traffic advisory in block 42\n");
            return 15;
        }
        // The writer mixes in real time: wait until the advisory and a fifth of a second more
        // must have been written (a bound only against a hung writer).
        long needed = before + static_cast<long>(reference.size() + traffic.format.samplesPerSec / 5) * 2 + 8192;
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (FileSize(wave) < needed && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        system.Shutdown();  // closes the device, which completes the wave header
    }

    std::vector<uint8_t> bytes = ReadWholeFile(wave).value_or(std::vector<uint8_t>());
    Wave heard;
    if (!ParseWave(bytes, &heard)) {
        fprintf(stderr, "no readable wave file (%zu bytes)\n", bytes.size());
        return 16;
    }
    if (heard.channels != 1 || heard.bits != 16 || heard.rate != static_cast<int>(traffic.format.samplesPerSec)) {
        fprintf(stderr, "wave format %d ch %d bits %d Hz\n", heard.channels, heard.bits, heard.rate);
        return 17;
    }
    size_t heardOnset = Onset(heard.samples);
    size_t referenceOnset = Onset(reference);
    if (heardOnset >= heard.samples.size() || heardOnset < referenceOnset) {
        fprintf(stderr, "the wave file is silent (%zu samples)\n", heard.samples.size());
        return 18;
    }
    // The advisory starts where its onset lines up; allow a few samples of mixer granularity.
    double best = 0.0;
    size_t bestOffset = 0;
    for (long shift = -64; shift <= 64; ++shift) {
        long offset = static_cast<long>(heardOnset - referenceOnset) + shift;
        if (offset < 0) continue;
        double likeness = Likeness(heard.samples, static_cast<size_t>(offset), reference);
        if (likeness > best) best = likeness, bestOffset = static_cast<size_t>(offset);
    }
    if (best < 0.95) {
        fprintf(stderr, "the advisory's samples are not in the wave file (likeness %.3f)\n", best);
        return 19;
    }
    // Played once: nothing but silence after it.
    for (size_t i = bestOffset + reference.size(); i < heard.samples.size(); ++i) {
        if (std::abs(static_cast<int>(heard.samples[i])) > 64) {
            fprintf(stderr, "sound after the advisory at sample %zu\n", i);
            return 20;
        }
    }
    fprintf(stderr, "likeness %.4f at sample %zu of %zu\n", best, bestOffset, heard.samples.size());
    return 0;
}

TEST(WelmWaveOutput, TheTrafficAdvisoryIsInTheWaveFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(HearTrafficThroughTheWaveWriter()), ::testing::ExitedWithCode(0), "likeness");
}

}  // namespace
