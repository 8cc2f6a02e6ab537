// simhost's command line.
#pragma once

#include <string>

#include "simhost/server.h"
#include "simhost/simulation.h"

namespace SimHost {

struct HostOptions {
    ServerOptions server;
    SimulationOptions simulation;
    bool help = false;
    bool listVariables = false;
};

/// Parses argv; false with a message for a bad option or value.
bool ParseHostOptions(int argc, char** argv, HostOptions& out, std::string& error);
/// The --help text.
std::string HostUsage();

}  // namespace SimHost
