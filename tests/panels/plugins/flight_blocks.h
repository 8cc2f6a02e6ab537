// The blocks the stand-in flight plug-in provides in place of the simulator link: one record per
// block the panels read, all filled by whoever holds the pointer (the test, on the main thread,
// between simulation steps, as the simulator link fills them in its step).
#pragma once

#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_engines.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_heading.h"
#include "varnel/data_landing_gear.h"
#include "varnel/data_radio_nav.h"

struct FlightBlocks {
    DataAttitude attitude;          // 4
    DataAirspeed airspeed;          // 5
    DataAltitude altitude;          // 37
    DataRadioAltitude radio;        // 38
    DataHeading heading;            // 45
    DataEngines engines;            // 49
    DataFlightControls controls;    // 51
    DataLandingGear gear;           // 55
    DataNavReceiver nav;            // 56
};
