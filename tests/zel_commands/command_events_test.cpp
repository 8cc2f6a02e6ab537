// The commands that become queued simulator events, checked event by event against the queue:
// the autopilot table, baro, pushback, slew, simulation commands and rates, engines and clock.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "plugins/zel/autopilot_commands.h"
#include "tests/zel_commands/fake_simulator_writer.h"
#include "plugins/zel/simulator_commands.h"
#include "tests/support/log_capture.h"
#include "varnel/data_ids.h"
#include "varnel/mcp_command.h"

namespace ZelCommandsTest {

namespace {

using Zel::EventQueue;
using Events = std::vector<std::pair<std::string, int32_t>>;

// Each case expects only its own events, so the helpers rely on Take to leave the queue empty;
// event indices become names through kSimCommandEventNames.
Events Drain(EventQueue& queue) {
    Events out;
    for (const auto& [event, data] : queue.Take()) out.emplace_back(Zel::kSimCommandEventNames[event], data);
    return out;
}

// A queue of one KOHLSMAN_SET 16208 shows as "KOHLSMAN_SET 16208; ", so a failed EXPECT_EQ prints
// the whole sequence side by side.
std::string Show(const Events& events) {
    std::string out;
    for (const auto& [name, data] : events) out += name + " " + std::to_string(data) + "; ";
    return out;
}

/// The simulator's autopilot as block 14 would show it.
DataSimAutopilot SampleAutopilot() {
    // The values have fractions and edges on purpose: speed 250.7 steps to 251 and 249, so steps
    // start from the truncated 250; heading 90.6 gives 91 and 89; course2 359 steps up to 360 with
    // no wrap; vertical speed −1500 goes to −1400 up and −1600 down.
    DataSimAutopilot s;
    s.valid = 1;
    s.speed = 250.7f;
    s.mach = 0.78f;
    s.altitude = 12000.0f;
    s.verticalSpeed = -1500.0f;
    s.heading = 90.6f;
    s.course1 = 45.0f;
    s.course2 = 359.0f;
    return s;
}

}  // namespace

TEST(AutopilotCommands, EachNumberQueuesItsEvents) {
    struct Case {
        int command;
        float value;
        Events expected;
    };
    // Set values are truncated toward zero (280.9 to 280, −700.5 to −700); altitude steps by 100
    // from 12000. kMcpSpeed and kMcpHeadingSelect queue the hold first and then the current value,
    // truncated, as the new target.
    const Case cases[] = {
        {kMcpSpeedSet, 280.9f, {{"AP_SPD_VAR_SET", 280}}},
        {kMcpSpeedUp, 0, {{"AP_SPD_VAR_SET", 251}}},
        {kMcpSpeedDown, 0, {{"AP_SPD_VAR_SET", 249}}},
        {kMcpMachSet, 1.5f, {{"AP_MACH_VAR_INC", 1}}},
        {kMcpMachUp, 0, {{"AP_MACH_VAR_INC", 1}}},
        {kMcpMachDown, 0, {{"AP_MACH_VAR_DEC", 0}}},
        {kMcpVerticalSpeedSet, -700.5f, {{"AP_VS_VAR_SET_ENGLISH", -700}}},
        {kMcpVerticalSpeedUp, 0, {{"AP_VS_VAR_SET_ENGLISH", -1400}}},
        {kMcpVerticalSpeedDown, 0, {{"AP_VS_VAR_SET_ENGLISH", -1600}}},
        {kMcpHeadingSet, 270.0f, {{"HEADING_BUG_SET", 270}}},
        {kMcpHeadingUp, 0, {{"HEADING_BUG_SET", 91}}},
        {kMcpHeadingDown, 0, {{"HEADING_BUG_SET", 89}}},
        {kMcpAltitudeSet, 35000.0f, {{"AP_ALT_VAR_SET_ENGLISH", 35000}}},
        {kMcpAltitudeUp, 0, {{"AP_ALT_VAR_SET_ENGLISH", 12100}}},
        {kMcpAltitudeDown, 0, {{"AP_ALT_VAR_SET_ENGLISH", 11900}}},
        {kMcpCourse1Set, 123.0f, {{"VOR1_SET", 123}}},
        {kMcpCourse1Up, 0, {{"VOR1_SET", 46}}},
        {kMcpCourse1Down, 0, {{"VOR1_SET", 44}}},
        {kMcpCourse2Set, 5.0f, {{"VOR2_SET", 5}}},
        {kMcpCourse2Up, 0, {{"VOR2_SET", 360}}},
        {kMcpCourse2Down, 0, {{"VOR2_SET", 358}}},
        {kMcpBankDown, 0, {{"AP_MAX_BANK_DEC", 0}}},
        {kMcpBankUp, 0, {{"AP_MAX_BANK_INC", 0}}},
        {kMcpN1, 0, {{"AP_N1_HOLD", 0}}},
        {kMcpSpeed, 0, {{"AP_AIRSPEED_HOLD", 1}, {"AP_SPD_VAR_SET", 250}}},
        {kMcpSpeedHoldOn, 0, {{"AP_AIRSPEED_ON", 1}}},
        {kMcpSpeedHoldOff, 0, {{"AP_AIRSPEED_OFF", 1}}},
        {kMcpLnav, 0, {{"AP_LOC_HOLD", 0}}},
        {kMcpHeadingSelect, 0, {{"AP_HDG_HOLD", 0}, {"HEADING_BUG_SET", 90}}},
        {kMcpHeadingHoldOn, 0, {{"AP_HDG_HOLD_ON", 0}}},
        {kMcpHeadingHoldOff, 0, {{"AP_HDG_HOLD_OFF", 0}}},
        {kMcpVorLoc, 0, {{"AP_NAV1_HOLD", 0}}},
        {kMcpNavHoldOn, 0, {{"AP_NAV1_HOLD_ON", 0}}},
        {kMcpNavHoldOff, 0, {{"AP_NAV1_HOLD_OFF", 0}}},
        {kMcpApproach, 0, {{"AP_APR_HOLD", 0}}},
        {kMcpApproachHoldOn, 0, {{"AP_APR_HOLD_ON", 0}}},
        {kMcpApproachHoldOff, 0, {{"AP_APR_HOLD_OFF", 0}}},
        {kMcpAltitudeHold, 0, {{"AP_ALT_HOLD", 0}}},
        {kMcpAltitudeHoldOn, 0, {{"AP_ALT_HOLD_ON", 0}}},
        {kMcpAltitudeHoldOff, 0, {{"AP_ALT_HOLD_OFF", 0}}},
        {kMcpCommandA, 0, {{"AP_MASTER", 0}}},
        {kMcpMasterToggle, 0, {{"AP_MASTER", 0}}},
        {kMcpAutopilotOff, 0, {{"AUTOPILOT_OFF", 0}}},
        {kMcpCommandB, 0, {{"AUTOPILOT_ON", 0}}},
        {kMcpAutothrottleDisarm, 0, {{"AUTO_THROTTLE_ARM", 0}}},
        {kMcpAutothrottleArm, 0, {{"AUTO_THROTTLE_ARM", 0}}},
        {kMcpTakeoffGoAround, 0, {{"AUTO_THROTTLE_TO_GA", 0}}},
        {kMcpFlightDirectorLeftOff, 0, {{"TOGGLE_FLIGHT_DIRECTOR", 0}}},
        {kMcpFlightDirectorRightOn, 0, {{"TOGGLE_FLIGHT_DIRECTOR", 0}}},
        {kMcpDisengage, 0, {{"AUTOPILOT_OFF", 0}}},
    };
    // One autopilot state serves every case; a fresh queue per case keeps the events apart.
    DataSimAutopilot s = SampleAutopilot();
    for (const Case& c : cases) {
        EventQueue queue;
        Zel::QueueAutopilotCommand({c.command, c.value}, s, queue);
        EXPECT_EQ(Show(Drain(queue)), Show(c.expected)) << "command " << c.command;
    }
}

TEST(AutopilotCommands, NumbersWithoutEventsAndOutsideTheRangeQueueNothing) {
    // 22 is the bank selector, which the autoflight plug-in turns into 23 or 24 itself.
    // No control sends 26 or 59; V/S and the CWS switches stay in the autoflight plug-in.
    const int silent[] = {kMcpCommandFirst - 1, -1, kMcpBankSelector, 26, kMcpVerticalSpeed, kMcpCwsA, kMcpCwsB,
                          59, kMcpCommandLast + 1, 1000};
    DataSimAutopilot s = SampleAutopilot();
    for (int command : silent) {
        EventQueue queue;
        Zel::QueueAutopilotCommand({command, 100.0f}, s, queue);
        EXPECT_TRUE(queue.Take().empty()) << "command " << command;
    }
}

TEST(AutopilotCommands, ValuesBeyondTheIntegerRangeAreHeldNotUndefined) {
    DataSimAutopilot s = SampleAutopilot();
    EventQueue queue;
    // Out-of-range values clamp to the int32 ends, 2147483647 and −2147483648, and NaN gives 0;
    // all three share one queue, and the order of the calls is kept.
    Zel::QueueAutopilotCommand({kMcpSpeedSet, 1e20f}, s, queue);
    Zel::QueueAutopilotCommand({kMcpSpeedSet, -1e20f}, s, queue);
    Zel::QueueAutopilotCommand({kMcpHeadingSet, std::numeric_limits<float>::quiet_NaN()}, s, queue);
    EXPECT_EQ(Show(Drain(queue)), "AP_SPD_VAR_SET 2147483647; AP_SPD_VAR_SET -2147483648; HEADING_BUG_SET 0; ");
}

/// The commands object over a queue, a fake writer and a record, connected unless told otherwise.
class CommandEvents : public ::testing::Test {
protected:
    // The payload goes to Execute untyped; the id alone decides how it is read.
    void Send(int32_t id, const void* payload) { commands.Execute(id, payload); }
    Events Queued() { return Drain(queue); }

