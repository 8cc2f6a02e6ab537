// Command numbers of the mode control panel: the command of DataMcpCommand (write 16, a panel to
// TOVA) and of DataAutopilotCommand (write 21, TOVA to ZEL). TOVA forwards many panel commands
// unchanged, so both writes share this numbering; the commands only TOVA sends name what they do
// to the simulator's autopilot. Numbers 1 to 60 without a name are accepted and do nothing.
#pragma once

#include <cstdint>

enum McpCommand : int32_t {
    // Targets: set to the record's value, or one step up or down.
    kMcpSpeedSet = 1,
    kMcpSpeedUp = 2,
    kMcpSpeedDown = 3,
    kMcpMachSet = 4,  ///< to ZEL only
    kMcpMachUp = 5,
    kMcpMachDown = 6,
    kMcpVerticalSpeedSet = 7,
    kMcpVerticalSpeedUp = 8,
    kMcpVerticalSpeedDown = 9,
    kMcpHeadingSet = 10,
    kMcpHeadingUp = 11,
    kMcpHeadingDown = 12,
    kMcpAltitudeSet = 13,
    kMcpAltitudeUp = 14,
    kMcpAltitudeDown = 15,
    kMcpCourse1Set = 16,
    kMcpCourse1Up = 17,
    kMcpCourse1Down = 18,
    kMcpCourse2Set = 19,
    kMcpCourse2Up = 20,
    kMcpCourse2Down = 21,
    // Bank angle limit: the selector's position in degrees (panel only), or one step.
    kMcpBankSelector = 22,
    kMcpBankDown = 23,
    kMcpBankUp = 24,

    // Switches of the panel.
    kMcpN1 = 25,
    kMcpSpeed = 27,
    kMcpLevelChange = 30,
    kMcpVnav = 31,
    kMcpLnav = 32,
    kMcpHeadingSelect = 33,
    kMcpVorLoc = 36,
    kMcpApproach = 39,
    kMcpAltitudeHold = 42,
    kMcpVerticalSpeed = 45,
    kMcpCommandA = 46,
    kMcpCommandB = 49,
    kMcpCwsA = 50,
    kMcpCwsB = 51,
    kMcpAutothrottleDisarm = 52,
    kMcpAutothrottleArm = 53,
    kMcpFlightDirectorLeftOff = 55,
    kMcpFlightDirectorLeftOn = 56,
    kMcpFlightDirectorRightOff = 57,
    kMcpFlightDirectorRightOn = 58,
    kMcpDisengage = 60,

    // Sent by TOVA to ZEL only: the simulator's own modes set on or off. Level change on and off
    // reuse the numbers of LVL CHG and VNAV, which TOVA never forwards.
    kMcpSpeedHoldOn = 28,
    kMcpSpeedHoldOff = 29,
    kMcpLevelChangeOn = 30,
    kMcpLevelChangeOff = 31,
    kMcpHeadingHoldOn = 34,
    kMcpHeadingHoldOff = 35,
    kMcpNavHoldOn = 37,
    kMcpNavHoldOff = 38,
    kMcpApproachHoldOn = 40,
    kMcpApproachHoldOff = 41,
    kMcpAltitudeHoldOn = 43,
    kMcpAltitudeHoldOff = 44,
    kMcpMasterToggle = 47,   ///< CMD A engaged
    kMcpAutopilotOff = 48,   ///< CMD A released
    kMcpTakeoffGoAround = 54,

    kMcpCommandFirst = 1,
    kMcpCommandLast = 60,
};
