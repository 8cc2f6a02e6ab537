// Every command sent through the host's bus takes effect in simhost: autopilot, baro, position,
// pushback, slew, weather, traffic, fuel, payload, simulation control, engines and clock; and
// nothing is sent while there is no link.
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "tests/zel_commands/command_link_fixture.h"
#include "varnel/data_failures.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_fuel.h"
#include "varnel/data_gps_position.h"
#include "varnel/data_ids.h"
#include "varnel/data_mcp.h"
#include "varnel/data_payload.h"
#include "varnel/data_position.h"
#include "varnel/data_sim_commands.h"
#include "varnel/mcp_command.h"

namespace ZelCommandsTest {

// Each row sends one autopilot command and then steps until ZEL's autopilot block shows that
// simhost applied it.
TEST_F(ZelCommands, AutopilotTargetsAndModesReachTheSimulator) {
    // Each test starts its own simhost process, and the test stops at once if Port() is 0.
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    // Connect loads ZEL, waits for a valid position block and then opens the reader, so every
    // command below has a live link.
    Connect();
    // Fetches the block again on every call, so each predicate reads the values of the latest
    // step.
    auto ap = [&] { return Block<DataSimAutopilot>(kDataSimAutopilot); };
    struct Case {
        int32_t command;
        float value;
        std::function<bool(const DataSimAutopilot&)> reached;
    };
    // In order: the stepping commands start from what the previous rows set.
    const Case cases[] = {
        {kMcpSpeedSet, 250.0f, [](const DataSimAutopilot& s) { return s.speed == 250.0f; }},
        {kMcpSpeedUp, 0, [](const DataSimAutopilot& s) { return s.speed == 251.0f; }},
        {kMcpHeadingSet, 270.0f, [](const DataSimAutopilot& s) { return s.heading == 270.0f; }},
        {kMcpHeadingDown, 0, [](const DataSimAutopilot& s) { return s.heading == 269.0f; }},
        {kMcpAltitudeSet, 15000.0f, [](const DataSimAutopilot& s) { return s.altitude == 15000.0f; }},
        {kMcpAltitudeDown, 0, [](const DataSimAutopilot& s) { return s.altitude == 14900.0f; }},
        {kMcpVerticalSpeedSet, -800.0f, [](const DataSimAutopilot& s) { return s.verticalSpeed == -800.0f; }},
        {kMcpVerticalSpeedUp, 0, [](const DataSimAutopilot& s) { return s.verticalSpeed == -700.0f; }},
        {kMcpCourse1Set, 123.0f, [](const DataSimAutopilot& s) { return s.course1 == 123.0f; }},
        {kMcpCourse1Up, 0, [](const DataSimAutopilot& s) { return s.course1 == 124.0f; }},
        {kMcpCourse2Set, 300.0f, [](const DataSimAutopilot& s) { return s.course2 == 300.0f; }},
        {kMcpCourse2Down, 0, [](const DataSimAutopilot& s) { return s.course2 == 299.0f; }},
        {kMcpHeadingHoldOn, 0, [](const DataSimAutopilot& s) { return s.headingSelect == 1; }},
        {kMcpHeadingHoldOff, 0, [](const DataSimAutopilot& s) { return s.headingSelect == 0; }},
        {kMcpAltitudeHoldOn, 0, [](const DataSimAutopilot& s) { return s.altitudeHold == 1; }},
        {kMcpAltitudeHoldOff, 0, [](const DataSimAutopilot& s) { return s.altitudeHold == 0; }},
        {kMcpSpeedHoldOn, 0, [](const DataSimAutopilot& s) { return s.speedMode == 1; }},
        {kMcpSpeedHoldOff, 0, [](const DataSimAutopilot& s) { return s.speedMode == 0; }},
        {kMcpNavHoldOn, 0, [](const DataSimAutopilot& s) { return s.vorLoc == 1; }},
        {kMcpNavHoldOff, 0, [](const DataSimAutopilot& s) { return s.vorLoc == 0; }},
        {kMcpApproachHoldOn, 0, [](const DataSimAutopilot& s) { return s.approach == 1; }},
        {kMcpApproachHoldOff, 0, [](const DataSimAutopilot& s) { return s.approach == 0; }},
        {kMcpCommandB, 0, [](const DataSimAutopilot& s) { return s.commandA == 1 && s.commandB == 1; }},
        {kMcpAutopilotOff, 0, [](const DataSimAutopilot& s) { return s.commandA == 0; }},
    };
    for (const Case& c : cases) {
        DataAutopilotCommand command{c.command, c.value};
        // SetData returns true here because the bus takes this record id; the last test shows
        // false for an id that no command handles.
        EXPECT_TRUE(Send(kDataAutopilotCommand, command));
        // StepUntil keeps stepping the host until the predicate holds, and a failure names the
        // command id that did not arrive. Each stepping row moves by one unit from the row before
        // it: speed 250 to 251, heading 270 to 269 and courses by 1, while altitude moves by 100
        // (15000 to 14900) and vertical speed by 100 (-800 to -700).
        EXPECT_TRUE(StepUntil([&] { return c.reached(*ap()); })) << "command " << c.command;
    }
    // The flight director is a toggle: two presses bring it back.
    uint8_t director = ap()->flightDirectorLeft;
    DataAutopilotCommand toggle{kMcpFlightDirectorLeftOff, 0};
    Send(kDataAutopilotCommand, toggle);
    EXPECT_TRUE(StepUntil([&] { return ap()->flightDirectorLeft != director; }));
    Send(kDataAutopilotCommand, toggle);
    EXPECT_TRUE(StepUntil([&] { return ap()->flightDirectorLeft == director; }));
}

// Fractions of a hectopascal are dropped rather than rounded: 1013.9 arrives as 1013 and 990.4 as
// 990, each matched exactly since the default tolerance is zero.
TEST_F(ZelCommands, BaroSettingKeepsWholeHectopascals) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    DataBaroSet baro{1013.9f};
    EXPECT_TRUE(Send(kDataBaroSet, baro));
    EXPECT_TRUE(SimReaches("KOHLSMAN SETTING MB", "Millibars", 1013.0f));
    DataBaroSet low{990.4f};
    Send(kDataBaroSet, low);
    EXPECT_TRUE(SimReaches("KOHLSMAN SETTING MB", "Millibars", 990.0f));
}

