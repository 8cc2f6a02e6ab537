// When the simulation loop's next step is due: a fixed schedule of one step per budget, so a
// wake-up that comes late on a busy machine shortens the next wait instead of slowing the loop.
#pragma once

/// Times in seconds of the program clock; the main thread's own.
class StepSchedule {
public:
    /// Steps per second; 0 or less: no waiting at all.
    explicit StepSchedule(int stepsPerSecond = 0) { SetRate(stepsPerSecond); }
    void SetRate(int stepsPerSecond);

    /// Seconds to wait at time now after a step that started at stepStart, 0 when the next step is
    /// already due. A loop that fell more than one budget behind starts a new schedule from
    /// stepStart rather than racing through the steps it missed.
    double WaitAfterStep(double stepStart, double now);

private:
    double budget = 0.0;
    double nextStep = 0.0;
    bool started = false;
};
