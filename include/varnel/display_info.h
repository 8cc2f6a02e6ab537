// The record a plug-in's OnDraw receives: which display is drawn and where in its window.
#pragma once

#include <cstdint>

/// Display type codes, as named in Config.txt.
enum DisplayType : int32_t {
    kDisplayEmpty = 0,
    kDisplayCODU = 1,
    kDisplayCIDU = 2,
    kDisplayFOIDU = 3,
    kDisplayFOODU = 4,
    kDisplayCYAD = 5,
    kDisplayFOYAD = 6,
    kDisplayMCP = 7,
    kDisplayCPEX = 8,
    kDisplayFOPEX = 9,
    kDisplayWEKO = 10,
    kDisplayDSP = 11,
    kDisplayGEAR = 12,
    kDisplaySTAB_TRIM = 13,
    kDisplayTypeCount = 14
};

/// Rectangle in window pixels, origin at the bottom left of the client area.
struct DisplayInfo {
    int32_t type;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
