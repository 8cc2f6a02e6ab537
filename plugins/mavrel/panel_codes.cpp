/*
 * Static tables that map the panel's fixed codes and knob prefixes to a data target and a command,
 * searched by exact string match. A PanelCode row gives the code, its target (0 means Act does
 * nothing), the command and a value passed with it. A KnobCode row gives the prefix, the most
 * characters its number may have, which MessageReader uses to cut values, and the command.
 */
#include "plugins/mavrel/panel_codes.h"

#include "varnel/data_ids.h"
#include "varnel/data_yad_command.h"
#include "varnel/mcp_command.h"

namespace Mavrel {

namespace {

// Short aliases so each row fits on a line.
constexpr int32_t M = kDataMcpCommand;
constexpr int32_t C = kDataYADCommandCaptain;
constexpr int32_t F = kDataYADCommandFirstOfficer;

// The value column is nonzero only in the range rows, where Act copies it into the display
// command's argument; every autoflight row passes 0.
const PanelCode kPanelCodes[] = {
    // Mode control panel switches.
    {"K021", M, kMcpN1, 0}, {"K022", M, kMcpSpeed, 0}, {"K023", M, 26, 0},
    {"K024", M, kMcpLevelChange, 0}, {"K025", M, kMcpHeadingSelect, 0}, {"K026", M, kMcpVnav, 0},
    {"K027", M, kMcpLnav, 0}, {"K028", M, kMcpVorLoc, 0}, {"K029", M, kMcpApproach, 0},
    {"K030", M, kMcpAltitudeHold, 0}, {"K031", M, kMcpVerticalSpeed, 0}, {"K032", M, kMcpCommandA, 0},
    {"K033", M, kMcpCommandB, 0}, {"K034", M, kMcpCwsA, 0}, {"K035", M, kMcpCwsB, 0},
    {"K019", M, kMcpAutothrottleArm, 0}, {"K020", M, kMcpAutothrottleDisarm, 0},
    {"K037", M, kMcpFlightDirectorLeftOn, 0}, {"K038", M, kMcpFlightDirectorLeftOff, 0},
    {"K017", M, kMcpFlightDirectorRightOn, 0}, {"K018", M, kMcpFlightDirectorRightOff, 0},
    {"K041", M, 59, 0}, {"K040", M, kMcpDisengage, 0},
    // Known to the panel, nothing to do.
    {"K121", 0, 0, 0}, {"K010", 0, 0, 0}, {"K012", 0, 0, 0},
    // Captain's display control panel.
    {"B001", C, kYADWxr, 0}, {"B002", C, kYADSta, 0}, {"B003", C, kYADWpt, 0}, {"B004", C, kYADArpt, 0},
    {"B005", C, kYADWaypointData, 0}, {"B006", C, 28, 0}, {"B007", C, kYADTerr, 0},
    {"M001", C, kYADSetModeApp, 0}, {"M002", C, kYADSetModeVor, 0}, {"M003", C, kYADSetModeMap, 0},
    {"M004", C, kYADSetModePln, 0}, {"M005", C, kYADCtr, 0},
    {"S000", C, kYADSetRange, 5}, {"S001", C, kYADSetRange, 10}, {"S002", C, kYADSetRange, 20},
    {"S003", C, kYADSetRange, 40}, {"S004", C, kYADSetRange, 80}, {"S005", C, kYADSetRange, 160},
    {"S006", C, kYADSetRange, 320}, {"S007", C, kYADSetRange, 640}, {"S008", C, kYADTfc, 0},
    {"K072", C, kYADPointer1Off, 0}, {"K070", C, kYADPointer1Vor, 0}, {"K071", C, kYADPointer1Adf, 0},
    {"K075", C, kYADPointer2Off, 0}, {"K073", C, kYADPointer2Vor, 0}, {"K074", C, kYADPointer2Adf, 0},
    {"K044", C, kYADFpv, 0}, {"K045", C, kYADVsd, 0}, {"K048", C, kYADMinimumsReset, 0},
    {"K049", C, kYADStd, 0}, {"K064", C, kYADMinimumsRadio, 0}, {"K065", C, kYADMinimumsBaro, 0},
    {"K062", C, kYADBaroUnitIn, 0}, {"K063", C, kYADBaroUnitHpa, 0},
    {"V101010", C, kYADMinimumsUp, 0}, {"V100010", C, kYADMinimumsDown, 0},
    {"V111010", C, kYADBaroUp, 0}, {"V110010", C, kYADBaroDown, 0},
    // First officer's display control panel.
    {"B011", F, kYADWxr, 0}, {"B012", F, kYADSta, 0}, {"B013", F, kYADWpt, 0}, {"B014", F, kYADArpt, 0},
    {"B015", F, kYADWaypointData, 0}, {"B016", F, 28, 0}, {"B017", F, kYADTerr, 0},
    {"M011", F, kYADSetModeApp, 0}, {"M012", F, kYADSetModeVor, 0}, {"M013", F, kYADSetModeMap, 0},
    {"M014", F, kYADSetModePln, 0}, {"M015", F, kYADCtr, 0},
    {"S010", F, kYADSetRange, 5}, {"S011", F, kYADSetRange, 10}, {"S012", F, kYADSetRange, 20},
    {"S013", F, kYADSetRange, 40}, {"S014", F, kYADSetRange, 80}, {"S015", F, kYADSetRange, 160},
    {"S016", F, kYADSetRange, 320}, {"S017", F, kYADSetRange, 640}, {"S018", F, kYADTfc, 0},
    {"K172", F, kYADPointer1Off, 0}, {"K170", F, kYADPointer1Vor, 0}, {"K171", F, kYADPointer1Adf, 0},
    {"K175", F, kYADPointer2Off, 0}, {"K173", F, kYADPointer2Vor, 0}, {"K174", F, kYADPointer2Adf, 0},
    {"K144", F, kYADFpv, 0}, {"K145", F, kYADVsd, 0}, {"K148", F, kYADMinimumsReset, 0},
    {"K149", F, kYADStd, 0}, {"K164", F, kYADMinimumsRadio, 0}, {"K165", F, kYADMinimumsBaro, 0},
    {"K162", F, kYADBaroUnitIn, 0}, {"K163", F, kYADBaroUnitHpa, 0},
    {"V121010", F, kYADMinimumsUp, 0}, {"V120010", F, kYADMinimumsDown, 0},
    {"V131010", F, kYADBaroUp, 0}, {"V130010", F, kYADBaroDown, 0},
};

// "V04" with 5 takes up to five characters after the prefix, "V09" with 2 only two; the number
// ends earlier at the first character that cannot belong to it.
const KnobCode kKnobCodes[] = {
    {"V01", 4, kMcpCourse1Set}, {"V06", 4, kMcpCourse2Set},   {"V02", 4, kMcpSpeedSet},
    {"V03", 4, kMcpHeadingSet}, {"V04", 5, kMcpAltitudeSet},  {"V05", 5, kMcpVerticalSpeedSet},
    {"V09", 2, kMcpBankSelector},
};

}  // namespace

// Linear scan returning the first exact match as a pointer into the static table, or nullptr;
// "K02" and "K0250" both miss.
const PanelCode* FindPanelCode(const std::string& code) {
    for (const PanelCode& entry : kPanelCodes) {
        if (code == entry.code) return &entry;
    }
    return nullptr;
}

const KnobCode* FindKnobCode(const std::string& code) {
    for (const KnobCode& entry : kKnobCodes) {
        if (code == entry.code) return &entry;
    }
    return nullptr;
}

// The count comes from the array size and is written only when a pointer is given.
const PanelCode* PanelCodes(int* count) {
    if (count) *count = static_cast<int>(sizeof(kPanelCodes) / sizeof(kPanelCodes[0]));
    return kPanelCodes;
}

const KnobCode* KnobCodes(int* count) {
    if (count) *count = static_cast<int>(sizeof(kKnobCodes) / sizeof(kKnobCodes[0]));
    return kKnobCodes;
}

}  // namespace Mavrel
