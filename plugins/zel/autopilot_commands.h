// ID 21: the autoflight plug-in's panel actions turned into the simulator's autopilot events.
#pragma once

#include "plugins/zel/simulation_command.h"
#include "varnel/data_mcp.h"
#include "varnel/data_sim_commands.h"

namespace Zel {

/// Queues the events of one command, with S the simulator's autopilot as last read (block 14).
/// Numbers outside 1 to 60, and those that have no event, queue nothing.
void QueueAutopilotCommand(const DataAutopilotCommand& command, const DataSimAutopilot& S, EventQueue& events);

}  // namespace Zel
