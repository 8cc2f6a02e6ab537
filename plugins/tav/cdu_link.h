// What the web server asks of the control display units: a copy of either pilot's screen and a
// way to press one of their keys. The instructor station answers both through KOV's blocks.
#pragma once

#include <cstdint>

#include "varnel/data_pex.h"

namespace Tav {

class CduLink {
public:
    virtual ~CduLink() = default;
    /// Copies the screen of side 0 (captain) or 1 (first officer); false while there is none.
    virtual bool ReadScreen(int side, DataPEX* out) = 0;
    /// Presses a key on that side; keys arrive at the unit in the order of these calls.
    virtual bool PressKey(int side, int32_t key) = 0;
};

}  // namespace Tav
