// The commands that write the simulator directly: position, weather, traffic density, fuel and
// payload, as the writer is asked for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zel_commands/fake_simulator_writer.h"
#include "plugins/zel/simulator_commands.h"
#include "tests/support/log_capture.h"
#include "varnel/data_ids.h"

namespace ZelCommandsTest {

namespace {

// A fixture that builds SimulatorCommands over a fake writer, so each test checks the text lines
// the writer records for a command rather than a running simulator.
class CommandWrites : public ::testing::Test {
protected:
    // Clears the writer's log before executing, so the result holds only the calls made by this
    // one command even when a test sends several in turn; it also fails the test if the command
    // queued any event.
    std::vector<std::string> Send(int32_t id, const void* payload) {
        writer.calls.clear();
        commands.Execute(id, payload);
        EXPECT_TRUE(queue.Take().empty()) << "writes queue no events";
        return writer.calls;
    }

    Zel::EventQueue queue;
    FakeSimulatorWriter writer;
    Zel::FlightDataRecord record;
    DataSimAutopilot autopilot;
    DataFuel fuel;
    Zel::SimulatorCommands commands{{queue, writer, record, autopilot, [] { return true; }}};
    // Captures ZEL's log messages so tests can check refusals and warnings by their text.
    TestSupport::LogCapture log;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(CommandWrites, PositionIsWrittenAsGiven) {
    DataSetPosition p;
    p.latitude = 40.6413;
    p.longitude = -73.7781;
    p.altitudeAboveGround = 3000.0f;
    // Latitude and longitude are passed on unchanged and the altitude above ground is written as
    // the whole number 3000.
    EXPECT_EQ(Send(kDataSetPosition, &p), Calls{"position 40.6413 -73.7781 3000"});
}

TEST_F(CommandWrites, WeatherThemeAndObservation) {
    DataSetWeatherTheme theme{"weather/themes/fair"};
    EXPECT_EQ(Send(kDataSetWeatherTheme, &theme), Calls{"theme weather/themes/fair"});
    // The writer line puts the transition seconds first and the observation text after them.
    DataSetWeather weather{"GLOB METAR 000000Z 24008KT", 30};
    EXPECT_EQ(Send(kDataSetWeather, &weather), Calls{"observation 30 GLOB METAR 000000Z 24008KT"});
    // A negative transition time is no time at all, not four billion seconds.
    DataSetWeather negative{"GLOB METAR", -5};
    EXPECT_EQ(Send(kDataSetWeather, &negative), Calls{"observation 0 GLOB METAR"});
}

TEST_F(CommandWrites, TrafficPercentagesAndAirportLevel) {
    struct Case {
        DataSetTraffic traffic;
        const char* expected;
    };
    // Each of the first four fractions becomes a percentage, and the fifth number in the line
    // repeats the fourth percentage. The level comes from the fifth fraction and rises only above
    // each boundary: 0.2 gives 0 but 0.21 gives 1, 0.8 gives 3 but 0.81 gives 4, and 0.95 gives 4
    // but 0.96 gives 5.
    const Case cases[] = {
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.96f}, "traffic 10 20 30 40 40 level 5"},
        {{1.0f, 0.0f, 0.5f, 0.25f, 0.95f}, "traffic 100 0 50 25 25 level 4"},
        {{0, 0, 0, 0, 0.81f}, "traffic 0 0 0 0 0 level 4"},
        {{0, 0, 0, 0, 0.8f}, "traffic 0 0 0 0 0 level 3"},
        {{0, 0, 0, 0, 0.61f}, "traffic 0 0 0 0 0 level 3"},
        {{0, 0, 0, 0, 0.41f}, "traffic 0 0 0 0 0 level 2"},
        {{0, 0, 0, 0, 0.21f}, "traffic 0 0 0 0 0 level 1"},
        {{0, 0, 0, 0, 0.2f}, "traffic 0 0 0 0 0 level 0"},
        // Fractions outside 0..1 are held there rather than wrapped into huge percentages.
        {{-0.5f, 3.0f, 0, 0, -1.0f}, "traffic 0 100 0 0 0 level 0"},
    };
    // Each case is a separate Send, so one wrong row does not hide the rows after it.
    for (const Case& c : cases) EXPECT_EQ(Send(kDataSetTraffic, &c.traffic), Calls{c.expected});
}

TEST_F(CommandWrites, FuelIsWrittenAsFractionsOfEachTank) {
    fuel.centreCapacity = 28000.0f;
    fuel.leftCapacity = 8500.0f;
    fuel.rightCapacity = 8500.0f;
    // The capacities must be noted before the write, because each tank's quantity is written as a
    // fraction of its capacity: 14000/28000 = 0.500, 8500/8500 = 1.000 and 2125/8500 = 0.250, each
    // printed to three decimals.
    commands.NoteTankCapacities(fuel);
    DataSetFuel set{14000.0f, 8500.0f, 2125.0f};
    EXPECT_EQ(Send(kDataSetFuel, &set), Calls{"fuel 0.500 1.000 0.250"});
}

TEST_F(CommandWrites, FuelWithoutAKnownCapacityIsNotWritten) {
    fuel.centreCapacity = 28000.0f;
    fuel.leftCapacity = 0.0f;
    fuel.rightCapacity = 8500.0f;
    // A zero capacity on the left tank refuses the whole write: none of the three tanks is
    // written.
    commands.NoteTankCapacities(fuel);
    DataSetFuel set{1000.0f, 1000.0f, 1000.0f};
    EXPECT_TRUE(Send(kDataSetFuel, &set).empty());
    EXPECT_TRUE(log.Contains("Fuel not set: a tank capacity is unknown."));
}

TEST_F(CommandWrites, PayloadCountIsHeldToTheSixteenStations) {
    DataSetPayload payload;
    // Station i weighs 100 × (i + 1), so the printed weights show exactly which stations were
    // written.
    for (int i = 0; i < DataSetPayload::kStations; ++i) payload.weights[i] = 100.0f * (i + 1);
    struct Case {
        int32_t count;
        const char* expected;  // null: nothing written
    };
    // Counts above sixteen write all sixteen stations, while zero and negative counts write
    // nothing at all.
    const Case cases[] = {
        {3, "payload 3 100 200 300"},
        {1, "payload 1 100"},
        {16, "payload 16 100 200 300 400 500 600 700 800 900 1000 1100 1200 1300 1400 1500 1600"},
        {17, "payload 16 100 200 300 400 500 600 700 800 900 1000 1100 1200 1300 1400 1500 1600"},
        {1000000, "payload 16 100 200 300 400 500 600 700 800 900 1000 1100 1200 1300 1400 1500 1600"},
        {0, nullptr},
        {-1, nullptr},
    };
    for (const Case& c : cases) {
        payload.count = c.count;
        Calls calls = Send(kDataSetPayload, &payload);
        if (c.expected == nullptr) {
            EXPECT_TRUE(calls.empty()) << c.count;
        } else {
            EXPECT_EQ(calls, Calls{c.expected}) << c.count;
        }
    }
    // The capture keeps messages across the loop, so the warning from the count of 17 is still
    // found after the later cases.
    EXPECT_TRUE(log.Contains("Payload station count 17 cut to 16."));
}

}  // namespace ZelCommandsTest