TEST_F(ZelCommands, PositionWritePlacesTheAircraft) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    DataSetPosition p;
    p.latitude = 41.5;
    p.longitude = -72.25;
    p.altitudeAboveGround = 6000.0f;
    p.headingTrue = 90.0f;
    p.airspeedTrue = 250.0f;
    p.gearHandle = 1;
    p.onGround = 0;
    EXPECT_TRUE(Send(kDataSetPosition, p));
    auto position = [&] { return Block<DataPosition>(kDataPosition); };
    // The aircraft flies on from there, so only roughly where it was put.
    ASSERT_TRUE(StepUntil([&] {
        // Adding 72.25 to the longitude compares it with -72.25; a tolerance of 0.01 degree allows
        // for the drift of a few steps.
        return std::fabs(position()->latitude - 41.5) < 0.01 && std::fabs(position()->longitude + 72.25) < 0.01;
    }));
    EXPECT_EQ(position()->onGround, 0);
    // The altitude is checked through simhost's own variable, with 200 feet allowed for the climb
    // or descent since the write.
    EXPECT_NEAR(reader.Read("PLANE ALT ABOVE GROUND", "Feet"), 6000.0f, 200.0f);
}

TEST_F(ZelCommands, PushbackAndSlew) {
    // Verbose output makes simhost print each event it receives, and the slew check below reads
    // those lines.
    SimLinkTest::SimhostProcess simhost({"--verbose"});
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    DataSetPushback back{2};
    EXPECT_TRUE(Send(kDataSetPushback, back));
    // A pushback record of 2 is reported as state 2, while the stop record of 0 is reported as
    // state 3.
    EXPECT_TRUE(SimReaches("PUSHBACK STATE", "Enum", 2.0f));
    DataSetPushback stop{0};
    Send(kDataSetPushback, stop);
    EXPECT_TRUE(SimReaches("PUSHBACK STATE", "Enum", 3.0f));

    DataSetSlew ahead{3};
    EXPECT_TRUE(Send(kDataSetSlew, ahead));
    EXPECT_TRUE(SimReaches("IS SLEW ACTIVE", "Bool", 1.0f));
    DataSetSlew off{0};
    Send(kDataSetSlew, off);
    EXPECT_TRUE(SimReaches("IS SLEW ACTIVE", "Bool", 0.0f));
    // Turning slew off also stills every axis, in this order.
    std::string events = simhost.ErrorOutput();
    // The search starts from the last SLEW_OFF, and each axis is then looked for after the one
    // before it, so both order and presence are checked. If one axis is missing, the later
    // searches start at npos and fail too.
    size_t at = events.rfind("event SLEW_OFF 1");
    ASSERT_NE(at, std::string::npos);
    for (const char* axis : {"event AXIS_SLEW_SIDEWAYS_SET 0", "event AXIS_SLEW_AHEAD_SET 0",
                             "event AXIS_SLEW_HEADING_SET 0", "event AXIS_SLEW_ALT_SET 0"}) {
        size_t next = events.find(axis, at);
        EXPECT_NE(next, std::string::npos) << axis;
        at = next;
    }
}

