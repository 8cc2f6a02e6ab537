// A client of its own that reads named simhost variables once, so tests can see what a command
// did in the simulator itself rather than through the link under test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/simhost_process.h"

namespace ZelCommandsTest {

class SimReader {
public:
    bool Open() { return client.Open("ZelCommandsReader") >= 0; }
    /// Each variable in its unit; an empty map when simhost did not answer.
    std::map<std::string, float> Read(const std::vector<std::pair<std::string, std::string>>& variables);
    /// One variable in its unit, NaN when unanswered.
    float Read(const std::string& name, const std::string& unit);
    /// Maps the simulator event (once) and transmits it with the data.
    void Transmit(const std::string& event, int32_t data);

private:
    SimLinkTest::Client client;
    DWORD nextDefinition = 100;
    DWORD nextRequest = 100;
    std::map<std::string, DWORD> mapped;
};

}  // namespace ZelCommandsTest
