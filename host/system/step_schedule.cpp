/*
 * Keeps a running deadline, nextStep, moved on by one budget per step; SetRate clears started so
 * the next step sets it again.
 */
#include "host/system/step_schedule.h"

void StepSchedule::SetRate(int stepsPerSecond) {
    budget = stepsPerSecond > 0 ? 1.0 / stepsPerSecond : 0.0;
    started = false;
}

double StepSchedule::WaitAfterStep(double stepStart, double now) {
    if (budget <= 0.0) return 0.0;
    if (!started || nextStep < now - budget) {
        nextStep = stepStart;
        started = true;
    }
    nextStep += budget;
    return nextStep > now ? nextStep - now : 0.0;
}
