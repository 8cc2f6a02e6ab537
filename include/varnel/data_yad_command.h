// Writes 17 (captain) and 18 (first officer): one command to a display control panel of YAD,
// sent by the hardware panel plug-in. The codes of buttons toggle them; codes outside 1 to 37 do
// nothing.
#pragma once

#include <cstdint>

enum YADCommand : int32_t {
    kYADMinimumsRadio = 1,
    kYADMinimumsBaro = 2,
    kYADMinimumsUp = 3,     ///< + 10 ft
    kYADMinimumsDown = 4,   ///< - 10 ft
    kYADMinimumsReset = 5,  ///< 700 ft
    kYADFpv = 6,
    kYADMetricAltitude = 7,
    kYADBaroUnitIn = 8,
    kYADBaroUnitHpa = 9,
    kYADBaroUp = 10,        ///< + 1 hPa
    kYADBaroDown = 11,      ///< - 1 hPa
    kYADStd = 12,
    kYADModeUp = 13,
    kYADModeDown = 14,
    kYADSetModeApp = 15,
    kYADSetModeVor = 16,
    kYADSetModeMap = 17,
    kYADSetModePln = 18,
    kYADRangeUp = 19,
    kYADRangeDown = 20,
    kYADSetRange = 21,      ///< argument: the range in NM as the bits of a 32-bit float
    kYADCtr = 22,
    kYADWxr = 23,
    kYADSta = 24,
    kYADWpt = 25,
    kYADArpt = 26,
    kYADWaypointData = 27,
    kYADTfc = 29,
    kYADTerr = 30,
    kYADVsd = 31,
    kYADPointer1Off = 32,   ///< VOR/ADF 1 switch: middle
    kYADPointer1Vor = 33,   ///< top
    kYADPointer1Adf = 34,   ///< bottom
    kYADPointer2Off = 35,
    kYADPointer2Vor = 36,
    kYADPointer2Adf = 37,
};

struct DataYADCommand {
    int32_t command = 0;
    int32_t argument = 0;
};
static_assert(sizeof(DataYADCommand) == 8, "two 32-bit integers");
