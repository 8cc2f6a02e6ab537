// A display control panel's published record: block 39 (captain) and 40 (first officer),
// provided by YAD and read every step by the display units and the control display units (plan
// mode). The defaults are the panel's start values; byte flags are 1 when on.
#pragma once

#include <cstdint>

/// Navigation display modes of the mode field.
enum YADMode : int32_t {
    kYADModeApp = 0,
    kYADModeVor = 1,
    kYADModeMap = 2,
    kYADModePln = 3,
};

struct DataYAD {
    uint8_t valid = 1;            ///< 1 once the panel exists
    float minimums = 700.0f;      ///< feet
    float baroActive = 1013.0f;   ///< hPa
    float baroPreselect = 1013.0f;  ///< hPa; what STD off restores
    uint8_t fpv = 0;              ///< flight path vector
    uint8_t minimumsBaro = 0;     ///< BARO and RADIO: at most one is set once changed
    uint8_t minimumsRadio = 1;
    uint8_t metricAltitude = 1;   ///< MTRS
    uint8_t std = 0;              ///< STD
    uint8_t baroUnitIn = 0;       ///< IN and HPA: at most one is set once changed
    uint8_t baroUnitHpa = 1;
    uint8_t vsd = 1;              ///< vertical situation display
    int32_t mode = kYADModeMap;   ///< YADMode
    uint8_t ctr = 0;              ///< centred map
    float range = 20.0f;          ///< map range, NM
    uint8_t sta = 0;
    uint8_t wpt = 0;
    uint8_t arpt = 1;
    uint8_t tfc = 1;
    uint8_t terr = 1;             ///< TERR and WXR: at most one is set
    uint8_t waypointData = 1;     ///< arrival times at the waypoints
    uint8_t wxr = 0;
    uint8_t vor1 = 1;             ///< bearing pointers shown
    uint8_t vor2 = 1;
    uint8_t adf1 = 1;
    uint8_t adf2 = 1;
};
