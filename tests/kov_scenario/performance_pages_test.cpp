// PERF INIT, N1 LIMIT, TAKEOFF REF and APPROACH REF typed one key per step on the real plug-in:
// the screens, what block 6 holds afterwards, and EXEC acting on what is modified.
#include <cmath>

#include "plugins/kov/pages/page.h"
#include "tests/kov_scenario/scenario_fixture.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_ids.h"

namespace scenario {
namespace {

/// A screen row with a left and a right part, 24 columns, trailing blanks removed.
std::string Row(const std::string& left, const std::string& right = "") {
    std::string row = left + std::string(24 - left.size() - right.size(), ' ') + right;
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::string Centred(const std::string& text) {
    return std::string((24 - text.size()) / 2, ' ') + text;
}

const std::string kDashes(24, '-');
#define DEG "\xB0"

class PerformancePages : public Scenario {
protected:
    DataFlightManagement* Block() {
        void* block = nullptr;
        EXPECT_TRUE(system->GetData(kDataFlightManagement, &block));
        return static_cast<DataFlightManagement*>(block);
    }
    std::string Record(int record) { return Screen().lines[record].text; }
};

TEST_F(PerformancePages, PerfInitEntriesThenExecActivateThem) {
    Keys({"INIT REF", "3L"});
    const Lines empty = {
        Centred("    PERF INIT"),
        Row(" GW/CRZ CG", "TRIP/CRZ ALT"), Row("@@@.@/ 8.0%", "FL190/@@@@@"),
        Row(" PLAN/FUEL", "CRZ WIND"),     Row("---.-/ 0.0", "---" DEG "/---" DEG),
        Row(" ZFW", "T/C OAT"),            Row("@@@.@", "---" DEG "F---" DEG "C"),
        Row(" RESERVES", "TRANS ALT"),     Row("@@.@", "18000"),
        Row(" COST INDEX", "PERF INIT"),   Row("@@@", "REQUEST>"),
        kDashes,                           Row("<INDEX", "N1 LIMIT>"),
        "",
    };
    EXPECT_EQ(ScreenText(), empty);

    // Refused: four decimals too many, a cost index above 500, a wind without its slash.
    Keys({"65.55", "1L"});
    EXPECT_EQ(ScreenText().back(), "INVALID ENTRY");
    Keys({"CLR", "CLR HELD", "501", "5L"});
    EXPECT_EQ(ScreenText().back(), "INVALID ENTRY");
    Keys({"CLR", "CLR HELD", "27045", "2R"});
    EXPECT_EQ(ScreenText().back(), "INVALID ENTRY");
    Keys({"CLR", "CLR HELD"});
    EXPECT_EQ(ScreenText(), empty);

    Keys({"65.5", "1L", "48.2", "3L", "5", "4L", "FL350", "1R", "270/45", "2R", "+/-", "45", "3R", "170", "4R"});
    EXPECT_EQ(Screen().execLight, 0) << "no cost index yet";
    Keys({"EXEC"});
    EXPECT_EQ(Block()->perfActive.status, 0);
    EXPECT_EQ(Block()->perfModified.status, 0);

    Keys({"80", "5L"});
    const Lines filled = {
        Centred("    PERF INIT"),
        Row(" GW/CRZ CG", "TRIP/CRZ ALT"), Row("065.5/ 8.0%", "FL190/FL350"),
        Row(" PLAN/FUEL", "CRZ WIND"),     Row("---.-/ 0.0", "270" DEG "/ 45" DEG),
        Row(" ZFW", "T/C OAT"),            Row("048.2", "-49" DEG "F-45" DEG "C"),
        Row(" RESERVES", "TRANS ALT"),     Row("05.0", "17000"),
        Row(" COST INDEX", "PERF INIT"),   Row("080", "REQUEST>"),
        kDashes,                           Row("<INDEX", "N1 LIMIT>"),
        "",
    };
    EXPECT_EQ(ScreenText(), filled);
    EXPECT_EQ(Screen().execLight, 1);
    const DataFlightManagement* block = Block();
    EXPECT_EQ(block->perfModified.grossWeight.value, static_cast<float>(65.5 * 1000.0 / 0.453592));
    EXPECT_EQ(block->perfModified.grossWeight.source, kPerfEntered);
    EXPECT_EQ(block->perfModified.cruiseAltitude.value, 35000.0f);
    EXPECT_EQ(block->perfModified.cruiseWindDirection.value, 270.0f);
    EXPECT_EQ(block->perfModified.cruiseWindSpeed.value, 45.0f);
    EXPECT_EQ(block->transitionAltitude, 17000.0f);

    Keys({"EXEC"});
    Lines active = filled;
    active[0] = Centred("ACT PERF INIT");
    EXPECT_EQ(ScreenText(), active);
    EXPECT_EQ(Screen().execLight, 0);
    EXPECT_EQ(block->perfActive.status, 1);
    EXPECT_EQ(block->perfActive.grossWeight.value, block->perfModified.grossWeight.value);
    EXPECT_EQ(block->perfActive.costIndex.value, 80.0f);
    // No route was waiting, so none was executed.
    EXPECT_EQ(CopyRoutes().active.status, 0u);

    // A change after EXEC waits for the next one; the active data keeps the old value.
    Keys({"90", "5L"});
    EXPECT_EQ(ScreenText()[0], Centred("    PERF INIT"));
    EXPECT_EQ(Screen().execLight, 1);
    EXPECT_EQ(block->perfActive.costIndex.value, 80.0f);
    Keys({"EXEC"});
    EXPECT_EQ(block->perfActive.costIndex.value, 90.0f);

    // Page 2 and back to the index.
    Keys({"NEXT PAGE"});
    Lines limits = ScreenText();
    EXPECT_EQ(limits[0], Centred("PERF LIMITS"));
    EXPECT_EQ(limits[1], " TIME ERROR TOLERANCE");
    EXPECT_EQ(limits[2], " 30 SEC AT RTA WPT");
    Keys({"31", "1L"});
    EXPECT_EQ(ScreenText().back(), "INVALID ENTRY");
    Keys({"CLR", "CLR HELD", "20", "1L"});
    EXPECT_EQ(ScreenText()[2], " 20 SEC AT RTA WPT");
    Keys({"6L"});
    EXPECT_EQ(ScreenText()[0], Centred("INIT/REF INDEX"));
}

// A route modification alone lights the lamp on PERF INIT: EXEC executes the route and leaves
// the incomplete performance data as it is.
TEST_F(PerformancePages, ExecWithOnlyTheRouteModifiedExecutesTheRoute) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "6R", "INIT REF", "3L", "65.5", "1L"});
    EXPECT_EQ(Screen().execLight, 1);
    Keys({"EXEC"});
    EXPECT_EQ(CopyRoutes().active.status, 2u);
    ASSERT_NE(CopyRoutes().active.departure.airport, nullptr);
    EXPECT_EQ(Block()->perfModified.status, 0);
    EXPECT_EQ(Block()->perfActive.status, 0);
    EXPECT_EQ(Block()->perfActive.grossWeight.source, kPerfNotSet);
    EXPECT_EQ(ScreenText()[0], Centred("    PERF INIT"));
    EXPECT_EQ(Screen().execLight, 0);
}

