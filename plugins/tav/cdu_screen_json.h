// The control display unit's screen image as the browser CDU reads it, and the key codes a
// browser may send.
#pragma once

#include <cstdint>
#include <string>

#include "varnel/data_pex.h"

namespace Tav {

/// One JSON object: title, the 30 line records (null when empty), scratchpad, page counter and
/// lamps. A record holds label "l", text "t", and per shown character small-font flags "s" (a
/// string of 0 and 1), text colours "c" and background colours "b" as palette indices.
std::string ScreenToJson(const DataPEX& screen);

/// Whether code is a key of the keypad (the codes of PEXKey, digits and letters).
bool IsPEXKeyCode(long code);

}  // namespace Tav
