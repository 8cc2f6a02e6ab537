// Events across the link: the one-time synchronisation of simhost's autopilot with the panel's
// start values, and the throttle-axis events ZEL listens to.
#include <string>

#include "varnel/data_engines.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_ids.h"
#include "varnel/data_position.h"
#include "tests/zel/zel_fixture.h"

namespace ZelTest {

namespace {

// Counts matches of part in text, restarting one character after each hit, so overlapping matches
// are counted too.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(ZelHost, FirstDataSynchroniseTheSimulatorAutopilotOnce) {
    // --verbose makes simhost log each event a client sends to its error output, which this test
    // searches.
    SimLinkTest::SimhostProcess simhost({"--verbose"});
    ASSERT_NE(simhost.Port(), 0);
    Load();
    // simhost logs every event its clients send; the panel's start values come first, in order.
    const char* const startValues[] = {"event AP_SPD_VAR_SET 200", "event AP_VS_VAR_SET_ENGLISH 0",
                                       "event HEADING_BUG_SET 0", "event AP_ALT_VAR_SET_ENGLISH 10000",
                                       "event VOR1_SET 0", "event VOR2_SET 0"};
    // Once the last start value shows, the whole sequence has been sent.
    ASSERT_TRUE(StepUntil([&] { return simhost.ErrorOutput().find("event VOR2_SET 0") != std::string::npos; }));
    // More steps with data present must not repeat them.
    for (int i = 0; i < 50; ++i) Step(0.01f);
    // Waits for a later line in simhost's output before reading it, so the text searched below
    // covers the extra steps.
    ASSERT_TRUE(StepUntil([&] { return simhost.ErrorOutput().find("asks for the \"Sim\" state") != std::string::npos; }));
    std::string events = simhost.ErrorOutput();
    size_t previous = 0;
    // Each start value must appear exactly once and no earlier than the one before it, so both
    // repeats and reordering fail.
    for (const char* e : startValues) {
        size_t at = events.find(e);
        ASSERT_NE(at, std::string::npos) << e;
        EXPECT_GE(at, previous) << e;
        EXPECT_EQ(Occurrences(events, e), 1u) << e;
        previous = at;
    }
}

TEST_F(ZelHost, ThrottleAxisEventsSetTheAxisN1) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Load();
    ASSERT_TRUE(WaitForLog("info: ZEL requests registered"));
    Observer observer;
    ASSERT_TRUE(observer.Open());
    // Reads the engine record again on every call, so StepUntil sees the values the steps publish.
    auto axis = [&](int e) { return Block<DataEngines>(kDataEngines)->engine[e].throttleAxisN1; };

    // An axis value of 16383 is expected to give 0.23 + 0.93999994, 0 the midpoint and -16383 the
    // bottom of 0.23; each wait stops just short of the expected value, and an event for one
    // engine leaves the other unchanged.
    observer.Transmit("AXIS_THROTTLE1_SET", 16383);
    ASSERT_TRUE(StepUntil([&] { return axis(0) > 1.16f; }));
    EXPECT_FLOAT_EQ(axis(0), 0.23f + 0.93999994f);
    EXPECT_FLOAT_EQ(axis(1), 0.23f);

    observer.Transmit("AXIS_THROTTLE2_SET", 0);
    ASSERT_TRUE(StepUntil([&] { return axis(1) > 0.5f; }));
    EXPECT_FLOAT_EQ(axis(1), 0.23f + 0.93999994f * 0.5f);

    // AXIS_THROTTLE_SET moves both engines at once.
    observer.Transmit("AXIS_THROTTLE_SET", -16383);
    ASSERT_TRUE(StepUntil([&] { return axis(0) < 0.24f && axis(1) < 0.24f; }));
    EXPECT_FLOAT_EQ(axis(0), 0.23f);
    EXPECT_FLOAT_EQ(axis(1), 0.23f);
}

TEST_F(ZelHost, SimulationRunningAndPausedFollowSimhost) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Load();
    Observer observer;
    ASSERT_TRUE(observer.Open());
    auto ident = [&] { return Block<DataFlightIdent>(kDataFlightIdent); };
    // Waits for the first data, so the pause events reach a linked session.
    ASSERT_TRUE(StepUntil([&] { return ident()->valid == 1; }));

    observer.Transmit("PAUSE_ON", 0);
    ASSERT_TRUE(StepUntil([&] { return ident()->simulationPaused == 1; }));
    observer.Transmit("PAUSE_OFF", 0);
    ASSERT_TRUE(StepUntil([&] { return ident()->simulationPaused == 0; }));

    // The running state is polled every 2 s and logged when it changes.
    observer.Transmit("ABORT", 0);
    ASSERT_TRUE(StepUntil([&] { return ident()->simulationRunning == 0; }));
    EXPECT_TRUE(Logged("info: ZEL Simulation stopped"));
    observer.Transmit("SITUATION_RESET", 0);
    ASSERT_TRUE(StepUntil([&] { return ident()->simulationRunning == 1; }));
    EXPECT_TRUE(Logged("info: ZEL Simulation running"));
}

}  // namespace ZelTest