// Both waiting: one EXEC activates the performance data and executes the route.
TEST_F(PerformancePages, ExecWithBothModifiedActsOnBoth) {
    Keys({"INIT REF", "3L", "65.5", "1L", "48.2", "3L", "5", "4L", "80", "5L", "350", "1R"});
    // ACTIVATE, then the route page's PERF INIT> prompt.
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "6R", "6R"});
    EXPECT_EQ(ScreenText()[0], Centred("    PERF INIT"));
    EXPECT_EQ(Screen().execLight, 1);
    Keys({"EXEC"});
    EXPECT_EQ(Block()->perfActive.status, 1);
    EXPECT_EQ(CopyRoutes().active.status, 2u);
    EXPECT_EQ(Screen().execLight, 0);
    EXPECT_EQ(ScreenText()[0], Centred("ACT PERF INIT"));
}

TEST_F(PerformancePages, N1LimitOnTheGround) {
    Keys({"N1 LIMIT"});
    const Lines ground = {
        Centred("N1 LIMIT"),
        Row(" SEL/OAT", "26K N1"), Row("----/  0" DEG "C", "98.3/98.3"),
        Row(" 26K"),               Row("<TO", "CLB>"),
        Row(" 24K DERATE"),        Row("<TO-1", "CLB-1>"),
        Row(" 22K DERATE"),        Row("<TO-2", "CLB-2>"),
        Row(" 26K BUMP"),          Row("<TO-B"),
        kDashes,                   Row("<PERF INIT", "TAKEOFF>"),
        "",
    };
    EXPECT_EQ(ScreenText(), ground);
    EXPECT_EQ(Record(PEX::CentreLeftRecord(1)), "  <ACT>");
    EXPECT_EQ(Record(PEX::CentreRightRecord(1)), "<SEL>    ");

    Keys({"71", "1L"});
    EXPECT_EQ(ScreenText().back(), "INVALID ENTRY");
    Keys({"CLR", "CLR HELD", "45", "1L", "3L", "3R"});
    Lines screen = ScreenText();
    EXPECT_EQ(screen[1], Row(" SEL/OAT", "RED 24K N1"));
    EXPECT_EQ(screen[2], Row(" 45" DEG "/  0" DEG "C", "98.3/98.3"));
    EXPECT_EQ(Record(PEX::CentreLeftRecord(1)), "");
    EXPECT_EQ(Record(PEX::CentreLeftRecord(2)), "  <ACT>");
    EXPECT_EQ(Record(PEX::CentreRightRecord(1)), "");
    EXPECT_EQ(Record(PEX::CentreRightRecord(2)), "<SEL>    ");
    EXPECT_EQ(Block()->takeoff.assumedTemperature.value, 45.0f);
    EXPECT_EQ(Block()->takeoff.takeoffThrust, 1);

    Keys({"6R"});
    EXPECT_EQ(ScreenText()[0], Centred("TAKEOFF REF"));
    Keys({"N1 LIMIT", "6L"});
    EXPECT_EQ(ScreenText()[0], Centred("    PERF INIT"));
}

