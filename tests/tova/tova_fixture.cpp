// The fake bus of the autoflight tests.
#include "tests/tova/tova_fixture.h"

#include "varnel/data_ids.h"

namespace TovaTest {

// Every block is marked valid and given values the tests count on: indicated altitude 5000, which
// APP sends and LVL CHG compares, the simulator's bank limit 25, airspeed 250 and radio altitude
// 5000.
FakeSystem::FakeSystem() {
    attitude.valid = 1;
    sim.valid = 1;
    sim.bankLimit = 25;
    heading.valid = 1;
    altitude.valid = 1;
    altitude.indicatedAltitude = 5000.0f;
    altitude.altitude = 5000.0f;
    airspeed.valid = 1;
    airspeed.indicatedAirspeed = 250.0f;
    verticalSpeed.valid = 1;
    nav.valid = 1;
    position.valid = 1;
    radioAltitude.valid = 1;
    radioAltitude.radioAltitude = 5000.0f;
}

bool FakeSystem::GetData(int32_t id, void** out) {
    // With no link every read fails, for known IDs too.
    if (!linkPresent) return false;
    void* block = nullptr;
    switch (id) {
    case kDataAttitude: block = &attitude; break;
    case kDataSimAutopilot: block = &sim; break;
    case kDataHeading: block = &heading; break;
    case kDataAltitude: block = &altitude; break;
    case kDataAirspeed: block = &airspeed; break;
    case kDataVerticalSpeed: block = &verticalSpeed; break;
    case kDataNavReceiver: block = &nav; break;
    case kDataPosition: block = &position; break;
    case kDataRadioAltitude: block = &radioAltitude; break;
    default: return false;
    }
    // out may be null; the call still reports that the block exists.
    if (out) *out = block;
    return true;
}

bool FakeSystem::SetData(int32_t id, void* payload) {
    // Only ID 21 writes are recorded, and only while the link is present; anything else is refused
    // without a record.
    if (id != kDataAutopilotCommand || !linkPresent) return false;
    const auto* record = static_cast<const DataAutopilotCommand*>(payload);
    sent.emplace_back(record->command, record->value);
    return true;
}

bool AutoflightTest::WasSent(int32_t command) const {
    for (const Sent& s : bus.sent) {
        if (s.first == command) return true;
    }
    return false;
}

// True if any record matches; the value is compared with exact float equality.
bool AutoflightTest::WasSent(int32_t command, float value) const {
    for (const Sent& s : bus.sent) {
        if (s.first == command && s.second == value) return true;
    }
    return false;
}

}  // namespace TovaTest