    EventQueue queue;
    FakeSimulatorWriter writer;
    Zel::FlightDataRecord record;
    DataSimAutopilot autopilot = SampleAutopilot();
    // The link check is a lambda that reads this flag on each call, so a test can cut the link
    // after construction.
    bool connected = true;
    // commands is declared after the queue, writer, record and autopilot it is built from, so they
    // exist before it does; moving it above them would build it from members not yet constructed.
    Zel::SimulatorCommands commands{{queue, writer, record, autopilot, [this] { return connected; }}};
    TestSupport::LogCapture log;
};

TEST_F(CommandEvents, BaroDropsTheFractionBeforeSixteenths) {
    // The fraction goes before the multiply by 16: 1013.9 gives 1013 · 16 = 16208, not 1013.9 · 16
    // ≈ 16222; 29.92 gives 464 and 0.5 gives 0.
    const std::pair<float, int32_t> cases[] = {{1013.9f, 1013 * 16}, {1013.0f, 1013 * 16}, {29.92f, 29 * 16}, {0.5f, 0}};
    for (const auto& [hpa, data] : cases) {
        DataBaroSet baro{hpa};
        Send(kDataBaroSet, &baro);
        EXPECT_EQ(Show(Queued()), Show({{"KOHLSMAN_SET", data}})) << hpa;
    }
}

TEST_F(CommandEvents, PushbackModes) {
    // Every mode starts by disabling the tug; stop then selects 3 without toggling pushback, and
    // modes 4 and −1 stop after the disable.
    const std::pair<int32_t, Events> cases[] = {
        {kPushbackStop, {{"TUG_DISABLE", 1}, {"SELECT_3", 1}}},
        {kPushbackTailLeft, {{"TUG_DISABLE", 1}, {"TOGGLE_PUSHBACK", 1}, {"SELECT_1", 1}}},
        {kPushbackTailRight, {{"TUG_DISABLE", 1}, {"TOGGLE_PUSHBACK", 1}, {"SELECT_2", 1}}},
        {kPushbackStraight, {{"TUG_DISABLE", 1}, {"TOGGLE_PUSHBACK", 1}, {"SELECT_4", 1}}},
        {4, {{"TUG_DISABLE", 1}}},
        {-1, {{"TUG_DISABLE", 1}}},
    };
    for (const auto& [mode, expected] : cases) {
        DataSetPushback pushback{mode};
        Send(kDataSetPushback, &pushback);
        EXPECT_EQ(Show(Queued()), Show(expected)) << "mode " << mode;
    }
}

TEST_F(CommandEvents, SlewZeroesTheAxesThenMovesOne) {
    // Each slew command turns slewing on or off and zeroes all four axes before any move, so a new
    // direction never adds to the last one.
    const Events zeroes = {{"AXIS_SLEW_SIDEWAYS_SET", 0}, {"AXIS_SLEW_AHEAD_SET", 0}, {"AXIS_SLEW_HEADING_SET", 0},
                           {"AXIS_SLEW_ALT_SET", 0}};
    const std::pair<int32_t, std::pair<std::string, int32_t>> moves[] = {
        {kSlewLeft, {"AXIS_SLEW_SIDEWAYS_SET", -2000}},    {kSlewRight, {"AXIS_SLEW_SIDEWAYS_SET", 2000}},
        {kSlewAhead, {"AXIS_SLEW_AHEAD_SET", 2000}},       {kSlewBack, {"AXIS_SLEW_AHEAD_SET", -2000}},
        {kSlewUp, {"AXIS_SLEW_ALT_SET", -2000}},           {kSlewDown, {"AXIS_SLEW_ALT_SET", 2000}},
        {kSlewTurnLeft, {"AXIS_SLEW_HEADING_SET", -2000}}, {kSlewTurnRight, {"AXIS_SLEW_HEADING_SET", 2000}},
    };
    for (const auto& [direction, move] : moves) {
        DataSetSlew slew{direction};
        Send(kDataSetSlew, &slew);
        Events expected = {{"SLEW_ON", 1}};
        expected.insert(expected.end(), zeroes.begin(), zeroes.end());
        expected.push_back(move);
        EXPECT_EQ(Show(Queued()), Show(expected)) << "direction " << direction;
    }
    // Direction 0 ends slewing and leaves every axis still; an unknown one only stops the axes.
    DataSetSlew off{0};
    Send(kDataSetSlew, &off);
    Events expected = {{"SLEW_OFF", 1}};
    expected.insert(expected.end(), zeroes.begin(), zeroes.end());
    EXPECT_EQ(Show(Queued()), Show(expected));
    DataSetSlew unknown{9};
    Send(kDataSetSlew, &unknown);
    // An unknown direction 9 gives the same sequence as 0 but with SLEW_ON, and no axis moves.
    expected[0] = {"SLEW_ON", 1};
    EXPECT_EQ(Show(Queued()), Show(expected));
}

TEST_F(CommandEvents, SimulationCommands) {
    const std::pair<int32_t, Events> cases[] = {
        {1, {{"PAUSE_ON", 1}}},     {2, {{"PAUSE_OFF", 1}}},        {3, {{"SITUATION_RESET", 1}}},
        {4, {{"ABORT", 1}}},        {5, {{"SIM_RESET", 1}}},        {6, {}},
        {7, {{"RELOAD_USER_AIRCRAFT", 1}}}, {8, {{"REFRESH_SCENERY", 1}}},
    };
    for (const auto& [command, expected] : cases) {
        DataSimulationCommand c{command, 0};
        Send(kDataSimulationCommand, &c);
        EXPECT_EQ(Show(Queued()), Show(expected)) << "command " << command;
    }
    EXPECT_FALSE(log.Contains("Unknown simulation command."));
    // 0, 10 and −3 fall outside 1–9 and queue nothing.
    for (int32_t unknown : {0, 10, -3}) {
        DataSimulationCommand c{unknown, 0};
        Send(kDataSimulationCommand, &c);
        EXPECT_TRUE(Queued().empty()) << unknown;
    }
    // The log folds repeated lines, so the first one stands for all three.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"error: Unknown simulation command."});
}

TEST_F(CommandEvents, SimulationRateStepsByWholePowersOfTwo) {
    struct Case {
        float current;
        int32_t requested;
        Events expected;
    };
    // The steps are the truncated log2 of the request minus that of the current rate: 1 to 3 is 1
    // − 0 = one increase, 0.25 to 1 is 0 − (−2) = two, and 128 to 1 is 0 − 7 = seven decreases.
    const Case cases[] = {
        {1, 4, {{"SIM_RATE_INCR", 1}, {"SIM_RATE_INCR", 1}}},
        {4, 1, {{"SIM_RATE_DECR", 1}, {"SIM_RATE_DECR", 1}}},
        {1, 3, {{"SIM_RATE_INCR", 1}}},  // truncated logarithms 0 and 1
        {2, 2, {}},
        {0.25f, 1, {{"SIM_RATE_INCR", 1}, {"SIM_RATE_INCR", 1}}},  // a quarter is two halvings below 1
        {128, 1, Events(7, {"SIM_RATE_DECR", 1})},
    };
    for (const Case& c : cases) {
        record.Set(Zel::kSimulationRate, c.current);
        DataSimulationCommand rate{9, c.requested};
        Send(kDataSimulationCommand, &rate);
        EXPECT_EQ(Show(Queued()), Show(c.expected)) << c.current << " -> " << c.requested;
        // Queuing the steps never writes the record.
        EXPECT_EQ(record.Get(Zel::kSimulationRate), c.current) << "only the simulator's report changes it";
    }
}

TEST_F(CommandEvents, SimulationRateThatIsNotPositiveChangesNothing) {
    struct Case {
        float current;
        int32_t requested;
        const char* why;
    };
    const Case cases[] = {
        {1, 0, "the logarithm of 0 has no integer"},
        {1, -4, "a negative rate has no logarithm"},
        {0, 4, "no rate reported yet"},
        {std::numeric_limits<float>::infinity(), 1, "a rate that is no number"},
    };
    for (const Case& c : cases) {
        // The log is cleared for each case, so Contains checks only this case's message.
        log.Clear();
        record.Set(Zel::kSimulationRate, c.current);
        DataSimulationCommand rate{9, c.requested};
        Send(kDataSimulationCommand, &rate);
        EXPECT_TRUE(Queued().empty()) << c.why;
        EXPECT_EQ(record.Get(Zel::kSimulationRate), c.current) << c.why;
        EXPECT_TRUE(log.Contains("Simulation rate " + std::to_string(c.requested) +
                                 " not set: the rates must be positive.")) << c.why;
    }
}

TEST_F(CommandEvents, EnginesAndClock) {
    struct Case {
        int32_t id;
        int32_t number;
        float value;
        Events expected;
    };
    // Auto-start 1 starts, 2 shuts down, and 3 queues nothing; the clock truncates hours 13.7 to
    // 13 and minutes 45.2 to 45, passes the day 200 whole, and queues nothing for numbers 0 and 5.
    const Case cases[] = {
        {kDataEngineAutoStart, 1, 0, {{"ENGINE_AUTO_START", 1}}},
        {kDataEngineAutoStart, 2, 0, {{"ENGINE_AUTO_SHUTDOWN", 1}}},
        {kDataEngineAutoStart, 3, 0, {}},
        {kDataSetClock, 1, 1.0f, {{"GEAR_SET", 1}}},
        {kDataSetClock, 2, 13.7f, {{"CLOCK_HOURS_SET", 13}}},
        {kDataSetClock, 3, 45.2f, {{"CLOCK_MINUTES_SET", 45}}},
        {kDataSetClock, 4, 200.0f, {{"ZULU_DAY_SET", 200}}},
        {kDataSetClock, 5, 1.0f, {}},
        {kDataSetClock, 0, 1.0f, {}},
    };
    for (const Case& c : cases) {
        DataEngineAutoStart engines{c.number};
        DataSetClock clock{c.number, c.value};
        // Both records are built in every case, and the id picks which one is sent.
        Send(c.id, c.id == kDataEngineAutoStart ? static_cast<const void*>(&engines) : &clock);
        EXPECT_EQ(Show(Queued()), Show(c.expected)) << c.id << " " << c.number;
    }
}

TEST_F(CommandEvents, NothingHappensWithoutALink) {
    connected = false;
    DataBaroSet baro{1013.0f};
    DataAutopilotCommand ap{kMcpSpeedSet, 250.0f};
    DataSetPosition position;
    DataSetPushback pushback{1};
    DataSetSlew slew{1};
    DataSetWeatherTheme theme{"weather/themes/fair"};
    DataSetWeather weather{"GLOB METAR", 10};
    DataSetTraffic traffic{0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    DataSetFuel fuelSet{1, 1, 1};
    DataSetPayload payload;
    // A count is set so the payload record is not empty.
    payload.count = 2;
    DataSimulationCommand pause{1, 0};
    DataEngineAutoStart start{1};
    DataSetClock clock{2, 3};
    const std::pair<int32_t, const void*> all[] = {
        {kDataBaroSet, &baro},          {kDataAutopilotCommand, &ap}, {kDataSetPosition, &position},
        {kDataSetPushback, &pushback},  {kDataSetSlew, &slew},        {kDataSetWeatherTheme, &theme},
        {kDataSetWeather, &weather},    {kDataSetTraffic, &traffic},  {kDataSetFuel, &fuelSet},
        {kDataSetPayload, &payload},    {kDataSimulationCommand, &pause}, {kDataEngineAutoStart, &start},
        {kDataSetClock, &clock},
    };
    // Every id is accepted by Handles, yet without the link nothing is queued and the writer gets
    // no calls.
    for (const auto& [id, record] : all) {
        EXPECT_TRUE(Zel::SimulatorCommands::Handles(id)) << id;
        Send(id, record);
    }
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(writer.calls.empty());
    // A null record is dropped too, connected or not.
    connected = true;
    // A null record is checked while connected, so it is the null and not the link that stops it.
    for (const auto& [id, record] : all) Send(id, nullptr);
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(writer.calls.empty());
}

TEST(SimulatorCommandIds, OnlyTheCommandIdsAreHandled) {
    for (int32_t id = -1; id <= 70; ++id) {
        // Over −1..70 only 19, 21–30, 32 and 34 are handled; these are thirteen ids, as many as
        // the records in the table of NothingHappensWithoutALink.
        bool expected = id == 19 || (id >= 21 && id <= 30) || id == 32 || id == 34;
        EXPECT_EQ(Zel::SimulatorCommands::Handles(id), expected) << id;
    }
}

}  // namespace ZelCommandsTest
