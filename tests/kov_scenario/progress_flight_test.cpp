// PROGRESS on the real plug-in next to the simulator link, against simhost in fast time: a route
// from KJFK 04L direct CMK to KHPN typed one key per simulation step and executed, the aircraft
// put in the air north of KJFK, and the page followed while it flies: the distance to the runway
// behind grows, those to CMK and KHPN shrink, the wind and fuel come from the simulator. A change
// to the executed route shows " MOD" on the destination line until EXEC.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "simconnect/simconnect.h"
#include "tests/kov_scenario/scenario_fixture.h"
#include "tests/support/simhost_process.h"

namespace scenario {
namespace {

constexpr DWORD kPositionDefinition = 1;
constexpr DWORD kThrottleEvent = 1;
constexpr int kTimeScale = 30;
/// The right-hand centre layer of row 2, where the time column is.
constexpr int kTimeRecordRow2 = 25;

void Show(const char* what, const Lines& screen) {
    std::printf("%s\n+------------------------+\n", what);
    for (const std::string& row : screen) std::printf("|%-24s|\n", row.c_str());
    std::printf("+------------------------+\n");
}

struct PositionRecord {
    double latitude;
    double longitude;
    double altitude;
    double heading;
    double airspeed;
    double pitch;
    double bank;
};

/// The distance column of a route line ("CMK        21        0.0": the time column is drawn
/// off centre and not part of these rows), or -1 when the line is not one for that ident.
int DistanceOf(const std::string& line, const std::string& ident) {
    std::smatch match;
    const std::regex pattern(ident + " +([0-9]+) +0\\.0");
    if (!std::regex_match(line, match, pattern)) return -1;
    return std::atoi(match[1].str().c_str());
}

class ProgressFlight : public Scenario {
protected:
    void SetUp() override {
        simhost = std::make_unique<SimLinkTest::SimhostProcess>(std::vector<std::string>{
            "--rate", std::to_string(kTimeScale), "--airports", VARNEL_SAMPLE_AIRPORTS, "--start", "KJFK/04L"});
        ASSERT_NE(simhost->Port(), 0);
        TestSupport::MakeFolders(folder / "Plugins");
        TestSupport::CopyFile(VARNEL_ZEL_PLUGIN, folder / "Plugins/ZEL.so");
        Scenario::SetUp();
    }
    void TearDown() override {
        if (handle) SimConnect_Close(handle);
        handle = nullptr;
        Scenario::TearDown();
        simhost.reset();
    }

    /// One simulation step, and the test's own link drained.
    void Step() {
        system->SimulationStep(0.01f);
        if (handle) SimConnect_CallDispatch(handle, [](SIMCONNECT_RECV*, DWORD, void*) {}, nullptr);
    }