// These effects are checked through the text simhost logs, since the test reads no simhost
// variable for them.
TEST_F(ZelCommands, WeatherThemeObservationAndTraffic) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    DataSetWeatherTheme theme{"weather/themes/foggedin"};
    EXPECT_TRUE(Send(kDataSetWeatherTheme, theme));
    const std::string observation =
        "GLOB METAR 000000Z 24008KT&D20000NG 9999D&B4500&D1500 3CU045&CU015FNVN000N 22/10 Q1018";
    DataSetWeather weather{observation, 5};
    EXPECT_TRUE(Send(kDataSetWeather, weather));
    DataSetTraffic traffic{0.1f, 0.2f, 0.3f, 0.4f, 0.9f};
    EXPECT_TRUE(Send(kDataSetTraffic, traffic));
    // Keeps stepping until the text appears, because simhost logs each command only after ZEL has
    // delivered it.
    auto logged = [&](const std::string& text) {
        return StepUntil([&] { return simhost.ErrorOutput().find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("set the weather theme \"weather/themes/foggedin\""));
    EXPECT_TRUE(logged("set the weather \"" + observation + "\""));
    // 0.9 gives level 4, the same mapping the writer test shows for fractions above 0.8 and up to
    // 0.95.
    EXPECT_TRUE(logged("set traffic density 10 20 30 40 40 level 4"));
}

TEST_F(ZelCommands, FuelAndPayload) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    auto fuel = [&] { return Block<DataFuel>(kDataFuel); };
    // A capacity must be known before the write, otherwise ZEL refuses the fuel write as the
    // writer test shows.
    ASSERT_GT(fuel()->centreCapacity, 0.0f);
    DataSetFuel set{12000.0f, 4000.0f, 5000.0f};
    EXPECT_TRUE(Send(kDataSetFuel, set));
    // The engines burn a little between the write and the reading.
    EXPECT_TRUE(StepUntil([&] {
        return std::fabs(fuel()->centreQuantity - 12000.0f) < 60.0f && std::fabs(fuel()->leftQuantity - 4000.0f) < 60.0f &&
               std::fabs(fuel()->rightQuantity - 5000.0f) < 60.0f;
    }));

    auto payload = [&] { return Block<DataPayload>(kDataPayload); };
    DataSetPayload weights;
    weights.weights[0] = 170.0f;
    weights.weights[1] = 180.0f;
    weights.weights[2] = 4500.0f;
    weights.weights[3] = 9999.0f;  // beyond the count: not written
    weights.count = 3;
    EXPECT_TRUE(Send(kDataSetPayload, weights));
    EXPECT_TRUE(StepUntil([&] {
        return payload()->stationWeight[0] == 170.0f && payload()->stationWeight[1] == 180.0f &&
               payload()->stationWeight[2] == 4500.0f;
    }));
    // Station 3 keeps its old weight because only three stations were counted.
    EXPECT_NE(payload()->stationWeight[3], 9999.0f);
    // A count past the stations writes the sixteen there are.
    for (int i = 0; i < DataSetPayload::kStations; ++i) weights.weights[i] = 10.0f * (i + 1);
    // A count of 40 is cut to 16, and the first and last stations (10 and 160) prove that the full
    // range was written.
    weights.count = 40;
    Send(kDataSetPayload, weights);
    EXPECT_TRUE(StepUntil([&] { return payload()->stationWeight[15] == 160.0f && payload()->stationWeight[0] == 10.0f; }));
    // Logged reads ZEL's log, where a warning carries its level as a prefix.
    EXPECT_TRUE(Logged("warning: Payload station count 40 cut to 16."));
}

