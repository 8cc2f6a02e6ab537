// POS INIT on the real plug-in next to the simulator link, against simhost with the aircraft on
// KJFK runway 04L: the inertial position typed by the pilot (format errors and ranges first),
// the reference airport and the simulated world's UTC time, one key per simulation step.
#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <thread>

#include "tests/kov_scenario/scenario_fixture.h"
#include "tests/support/simhost_process.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"

namespace scenario {
namespace {

void Show(const char* what, const Lines& screen) {
    std::printf("%s\n+------------------------+\n", what);
    for (const std::string& row : screen) std::printf("|%-24s|\n", row.c_str());
    std::printf("+------------------------+\n");
}

class PosInitScenario : public Scenario {
protected:
    void SetUp() override {
        simhost = std::make_unique<SimLinkTest::SimhostProcess>(std::vector<std::string>{
            "--airports", VARNEL_SAMPLE_AIRPORTS, "--start", "KJFK/04L"});
        ASSERT_NE(simhost->Port(), 0);
        TestSupport::MakeFolders(folder / "Plugins");
        TestSupport::CopyFile(VARNEL_ZEL_PLUGIN, folder / "Plugins/ZEL.so");
        Scenario::SetUp();
    }
    void TearDown() override {
        Scenario::TearDown();
        simhost.reset();
    }

    /// Steps (bounded, only against a hang) until the screen row matches.
    bool StepUntilRow(size_t row, const std::regex& pattern) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            system->SimulationStep(0.01f);
            if (std::regex_match(ScreenText()[row], pattern)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<SimLinkTest::SimhostProcess> simhost;
};

const std::regex kAnyTime("[0-9]{4}\\.[0-9] [0-9]{2}/[0-9]{2} +---\xB0");

TEST_F(PosInitScenario, IrsPositionReferenceAirportAndTime) {
    Keys({"INIT REF", "2L"});
    ASSERT_TRUE(StepUntilRow(10, kAnyTime)) << ScreenText()[10];

    // The instructor's clock: the world stands still, then 14:37 on 9 February (day 40).
    DataSimulationCommand pause{1, 0};
    ASSERT_TRUE(system->SetData(kDataSimulationCommand, &pause));
    for (DataSetClock clock : {DataSetClock{4, 40.0f}, DataSetClock{2, 14.0f}, DataSetClock{3, 37.0f}})
        ASSERT_TRUE(system->SetData(kDataSetClock, &clock));
    ASSERT_TRUE(StepUntilRow(10, std::regex("1437\\.[0-9] 02/09 +---\xB0"))) << ScreenText()[10];

    Keys({"KJF", "2L"});
    EXPECT_EQ(ScreenText().back(), "INVALID ENTRY");
    Keys({"KLGX", "2L"});
    EXPECT_EQ(ScreenText().back(), "NOT IN DATA BASE");
    Keys({"KLGA", "2L"});

    // What the pilot types wrong never reaches the inertial reference units.
    for (const char* wrong : {"N9999.9W07347.0", "N4038.4W0734.7", "N4060.0W07347.0", "N4038.4W18000.1"}) {
        Keys({"CLR HELD", wrong, "4R"});
        const Lines screen = ScreenText();
        EXPECT_EQ(screen.back(), "INVALID ENTRY") << wrong;
        EXPECT_EQ(screen[8], "      @@@\xB0" "@@.@ @@@@\xB0" "@@.@") << wrong;
        Keys({"CLR"});
        EXPECT_EQ(ScreenText().back(), wrong) << "back for correction";
    }
    Keys({"CLR HELD", "N4038.4W07347.0", "4R"});
    Lines screen = ScreenText();
    Show("POS INIT after the entries", screen);
    screen[10][5] = '#';  // the tenths of the minute depend on when the clock was stopped
    const Lines expected = {
        "        POS INIT",
        "                LAST POS",
        screen[2],
        " REF AIRPORT",
        "KLGA  N40\xB0" "46.5 W073\xB0" "52.5",
        " GATE",
        "-----",
        "             SET IRS POS",
        "      N40\xB0" "38.4 W073\xB0" "47.0",
        "GMT-MON/DY   SET IRS HDG",
        "1437.# 02/09        ---\xB0",
        "------------------------",
        "<INDEX            ROUTE>",
        "",
    };
    EXPECT_EQ(screen, expected);
    EXPECT_TRUE(std::regex_match(screen[2], std::regex("      N40\xB0" "3[78]\\.[0-9] W073\xB0" "4[6-8]\\.[0-9]")))
        << "LAST POS on runway 04L: " << screen[2];

    // Both units are aligned: POS REF shows them, and TAKEOFF REF asks for PERF INIT next.
    Keys({"NEXT PAGE"});
    screen = ScreenText();
    Show("POS REF", screen);
    EXPECT_EQ(screen[4], "N40\xB0" "38.4 W073\xB0" "47.0   0KT");
    EXPECT_EQ(screen[6], "N40\xB0" "38.4 W073\xB0" "47.0   0KT");
    Keys({"INIT REF", "4L"});
    EXPECT_EQ(ScreenText()[12], "<PERF INIT      QRH OFF>");
}

}  // namespace
}  // namespace scenario
