// The failure table on its own: its layout, setting a failure from the instructor's record, the
// conditions that fire armed failures, and what each kind does to the simulator.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plugins/zel/failure_table.h"
#include "tests/zel_commands/fake_simulator_writer.h"
#include "tests/support/log_capture.h"

namespace ZelCommandsTest {

namespace {

using Zel::FlightVariable;

// A fixture that runs the failure table against a fake writer and an event queue. The clock is
// read through a lambda, so tests move time by changing the clock field.
class Failures : public ::testing::Test {
protected:
    /// Sets the failure at (category, index) from a record.
    void Set(int category, int index, int conditionType, float conditionValue, int active, int armed) {
        // The bytes are cast without change, so values such as 255 reach the table exactly as a
        // record would carry them.
        DataSetFailures r{category, index, conditionType, conditionValue, static_cast<uint8_t>(active),
                          static_cast<uint8_t>(armed)};
        table.Set(r);
    }
    DataFailures::Failure& At(int category, int index) {
        // The categories hold pointers, so the returned reference is the failure the table itself
        // changes.
        return *table.Block().categories[category][static_cast<size_t>(index)];
    }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        // Drains the queue, so each call returns only the events queued since the previous call.
        for (const auto& [event, data] : queue.Take()) {
            out.push_back(std::string(Zel::kSimCommandEventNames[event]) + " " + std::to_string(data));
        }
        return out;
    }
    std::vector<std::string> Writes() {
        std::vector<std::string> out;
        // Swapping empties the writer's log, so each call sees only the writes made since the last
        // one.
        out.swap(writer.calls);
        return out;
    }