TEST_F(ZelCommands, PauseResumeRateAndReset) {
    SimLinkTest::SimhostProcess simhost({"--verbose"});
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    auto ident = [&] { return Block<DataFlightIdent>(kDataFlightIdent); };
    // The simulation command's first field selects the action (1 pause, 2 resume, 9 set rate with
    // the second field as the rate, 3 reset, 8 refresh scenery); 6 and 12 are sent only for their
    // absence of effect or their error.
    DataSimulationCommand pause{1, 0};
    EXPECT_TRUE(Send(kDataSimulationCommand, pause));
    EXPECT_TRUE(StepUntil([&] { return ident()->simulationPaused == 1; }));
    DataSimulationCommand resume{2, 0};
    Send(kDataSimulationCommand, resume);
    EXPECT_TRUE(StepUntil([&] { return ident()->simulationPaused == 0; }));

    // Each rate waits until ZEL has simhost's report, so the next steps from the rate simhost has.
    const std::pair<int32_t, float> rates[] = {{4, 4.0f}, {1, 1.0f}, {3, 2.0f}, {1, 1.0f}};
    for (const auto& [asked, reached] : rates) {
        DataSimulationCommand rate{9, asked};
        Send(kDataSimulationCommand, rate);
        EXPECT_TRUE(SimReaches("SIMULATION RATE", "Number", reached)) << asked;
        // Waits until ZEL has simhost's report of the new rate, so the next row steps from the
        // rate simhost actually runs at.
        ASSERT_TRUE(CaughtUp());
    }
    // A zero rate is refused with an error before any rate event is sent.
    DataSimulationCommand zero{9, 0};
    Send(kDataSimulationCommand, zero);
    EXPECT_TRUE(Logged("error: Simulation rate 0 not set: the rates must be positive."));

    DataSimulationCommand reset{3, 0};
    Send(kDataSimulationCommand, reset);
    DataSimulationCommand nothing{6, 0};
    Send(kDataSimulationCommand, nothing);
    DataSimulationCommand refresh{8, 0};
    Send(kDataSimulationCommand, refresh);
    // Waiting for the refresh event is enough, because events leave in queue order: by then the
    // reset, sent earlier, must already be in the output.
    EXPECT_TRUE(StepUntil([&] { return simhost.ErrorOutput().find("event REFRESH_SCENERY 1") != std::string::npos; }));
    std::string events = simhost.ErrorOutput();
    EXPECT_NE(events.find("event SITUATION_RESET 1"), std::string::npos);
    // The reset must also come before the refresh, matching the order in which the two were sent.
    EXPECT_LT(events.find("event SITUATION_RESET 1"), events.find("event REFRESH_SCENERY 1"));
    // Four steps down from 4 and up to 1 again: no more rate events than that.
    size_t decrements = 0;
    // Restarting each search one character past the last match counts every occurrence, including
    // adjacent ones.
    for (size_t at = events.find("event SIM_RATE_DECR"); at != std::string::npos; at = events.find("event SIM_RATE_DECR", at + 1)) {
        ++decrements;
    }
    EXPECT_EQ(decrements, 3u);

    // Code 12 selects no action, so ZEL only logs an error for it.
    DataSimulationCommand unknown{12, 0};
    Send(kDataSimulationCommand, unknown);
    EXPECT_TRUE(Logged("error: Unknown simulation command."));
}

