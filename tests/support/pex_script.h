// Key scripts in the pilot's words ("INIT REF", "1L", "KJFK") and a control display unit screen
// as 24-column text rows, for every test that drives the flight-management pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "varnel/data_pex.h"

namespace TestSupport {

/// The key code a named key stands for ("EXEC", "3R", "CLR HELD"), or 0 for a word to type.
int32_t PexKeyCode(const std::string& name);

/// The codes one script word sends: a named key, or each character typed.
std::vector<int32_t> PexKeyCodes(const std::string& word);

/// The title row, then label and data text of the six rows, then the scratchpad; trailing blanks
/// removed.
std::vector<std::string> PexScreenLines(const DataPEX& screen);

}  // namespace TestSupport
