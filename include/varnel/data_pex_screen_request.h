// Request record of the screen queries 10 (captain) and 11 (first officer): the caller passes a
// screen image to fill and receives whether a page was copied.
#pragma once

#include <cstdint>

#include "varnel/data_pex.h"

struct DataPEXScreenRequest {
    /// 1 when a current page was copied; 0 while starting up (the image then shows the
    /// initialising page) or when there is no page yet.
    uint32_t result = 0;
    /// Filled by the provider; owned by the caller.
    DataPEX* screen = nullptr;
};

using DataPEXScreenCaptain = DataPEXScreenRequest;
using DataPEXScreenFirstOfficer = DataPEXScreenRequest;
