// Commands that must run in step with the simulation: the server thread queues them, the main
// thread runs one per simulation step (see TAV::Step).
#pragma once

#include "varnel/data_sim_commands.h"

class ISystem;

namespace Tav {

class ICommand {
public:
    virtual ~ICommand() = default;
    /// dt: seconds since the previous simulation step. Runs on the main thread.
    virtual void Run(float dt) = 0;
    virtual bool IsDone() = 0;
};

/// Holds the queue for a time counted in simulation steps.
class CommandSleep : public ICommand {
public:
    explicit CommandSleep(float seconds) : remaining(seconds) {}
    void Run(float dt) override { remaining -= dt; }
    bool IsDone() override { return remaining <= 0.0f; }

private:
    float remaining;
};

/// One position write (ID 22).
class CommandSetPos : public ICommand {
public:
    CommandSetPos(ISystem* system, const DataSetPosition& position) : system(system), position(position) {}
    void Run(float dt) override;
    bool IsDone() override { return done; }

private:
    ISystem* system;
    DataSetPosition position;
    bool done = false;
};

/// One simulation command (ID 30): pause {1, 0} or scenery refresh {8, 0}.
class CommandSimulation : public ICommand {
public:
    CommandSimulation(ISystem* system, int32_t command) : system(system), command(command) {}
    void Run(float dt) override;
    bool IsDone() override { return done; }

private:
    ISystem* system;
    int32_t command;
    bool done = false;
};

class CommandSetPause : public CommandSimulation {
public:
    explicit CommandSetPause(ISystem* system) : CommandSimulation(system, 1) {}
};

class CommandReload : public CommandSimulation {
public:
    explicit CommandReload(ISystem* system) : CommandSimulation(system, 8) {}
};

}  // namespace Tav
