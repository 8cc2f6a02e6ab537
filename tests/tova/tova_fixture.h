// A fake bus for the autoflight logic: the simulator link's state blocks as plain records the
// test sets, every ID 21 command sent, and a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/null_system.h"
#include "plugins/tova/autoflight.h"
#include "varnel/data_sim_commands.h"
#include "varnel/mcp_command.h"

namespace TovaTest {

/// (command, value) as sent through ID 21.
using Sent = std::pair<int32_t, float>;

class FakeSystem : public TestSupport::NullSystem {
public:
    FakeSystem();

    bool GetData(int32_t id, void** out) override;
    bool SetData(int32_t id, void* payload) override;

    /// Whether the simulator link answers at all (false: every block read fails).
    bool linkPresent = true;
    DataAttitude attitude;
    DataMcp sim;
    DataHeading heading;
    DataAltitude altitude;
    DataAirspeed airspeed;
    DataVerticalSpeed verticalSpeed;
    DataNavReceiver nav;
    DataPosition position;
    DataRadioAltitude radioAltitude;
    std::vector<Sent> sent;
};

class AutoflightTest : public ::testing::Test {
protected:
    AutoflightTest() : autoflight(&bus, [this] { return now; }) {}

    DataMcp& Mcp() { return *autoflight.Mcp(); }
    DataMcp& Sim() { return bus.sim; }
    void Command(int32_t number, float value = 0.0f) {
        DataMcpCommand c;
        c.command = number;
        c.value = value;
        autoflight.HandleCommand(c);
    }
    /// Forgets what was sent so far, runs one step and returns what it sent.
    std::vector<Sent> StepSends() {
        bus.sent.clear();
        autoflight.Step();
        return bus.sent;
    }
    const DataFma& Read() { return *autoflight.Annunciate(); }
    bool WasSent(int32_t command) const;
    bool WasSent(int32_t command, float value) const;

    FakeSystem bus;
    double now = 1000.0;
    Tova::Autoflight autoflight;
};

}  // namespace TovaTest