    Zel::EventQueue queue;
    FakeSimulatorWriter writer;
    Zel::FlightDataRecord record;
    DataFlightControls controls;
    double clock = 1000.0;
    // The clock starts at 1000 rather than zero, so timed conditions must count from when the
    // failure was set.
    Zel::FailureTable table{{queue, writer, record, controls}, [this] { return clock; }};
    TestSupport::LogCapture log;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(Failures, TableHoldsEveryFailureByCategoryInCreationOrder) {
    const std::vector<std::string> expected[DataFailures::kCategories] = {
        {},
        {"Left Engine", "Right Engine", "Left Engine Fire", "Right Engine Fire"},
        {"Left Trailing Edge Flaps", "Right Trailing Edge Flaps", "Left Leading Edge Flaps",
         "Right Leading Edge Flaps", "Ailerons", "Rudder", "Rudder Trim", "Elevator", "Elevator Trim", "Spoilers"},
        {},
        {},
        {"Center Gear", "Left Gear", "Right Gear", "Left Break", "Right Break"},
        {},
        {},
        {"Pitot Tube Blockage", "Static Port Blockage"},
        {},
    };
    std::vector<std::string> all;
    for (int c = 0; c < DataFailures::kCategories; ++c) {
        std::vector<std::string> names;
        for (const DataFailures::Failure* f : table.Block().categories[c]) {
            names.push_back(f->name);
            // Every failure starts with condition type 1 and is neither active nor armed.
            EXPECT_EQ(f->conditionType, 1);
            EXPECT_EQ(f->conditionValue, 0.0f);
            EXPECT_EQ(f->active, 0);
            EXPECT_EQ(f->armed, 0);
        }
        EXPECT_EQ(names, expected[c]) << "category " << c;
        all.insert(all.end(), names.begin(), names.end());
    }
    std::vector<std::string> inOrder;
    for (const DataFailures::Failure* f : table.Block().all) inOrder.push_back(f->name);
    // The flat list holds the same failures as the categories, read in category order.
    EXPECT_EQ(inOrder, all);
}

TEST_F(Failures, AddressesOutsideTheTableAreRefused) {
    // Rows cover negative and oversized categories, the empty category 0, indices one past the end
    // of categories 1, 8 and 2, a negative index, and 1 << 30.
    const std::pair<int, int> bad[] = {{-1, 0}, {10, 0}, {0, 0}, {1, 4}, {1, -1}, {8, 2}, {2, 10}, {1 << 30, 0}};
    for (const auto& [category, index] : bad) {
        log.Clear();
        Set(category, index, 1, 0, 1, 1);
        EXPECT_EQ(log.Messages(), Lines{"error: Failure " + std::to_string(category) + "/" + std::to_string(index) +
                                        " does not exist."});
    }
    for (const DataFailures::Failure* f : table.Block().all) EXPECT_EQ(f->active, 0) << f->name;
    EXPECT_TRUE(Events().empty());
}

TEST_F(Failures, EngineFailureTogglesOnceAndBack) {
    Set(1, 0, 0, 0, 1, 0);
    Set(1, 0, 0, 0, 1, 0);  // already active: no second toggle
    EXPECT_EQ(Events(), Lines{"TOGGLE_ENGINE1_FAILURE 1"});
    EXPECT_EQ(At(1, 0).active, 1);
    // Event failures act only when they change state, so stepping while one is active queues
    // nothing.
    table.Step(0.01f);
    EXPECT_TRUE(Events().empty()) << "an event failure does nothing while it lasts";
    Set(1, 0, 0, 0, 0, 0);
    Set(1, 0, 0, 0, 0, 0);
    // Ending the failure sends the same toggle once more, and the repeated Set sends nothing.
    EXPECT_EQ(Events(), Lines{"TOGGLE_ENGINE1_FAILURE 1"});
    EXPECT_EQ(log.Messages(), (Lines{"info: Failure [Left Engine] activated.", "info: Failure [Left Engine] deactivated."}));
}

TEST_F(Failures, EachEventFailureUsesItsOwnEvent) {
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{1, 0}, "TOGGLE_ENGINE1_FAILURE 1"},     {{1, 1}, "TOGGLE_ENGINE2_FAILURE 1"},
        {{5, 3}, "TOGGLE_LEFT_BRAKE_FAILURE 1"},  {{5, 4}, "TOGGLE_RIGHT_BRAKE_FAILURE 1"},
        {{8, 0}, "TOGGLE_PITOT_BLOCKAGE 1"},      {{8, 1}, "TOGGLE_STATIC_PORT_BLOCKAGE 1"},
    };
    for (const auto& [address, event] : cases) {
        Set(address.first, address.second, 0, 0, 1, 0);
        Set(address.first, address.second, 0, 0, 0, 0);
        // Each failure toggles on and then off, so its event appears twice and nothing is written.
        EXPECT_EQ(Events(), (Lines{event, event}));
        EXPECT_TRUE(Writes().empty());
    }
}

TEST_F(Failures, EngineFireIsForcedOnAndPutOut) {
    Set(1, 2, 0, 0, 1, 0);
    Set(1, 3, 0, 0, 1, 0);
    table.Step(0.01f);
    Set(1, 2, 0, 0, 0, 0);
    // A fire is written once when it starts (engine index 2 maps to engine 0 and index 3 to engine
    // 1) and once when it ends; the step in between writes nothing more.
    EXPECT_EQ(Writes(), (Lines{"fire 0 1", "fire 1 1", "fire 0 0"}));
    EXPECT_TRUE(Events().empty());
}

