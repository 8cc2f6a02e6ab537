// A simulator writer that records what it was asked to do, one line per call, so tests can
// compare whole sequences of writes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "plugins/zel/simulator_writer.h"

namespace ZelCommandsTest {

class FakeSimulatorWriter : public Zel::SimulatorWriter {
public:
    // Latitude and longitude to four decimals and altitude rounded to whole units, so equal calls
    // give equal lines.
    bool WritePosition(const DataSetPosition& p) override {
        return Note("position %.4f %.4f %.0f", p.latitude, p.longitude, p.altitudeAboveGround);
    }
    bool WriteFuelLevels(float centre, float left, float right) override {
        return Note("fuel %.3f %.3f %.3f", centre, left, right);
    }
    bool WriteEngineFire(int engine, int32_t value) override { return Note("fire %d %d", engine, value); }
    // The surface variable is recorded as its integer value.
    bool WriteSurface(Zel::SurfaceVariable variable, float value) override {
        return Note("surface %d %.3f", static_cast<int>(variable), value);
    }
    // Built with std::string rather than Note, so any number of weights fits; each weight is cut
    // to an int, so 12.9 shows as 12.
    bool WritePayload(const float* weights, int count) override {
        std::string line = "payload " + std::to_string(count);
        for (int i = 0; i < count; ++i) line += " " + std::to_string(static_cast<int>(weights[i]));
        calls.push_back(line);
        return true;
    }
    bool SetWeatherTheme(const std::string& theme) override { return Note("theme %s", theme.c_str()); }
    bool SetWeatherObservation(int32_t seconds, const std::string& observation) override {
        return Note("observation %d %s", seconds, observation.c_str());
    }
    bool SetTrafficDensity(const uint32_t p[5], uint32_t level) override {
        return Note("traffic %u %u %u %u %u level %u", p[0], p[1], p[2], p[3], p[4], level);
    }

    // One line per call in call order, for tests to compare with an expected list.
    std::vector<std::string> calls;

private:
    template <typename... Args>
    bool Note(const char* format, Args... args) {
        char line[256];
        std::snprintf(line, sizeof(line), format, args...);
        calls.push_back(line);
        return true;
    }
};

}  // namespace ZelCommandsTest
