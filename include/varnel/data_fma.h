// Block 35: the flight mode annunciations, as mode numbers and the texts the displays show.
// The texts point at constant strings owned by the provider; they stay valid for the whole run,
// so a reader on any thread may use whichever pointer it reads.
#pragma once

#include <cstdint>

struct DataFma {
    int32_t autothrottleMode = 0;  ///< 0 none, 1 N1, 2 GA, 3 RETARD, 4 KOV SPD, 5 MCP SPD, 6 THR HLD, 7 ARM
    int32_t pitchMode = 0;         ///< 0 none, 1 TO/GA, 3 VNAV PTH, 4 VNAV ALT, 6 V/S, 7 ALT ACQ, 8 ALT HOLD, 9 MCP SPD, 11 G/S
    int32_t pitchArmed = 0;        ///< 0 none, 10 G/S
    int32_t rollMode = 0;          ///< 0 none, 1 LNAV, 2 HDG SEL, 4 VOR/LOC
    int32_t rollArmed = 0;         ///< 0 none, 3 VOR/LOC
    int32_t flightModeStatus = 0;  ///< 0 none, 1 CMD, 2 FD
    const char* autothrottleText = "";
    const char* rollText = "";
    const char* pitchText = "";
    const char* rollArmedText = "";
    const char* pitchArmedText = "";
    const char* statusText = "";
};