TEST_F(Failures, FrozenSurfacesHoldTheCapturedPositionEveryStep) {
    struct Case {
        int category;
        int index;
        FlightVariable row;
        Zel::SurfaceVariable surface;
        std::vector<ControlSurface*> statuses;
    };
    const Case cases[] = {
        {2, 0, Zel::kTrailingEdgeFlapsLeftPercent, Zel::kSurfaceTrailingEdgeFlapsLeft, {}},
        {2, 1, Zel::kTrailingEdgeFlapsRightPercent, Zel::kSurfaceTrailingEdgeFlapsRight, {}},
        {2, 2, Zel::kLeadingEdgeFlapsLeftPercent, Zel::kSurfaceLeadingEdgeFlapsLeft, {}},
        {2, 3, Zel::kLeadingEdgeFlapsRightPercent, Zel::kSurfaceLeadingEdgeFlapsRight, {}},
        {2, 4, Zel::kAileronPosition, Zel::kSurfaceAileron, {&controls.leftAileron, &controls.rightAileron}},
        {2, 5, Zel::kRudderPosition, Zel::kSurfaceRudder, {&controls.rudder}},
        {2, 6, Zel::kRudderTrimPct, Zel::kSurfaceRudderTrim, {}},
        {2, 7, Zel::kElevatorPosition, Zel::kSurfaceElevator, {&controls.elevator}},
        {2, 8, Zel::kElevatorTrimPosition, Zel::kSurfaceElevatorTrim, {}},
        {2, 9, Zel::kSpoilersHandlePosition, Zel::kSurfaceSpoilersHandle, {&controls.leftSpoiler, &controls.rightSpoiler}},
        {5, 0, Zel::kGearCenterPosition, Zel::kSurfaceGearCenter, {}},
        {5, 1, Zel::kGearLeftPosition, Zel::kSurfaceGearLeft, {}},
        {5, 2, Zel::kGearRightPosition, Zel::kSurfaceGearRight, {}},
    };
    for (const Case& c : cases) {
        std::string what = At(c.category, c.index).name;
        // The value in the record when the failure starts is the position that gets captured.
        record.Set(c.row, 0.625f);
        Set(c.category, c.index, 0, 0, 1, 0);
        // The listed control statuses become 2 while a surface is held and return to 0 on release.
        for (ControlSurface* s : c.statuses) EXPECT_EQ(s->status, 2) << what;
        // The simulator moves the surface; the failure keeps writing where it was.
        record.Set(c.row, 0.125f);
        table.Step(0.01f);
        table.Step(0.01f);
        std::string hold = "surface " + std::to_string(static_cast<int>(c.surface)) + " 0.625";
        // Each step writes the captured 0.625, even though the record now shows 0.125.
        EXPECT_EQ(Writes(), (Lines{hold, hold})) << what;
        Set(c.category, c.index, 0, 0, 0, 0);
        for (ControlSurface* s : c.statuses) EXPECT_EQ(s->status, 0) << what;
        table.Step(0.01f);
        EXPECT_TRUE(Writes().empty()) << what << " is released";
    }
    EXPECT_TRUE(Events().empty());
}

TEST_F(Failures, ConditionsFireArmedFailures) {
    struct Case {
        int conditionType;
        float conditionValue;
        FlightVariable row;  // the variable the condition watches
        float quiet;         // a value at which it must not fire
        float firing;        // and one at which it must
    };
    // Types 3 and 5 fire only strictly above their value (250.5 and 1000.5 fire, but the value
    // itself does not), while types 4 and 6 fire below it.
    const Case cases[] = {
        {3, 250.0f, Zel::kAirspeedIndicated, 250.0f, 250.5f},
        {4, 140.0f, Zel::kAirspeedIndicated, 140.0f, 139.0f},
        {5, 1000.0f, Zel::kPlaneAltitude, 1000.0f, 1000.5f},
        {6, 500.0f, Zel::kPlaneAltitude, 500.0f, 499.0f},
    };
    for (const Case& c : cases) {
        // Ending the failure before each case clears the previous case's activation; Events()
        // discards the toggle this queues.
        Set(1, 0, 0, 0, 0, 0);
        Events();
        record.Set(c.row, c.quiet);
        Set(1, 0, c.conditionType, c.conditionValue, 0, 1);
        table.Step(0.01f);
        EXPECT_EQ(At(1, 0).active, 0) << "type " << c.conditionType;
        record.Set(c.row, c.firing);
        table.Step(0.01f);
        EXPECT_EQ(At(1, 0).active, 1) << "type " << c.conditionType;
        EXPECT_EQ(Events(), Lines{"TOGGLE_ENGINE1_FAILURE 1"}) << "type " << c.conditionType;
        // An active failure is not fired again by a condition that still holds.
        table.Step(0.01f);
        EXPECT_TRUE(Events().empty()) << "fires once";
        record.Set(c.row, 0.0f);
    }
}

