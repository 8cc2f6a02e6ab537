// Connecting the fixture and waiting for simhost's values.
#include "tests/zel_commands/command_link_fixture.h"

#include <cmath>

#include "varnel/data_ids.h"
#include "varnel/data_mcp.h"
#include "varnel/data_position.h"

namespace ZelCommandsTest {

void ZelCommands::Connect() {
    Load();
    // The first published step also queues the autopilot's start values, ahead of any command.
    ASSERT_TRUE(StepUntil([&] { return Block<DataPosition>(kDataPosition)->valid == 1; }));
    ASSERT_TRUE(reader.Open());
}

bool ZelCommands::SimReaches(const std::string& name, const std::string& unit, float value, float tolerance) {
    return StepUntil([&] { return std::fabs(reader.Read(name, unit) - value) <= tolerance; });
}

bool ZelCommands::CaughtUp() {
    // Courses wrap at 360, so the marks stay distinct for 359 calls.
    int32_t mark = 1 + (barrier++ % 359);
    reader.Transmit("VOR2_SET", mark);
    return StepUntil([&] { return Block<DataSimAutopilot>(kDataSimAutopilot)->course2 == static_cast<float>(mark); });
}

}  // namespace ZelCommandsTest