// simhost runs at most 128 times real time: a faster rate asked for is never reported, and the
// next change must step from the rate simhost has, not from the one asked for.
TEST_F(ZelCommands, ARateTheSimulatorRefusesIsNotTakenAsSet) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    // Paused, so 128 times real time costs simhost nothing on a busy machine.
    DataSimulationCommand pause{1, 0};
    Send(kDataSimulationCommand, pause);
    ASSERT_TRUE(StepUntil([&] { return Block<DataFlightIdent>(kDataFlightIdent)->simulationPaused == 1; }));
    // 256 is above simhost's limit of 128 and leaves it at 128, so the following request for 1
    // must step down from 128.
    const std::pair<int32_t, float> rates[] = {{128, 128.0f}, {256, 128.0f}, {1, 1.0f}};
    for (const auto& [asked, reached] : rates) {
        DataSimulationCommand rate{9, asked};
        Send(kDataSimulationCommand, rate);
        // The barrier before reading lets ZEL take in every report up to this point; the one after
        // makes sure ZEL holds the rate simhost settled on before the next row computes its steps.
        ASSERT_TRUE(CaughtUp());
        EXPECT_TRUE(SimReaches("SIMULATION RATE", "Number", reached)) << asked;
        ASSERT_TRUE(CaughtUp());
    }
    // The refused rate left no extra steps behind, so the rate ends at exactly 1.
    EXPECT_EQ(reader.Read("SIMULATION RATE", "Number"), 1.0f);
}

TEST_F(ZelCommands, EnginesShutDownAndStartAgain) {
    SimLinkTest::SimhostProcess simhost({"--rate", "8"});
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    // A record of 2 shuts both engines down and a record of 1 starts them again.
    DataEngineAutoStart shutdown{2};
    EXPECT_TRUE(Send(kDataEngineAutoStart, shutdown));
    EXPECT_TRUE(SimReaches("ENG COMBUSTION:1", "Bool", 0.0f));
    // Engine 2 is read once, without waiting, after engine 1 has stopped burning.
    EXPECT_EQ(reader.Read("ENG COMBUSTION:2", "Bool"), 0.0f);
    DataEngineAutoStart start{1};
    Send(kDataEngineAutoStart, start);
    EXPECT_TRUE(SimReaches("ENG COMBUSTION:1", "Bool", 1.0f));
    EXPECT_TRUE(SimReaches("ENG COMBUSTION:2", "Bool", 1.0f));
}

TEST_F(ZelCommands, ClockDayAndGearHandle) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    // The first field selects what is set: 2 hours, 3 minutes, 4 day of year, 1 gear handle. Field
    // 7 selects nothing, yet SetData still takes the record.
    DataSetClock hours{2, 13.6f};
    DataSetClock minutes{3, 45.0f};
    DataSetClock day{4, 100.0f};
    DataSetClock gear{1, 0.0f};
    DataSetClock unknown{7, 3.0f};
    for (DataSetClock* c : {&hours, &minutes, &day, &gear, &unknown}) EXPECT_TRUE(Send(kDataSetClock, *c));
    EXPECT_TRUE(SimReaches("ZULU DAY OF YEAR", "Number", 100.0f));
    EXPECT_TRUE(SimReaches("GEAR HANDLE POSITION", "Bool", 0.0f));
    float seconds = reader.Read("ZULU TIME", "Seconds");
    // The window is two minutes wide because the clock keeps running; the lower bound also shows
    // that the 0.6 of hour 13.6 added nothing.
    EXPECT_GE(seconds, 13 * 3600 + 45 * 60);
    EXPECT_LT(seconds, 13 * 3600 + 47 * 60);
    // The time the GPS block shows is the one set in the simulator, whatever the computer's.
    auto* gps = Block<DataGpsPosition>(kDataGpsPosition);
    // Day 100 is month 4, day 10 when February has 28 days, since 31 + 28 + 31 = 90 days come
    // before it; day 210 below falls in month 7 because 181 days come before that month.
    EXPECT_TRUE(StepUntil([&] { return gps->left.utcHour == 13 && gps->left.utcMonth == 4; }))
        << gps->left.utcHour << " h, month " << gps->left.utcMonth;
    EXPECT_EQ(gps->right.utcDay, 10);
    EXPECT_EQ(gps->left.timeValid, 1);
    DataSetClock night{2, 3.0f};
    DataSetClock summer{4, 210.0f};
    Send(kDataSetClock, night);
    Send(kDataSetClock, summer);
    EXPECT_TRUE(StepUntil([&] { return gps->left.utcHour == 3 && gps->left.utcMonth == 7; }))
        << gps->left.utcHour << " h, month " << gps->left.utcMonth;
}

