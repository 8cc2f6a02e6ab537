// The simulation variables clients name in data definitions: for each, its own unit, how to read
// it from the simulation and, where writable, how a written value takes effect.
#pragma once

#include <functional>
#include <string>

namespace SimHost {

class Simulation;

struct SimVariable {
    std::string name;
    std::string unit;            // the unit the getter returns
    bool text = false;
    std::function<double(const Simulation&)> get;
    std::function<void(Simulation&, double)> set;                 // empty: read-only
    std::function<std::string(const Simulation&)> getText;
    std::function<void(Simulation&, const std::string&)> setText; // empty: read-only
};

/// The variable of that name (case and repeated spaces ignored), or null.
const SimVariable* FindVariable(const std::string& name);

/// Every known variable name, for --help and tests.
std::vector<std::string> VariableNames();

}  // namespace SimHost