// Gross weight 65.5 t (65 whole tonnes), flaps 5, outside air 0 C (no air data block here):
// V1 126 + 1.3 * 5 = 132.5, VR 128 + 1.2 * 5 = 134, V2 140 + 0.9 * 5 = 144.5, no correction.
TEST_F(PerformancePages, TakeoffRefSpeedsFromTheTables) {
    Keys({"INIT REF", "3L", "65.5", "1L", "INIT REF", "4L"});
    Lines screen = ScreenText();
    EXPECT_EQ(screen[2], Row("@@" DEG, "---"));
    EXPECT_EQ(screen[8], Row("<REQUEST", "65.5/     "));

    Keys({"20", "1L"});
    EXPECT_EQ(ScreenText().back(), "INVALID ENTRY");
    Keys({"CLR", "CLR HELD", "5", "1L", "12", "3L"});
    const Lines computed = {
        Centred("TAKEOFF REF"),
        Row(" FLAPS", "V1"),                   Row(" 5" DEG, "---"),
        Row(" 26K N1", "VR"),                  Row(" 98.3/ 98.3%", "---"),
        Row(" CG", "V2"),                      Row("12.0%", "---"),
        Row(" TAKEOFF DATA", "GW  / TOW"),     Row("<REQUEST", "65.5/     "),
        "",                                    "",
        Row("------------------", "SELECT"),   Row("<POS INIT", "QRH OFF>"),
        "",
    };
    EXPECT_EQ(ScreenText(), computed);
    EXPECT_EQ(Record(PEX::CentreRightRecord(0)), "132>");
    EXPECT_EQ(Record(PEX::CentreRightRecord(1)), "134>");
    EXPECT_EQ(Record(PEX::CentreRightRecord(2)), "144>");
    // The trim waits for the fuel block, which this deck does not have.
    EXPECT_EQ(Record(PEX::CentreLeftRecord(2)), "");
    EXPECT_EQ(Block()->speedVref, 139.0f);  // 134 + 1.0 * 5 on the flaps 40 table

    // Empty scratchpad: the computed speed; an entry: the pilot's.
    Keys({"1R", "2R", "140", "3R"});
    screen = ScreenText();
    EXPECT_EQ(screen[2], Row(" 5" DEG, "132"));
    EXPECT_EQ(screen[4], Row(" 98.3/ 98.3%", "134"));
    EXPECT_EQ(screen[6], Row("12.0%", "140"));
    EXPECT_EQ(Block()->speedV1, 132);
    EXPECT_EQ(Block()->speedVR, 134);
    EXPECT_EQ(Block()->speedV2, 140);

    // QRH off hides the computed speeds; the pre-flight prompt leads to what is missing first.
    Keys({"6R"});
    EXPECT_EQ(ScreenText()[12], Row("<POS INIT", "QRH  ON>"));
    EXPECT_EQ(Record(PEX::CentreRightRecord(0)), "");
    Keys({"6L"});
    EXPECT_EQ(ScreenText()[0], Centred("POS INIT"));
    EXPECT_EQ(ScreenText().back(), "");

    Keys({"INIT REF", "4L", "NEXT PAGE"});
    const Lines second = {
        Centred("TAKEOFF REF"),
        Row(" RW WIND", "RW COND"),  Row("---" DEG "/---", "DRY"),
        Row(" RW SLOPE/HDG"),        Row("--.-%/  0" DEG),
        "", "", "", "", "", "",
        kDashes,                     Row("<INDEX"),
        "",
    };
    EXPECT_EQ(ScreenText(), second);
    Keys({"250/12", "1L", "1.5", "2L", "1R", "1R"});
    screen = ScreenText();
    EXPECT_EQ(screen[2], Row("250" DEG " 12", "SK-R"));
    EXPECT_EQ(screen[4], Row(" 1.5%/  0" DEG));
    Keys({"1R"});
    EXPECT_EQ(ScreenText()[2], Row("250" DEG " 12", "DRY"));
}

