// Block 41: the standby display's own panel (approach mode and standby barometric setting). No
// deliverable provides it yet; the standby display reads it when some provider answers, so a
// future provider must keep this layout. There is no valid byte: an answer means present.
#pragma once

#include <cstdint>

/// Values of approachMode that show a mode word; any other shows none.
enum StandbyApproachMode : int32_t {
    kStandbyModeApproach = 1,   ///< "APP"
    kStandbyModeBackCourse = 2  ///< "BCRS"
};

struct DataStandbyPanel {
    int32_t approachMode = 0;
    float baroSetting = 1013.25f;  ///< hPa
    uint8_t std = 0;               ///< standard setting selected
    uint8_t unitIn = 0;            ///< show inches of mercury
    uint8_t unitHpa = 0;           ///< show hectopascals
};

static_assert(sizeof(DataStandbyPanel) == 12, "block 41 layout: i32, f32, three bytes");
