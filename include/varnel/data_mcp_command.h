// ID 16: one mode control panel action sent to the autoflight plug-in by a panel (hardware or
// on screen). The command numbers 1 to 60 (varnel/mcp_command.h) name the panel's knobs and
// switches.
#pragma once

#include <cstdint>

struct DataMcpCommand {
    int32_t command = 0;
    float value = 0.0f;  ///< knots, feet, feet per minute or degrees, for the commands that set a value
};