TEST_F(Failures, UnarmedFailuresDoNotFire) {
    record.Set(Zel::kAirspeedIndicated, 300.0f);
    Set(1, 0, 3, 100.0f, 0, 0);
    table.Step(0.01f);
    EXPECT_EQ(At(1, 0).active, 0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Failures, TimedConditionFiresAfterItsSecondsOnTheClock) {
    // Type 2 counts seconds from the moment the failure is set: 59.9 seconds later it is still
    // quiet, and after another 0.1 it fires.
    Set(1, 1, 2, 60.0f, 0, 1);
    clock += 59.9;
    table.Step(0.01f);
    EXPECT_EQ(At(1, 1).active, 0);
    clock += 0.1;
    table.Step(0.01f);
    EXPECT_EQ(At(1, 1).active, 1);
    EXPECT_EQ(Events(), Lines{"TOGGLE_ENGINE2_FAILURE 1"});
    EXPECT_TRUE(log.Contains("Failure [Right Engine] activated."));
}

TEST_F(Failures, NeverConditionsNeverFire) {
    record.Set(Zel::kAirspeedIndicated, 300.0f);
    record.Set(Zel::kPlaneAltitude, 30000.0f);
    for (int type : {0, 7, 8, -1, 1000}) {
        // Each Set arms the failure again with a type that has no condition, and a jump of a
        // million seconds still fires nothing.
        Set(1, 0, type, 0.0f, 0, 1);
        clock += 1e6;
        table.Step(0.01f);
        EXPECT_EQ(At(1, 0).active, 0) << "type " << type;
    }
    // Type 1 has no condition to wait for, so the next step fires it.
    Set(1, 0, 1, 0.0f, 0, 1);
    table.Step(0.01f);
    EXPECT_EQ(At(1, 0).active, 1) << "type 1 fires at once";
}

TEST_F(Failures, AnArmedConditionFiresAgainAfterTheInstructorEndsIt) {
    Set(5, 1, 1, 0.0f, 0, 1);
    table.Step(0.01f);
    EXPECT_EQ(At(5, 1).active, 1);
    // Setting it inactive while it stays armed ends it, and the next step fires it again.
    Set(5, 1, 1, 0.0f, 0, 1);
    EXPECT_EQ(At(5, 1).active, 0);
    table.Step(0.01f);
    EXPECT_EQ(At(5, 1).active, 1);
    // Disarming and ending it in the same record stops it from firing again.
    Set(5, 1, 1, 0.0f, 0, 0);
    table.Step(0.01f);
    EXPECT_EQ(At(5, 1).active, 0);
    EXPECT_EQ(log.Messages(), (Lines{"info: Failure [Left Gear] activated.", "info: Failure [Left Gear] deactivated.",
                                     "info: Failure [Left Gear] activated.", "info: Failure [Left Gear] deactivated."}));
}

TEST_F(Failures, RecordBytesOtherThanOneCountAsSet) {
    // Any nonzero byte counts as set and is stored as 1.
    Set(8, 0, 0, 0.0f, 7, 9);
    EXPECT_EQ(At(8, 0).active, 1);
    EXPECT_EQ(At(8, 0).armed, 1);
    Set(8, 0, 0, 0.0f, 255, 0);
    // The byte 255 counts as active, and because the failure is already active, only the first
    // toggle was queued.
    EXPECT_EQ(Events(), Lines{"TOGGLE_PITOT_BLOCKAGE 1"}) << "still active: no second toggle";
}

}  // namespace ZelCommandsTest