// VREF per landing flap setting: at the PERF INIT gross weight (65 t), then at the page's own
// entry (80 t): flaps 15 145 + 1.1 * 5 = 150.5 and 168; flaps 30 144 and 160; flaps 40 139 and 156.
TEST_F(PerformancePages, ApproachRefVrefPerFlap) {
    Keys({"INIT REF", "5L"});
    EXPECT_EQ(ScreenText()[2], "") << "no gross weight, no speeds";
    Keys({"INIT REF", "3L", "65.5", "1L", "INIT REF", "5L"});
    const Lines approach = {
        Centred("APPROACH REF"),
        Row(" GROSS WT", "VREF"),      Row(" 65.5", "150KT"),
        Row("QFE/GNH"),                Row("", "144KT"),
        "",                            Row("", "139KT"),
        Row("", "FLAP/SPD"),           Row("", "--/---"),
        Row(" G/S", "WIND CORR"),      Row("<ON/OFF", "+00KT"),
        kDashes,                       Row("<INDEX", "ALTN DEST>"),
        "",
    };
    EXPECT_EQ(ScreenText(), approach);
    EXPECT_EQ(Record(PEX::CentreRightRecord(0)), "15" DEG);
    EXPECT_EQ(Record(PEX::CentreRightRecord(2)), "40" DEG);

    Keys({"80", "1L", "5", "5R"});
    Lines screen = ScreenText();
    EXPECT_EQ(screen[0], Centred("APPROACH REF"));
    EXPECT_EQ(screen[2], Row(" 80.0", "168KT"));
    EXPECT_EQ(screen[4], Row("", "160KT"));
    EXPECT_EQ(screen[6], Row("", "156KT"));
    EXPECT_EQ(screen[10], Row("<ON/OFF", "+05KT"));
    // The page's weight is its own: block 6 keeps VREF at the performance gross weight.
    EXPECT_EQ(Block()->speedVref, 139.0f);
}

}  // namespace
}  // namespace scenario