TEST_F(ZelCommands, CommandsWithoutALinkAreDropped) {
    // ZEL is loaded with no simulator, so every command below is sent while there is no link.
    NoSimulator();
    Load();
    DataSimulationCommand pause{1, 0};
    DataAutopilotCommand heading{kMcpHeadingSet, 123.0f};
    DataSetFailures failure{1, 0, 1, 0.0f, 1, 1};
    // SetData still reports each record as taken even though no event can leave.
    EXPECT_TRUE(Send(kDataSimulationCommand, pause));
    EXPECT_TRUE(Send(kDataAutopilotCommand, heading));
    EXPECT_TRUE(Send(kDataSetFailures, failure));
    DataBaroSet notOurs{1000.0f};
    // This id belongs to no command, so SetData returns false.
    EXPECT_FALSE(system->SetData(kDataDisplaySelect, &notOurs));

    SimLinkTest::SimhostProcess simhost({"--verbose"});
    ASSERT_NE(simhost.Port(), 0);
    Step(6.0f);  // past the reconnection period
    // Waits for the reconnected link to publish a valid position, as Connect does.
    ASSERT_TRUE(StepUntil([&] { return Block<DataPosition>(kDataPosition)->valid == 1; }));
    // Events leave in queue order, so once this one arrived a dropped one would have come first.
    DataSimulationCommand refresh{8, 0};
    Send(kDataSimulationCommand, refresh);
    ASSERT_TRUE(StepUntil([&] { return simhost.ErrorOutput().find("event REFRESH_SCENERY 1") != std::string::npos; }));
    std::string events = simhost.ErrorOutput();
    EXPECT_EQ(events.find("event PAUSE_ON"), std::string::npos);
    EXPECT_EQ(events.find("event HEADING_BUG_SET 123"), std::string::npos);
    EXPECT_EQ(events.find("event TOGGLE_ENGINE1_FAILURE"), std::string::npos);
    // Failure category 1, index 0 is the left engine, which stays inactive because its record was
    // dropped.
    EXPECT_EQ(Block<DataFailures>(kDataFailures)->categories[1][0]->active, 0);
}

TEST_F(ZelCommands, CommandsFromAnotherThreadInterleaveSafely) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Connect();
    // An instructor-like thread writes while the main thread steps and queues events of its own.
    std::atomic<bool> done{false};
    // Calls SetData directly from a second thread, 100 fuel and 100 payload records, while the
    // main thread sends headings and steps ZEL.
    std::thread instructor([&] {
        for (int i = 1; i <= 100; ++i) {
            DataSetFuel fuel{10000.0f + i, 3000.0f, 3000.0f};
            system->SetData(kDataSetFuel, &fuel);
            DataSetPayload payload;
            payload.weights[0] = static_cast<float>(i);
            payload.count = 1;
            system->SetData(kDataSetPayload, &payload);
        }
        done = true;
    });
    for (int i = 1; i <= 100; ++i) {
        DataAutopilotCommand heading{kMcpHeadingSet, static_cast<float>(i)};
        Send(kDataAutopilotCommand, heading);
        Step(0.0f);
    }
    instructor.join();
    EXPECT_TRUE(done);
    // The last writes on each thread set heading 100 and station 0's weight 100, so both must be
    // what remains once all the queued work arrives.
    EXPECT_TRUE(StepUntil([&] {
        return Block<DataSimAutopilot>(kDataSimAutopilot)->heading == 100.0f &&
               Block<DataPayload>(kDataPayload)->stationWeight[0] == 100.0f;
    }));
    EXPECT_FALSE(log.Contains("Simulator link closed", true));
    EXPECT_FALSE(log.Contains("ZEL: Exception", true));
}

}  // namespace ZelCommandsTest