    /// Steps (bounded, only against a hang) until the screen satisfies the predicate.
    bool StepUntil(const std::function<bool(const Lines&)>& predicate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            if (predicate(ScreenText())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    /// North of KJFK at 5000 ft, 250 kt towards CMK, wings level.
    bool PlaceInTheAir() {
        if (SimConnect_Open(&handle, "ProgressFlight", nullptr, 0, nullptr, 0) < 0) return false;
        const char* names[] = {"PLANE LATITUDE", "PLANE LONGITUDE", "PLANE ALTITUDE", "PLANE HEADING DEGREES TRUE",
                               "AIRSPEED TRUE", "PLANE PITCH DEGREES", "PLANE BANK DEGREES"};
        const char* units[] = {"degrees", "degrees", "feet", "degrees", "knots", "degrees", "degrees"};
        for (int i = 0; i < 7; ++i) SimConnect_AddToDataDefinition(handle, kPositionDefinition, names[i], units[i]);
        // The simulator's pitch is positive nose down.
        PositionRecord record{40.72, -73.74, 5000.0, 15.0, 250.0, -2.0, 0.0};
        SimConnect_SetDataOnSimObject(handle, kPositionDefinition, SIMCONNECT_OBJECT_ID_USER, 0, 1, sizeof(record),
                                      &record);
        SimConnect_MapClientEventToSimEvent(handle, kThrottleEvent, "THROTTLE_SET");
        SimConnect_TransmitClientEvent(handle, SIMCONNECT_OBJECT_ID_USER, kThrottleEvent, 9000, 1900000000,
                                       SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
        return true;
    }

    std::unique_ptr<SimLinkTest::SimhostProcess> simhost;
    HANDLE handle = nullptr;
};

TEST_F(ProgressFlight, DistancesFollowTheFlightAndModShowsAChange) {
    Keys({"RTE", "KJFK", "1L", "KHPN", "1R", "04L", "3L", "VRN22", "2R", "NEXT PAGE", "CMK", "1R", "6R", "EXEC"});
    Keys({"PROG"});
    Lines screen = ScreenText();
    Show("PROGRESS on the runway", screen);
    EXPECT_EQ(screen[0], "     VRN22 PROGRESS");
    EXPECT_EQ(screen[1], "") << "nothing behind the first leg";
    EXPECT_EQ(screen[2], "");
    EXPECT_EQ(screen[3], "          DTG       FUEL");
    EXPECT_EQ(screen[7], " DEST");
    const DataPEX image = Screen();
    EXPECT_EQ(image.lines[kTimeRecordRow2].label, "ETA");
    EXPECT_EQ(image.lines[kTimeRecordRow2].text, "0000Z") << "no time estimate yet";

    ASSERT_TRUE(PlaceInTheAir());
    // Placed: the runway now lies a few miles behind (from the simulator's first position on, not
    // before, when the aircraft still stands on it).
    ASSERT_TRUE(StepUntil([](const Lines& s) {
        const int runway = DistanceOf(s[4], "04L");
        return runway >= 4 && runway <= 30;
    })) << ScreenText()[4];
    screen = ScreenText();
    Show("PROGRESS after the placement", screen);
    const int runway = DistanceOf(screen[4], "04L");
    const int cmk = DistanceOf(screen[6], "CMK");
    const int khpn = DistanceOf(screen[8], "KHPN");
    ASSERT_GT(cmk, 0) << screen[6];
    ASSERT_GT(khpn, 0) << screen[8];
    EXPECT_TRUE(std::regex_match(screen[5], std::regex(" +[0-9]{1,3}\xB0"))) << "course from 04L to CMK: " << screen[5];

    // Flown north-east: about ten miles later every distance has moved the way the flight goes.
    const bool flown = StepUntil([&](const Lines& s) {
        const int r = DistanceOf(s[4], "04L");
        const int c = DistanceOf(s[6], "CMK");
        const int k = DistanceOf(s[8], "KHPN");
        return r >= runway + 8 && c >= 0 && c <= cmk - 8 && k >= 0 && k <= khpn - 8;
    });
    screen = ScreenText();
    Show("PROGRESS in flight", screen);
    ASSERT_TRUE(flown) << screen[4] << " / " << screen[6] << " / " << screen[8];
    EXPECT_TRUE(std::regex_match(screen[12], std::regex("[0-9]{3}\xB0/ *[0-9]{1,3}KT +NAV STATUS>"))) << screen[12];
    std::smatch fuel;
    ASSERT_TRUE(std::regex_match(screen[10], fuel, std::regex(" +([0-9]+\\.[0-9])"))) << screen[10];
    EXPECT_GT(std::atof(fuel[1].str().c_str()), 1.0) << "thousands of pounds aboard";

    // A fix added to the executed route: row 4 says MOD until EXEC.
    Keys({"RTE", "NEXT PAGE", "BDR", "2R", "PROG"});
    screen = ScreenText();
    Show("PROGRESS with a modified route", screen);
    EXPECT_EQ(screen[7], " MOD");
    EXPECT_GE(DistanceOf(screen[8], "KHPN"), 0) << screen[8];
    Keys({"EXEC"});
    EXPECT_EQ(ScreenText()[7], " DEST");
}

}  // namespace
}  // namespace scenario
