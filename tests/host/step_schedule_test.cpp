// The simulation loop's schedule: late wake-ups are made up, a loop far behind starts afresh.
#include <gtest/gtest.h>

#include <vector>

#include "host/system/step_schedule.h"

namespace {

struct Step {
    const char* what;
    double start;         // s, when the step began
    double end;           // s, when it returned
    double expectedWait;  // s
};

void RunSteps(StepSchedule& schedule, const std::vector<Step>& steps) {
    for (const Step& step : steps)
        EXPECT_NEAR(schedule.WaitAfterStep(step.start, step.end), step.expectedWait, 1e-9) << step.what;
}

}  // namespace

TEST(StepSchedule, HundredStepsPerSecondKeepTheirRateThroughLateWakeUps) {
    StepSchedule schedule(100);
    RunSteps(schedule, {
                      {"first step starts the schedule", 1.000, 1.001, 0.009},
                      {"on time", 1.010, 1.0105, 0.0095},
                      // The wake-up came 4 ms late: the next step is still due at 1.030.
                      {"woke 4 ms late", 1.024, 1.025, 0.005},
                      {"on time again", 1.030, 1.030, 0.010},
                      // A step that overran its budget: the next one is due at once.
                      {"a long step", 1.040, 1.0505, 0.0},
                      {"catching up", 1.0505, 1.051, 0.009},
                  });
}

TEST(StepSchedule, ALoopFarBehindStartsAfreshInsteadOfRacing) {
    StepSchedule schedule(100);
    RunSteps(schedule, {
                      {"first", 2.000, 2.000, 0.010},
                      // Stalled for 0.2 s (a debugger, a swapped-out page): no burst of 20 steps.
                      {"after a stall", 2.210, 2.211, 0.009},
                      {"then on the new schedule", 2.220, 2.2205, 0.0095},
                  });
}

TEST(StepSchedule, NoLimitNeverWaitsAndANewRateStartsAfresh) {
    StepSchedule unlimited(0);
    EXPECT_EQ(unlimited.WaitAfterStep(1.0, 1.0), 0.0);
    StepSchedule negative(-5);
    EXPECT_EQ(negative.WaitAfterStep(1.0, 1.0), 0.0);

    StepSchedule schedule(100);
    EXPECT_NEAR(schedule.WaitAfterStep(1.0, 1.0), 0.010, 1e-9);
    schedule.SetRate(50);
    EXPECT_NEAR(schedule.WaitAfterStep(1.005, 1.005), 0.020, 1e-9) << "the new budget from this step";
}
