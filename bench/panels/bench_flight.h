// The flight the panel benchmarks draw: an approach with every block the panels read, the
// rolling readouts mid-turn and the gear's nose leg in transit.
#pragma once

#include "bench/panels/panel_host.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_engines.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_heading.h"
#include "varnel/data_ids.h"
#include "varnel/data_landing_gear.h"
#include "varnel/data_radio_nav.h"
#include "varnel/data_standby_panel.h"

namespace PanelBench {

struct BenchFlight {
    DataAttitude attitude{1, -12.0f, -4.0f};
    DataAirspeed airspeed;
    DataAltitude altitude;
    DataHeading heading{1, 43.5f, 30.0f};
    DataStandbyPanel panel{kStandbyModeApproach, 1013.0f, 0, 0, 1};
    DataNavReceiver nav;
    DataLandingGear gear;
    DataRadioAltitude radio{1, 500.0f};
    DataEngines engines;
    DataFlightControls controls;

    /// Sets the values and hands every block to the host's table.
    void Publish(PanelHost& host) {
        airspeed.valid = 1;
        airspeed.indicatedAirspeed = 149.6f;  // tens and units both turning
        altitude.valid = 1;
        altitude.indicatedAltitude = 1992.0f;
        nav.valid = 1;
        nav.hasNav = 1;
        nav.cdi = 0.2f;
        nav.gsi = -0.3f;
        gear.valid = 1;
        gear.centre.state = kGearInTransit;
        engines.valid = 1;
        controls.valid = 1;
        controls.elevatorTrim = 0.3f;
        host.blocks = {{kDataAttitude, &attitude}, {kDataAirspeed, &airspeed},       {kDataAltitude, &altitude},
                       {kDataHeading, &heading},   {kDataStandbyUnprovided, &panel}, {kDataNavReceiver, &nav},
                       {kDataLandingGear, &gear},  {kDataRadioAltitude, &radio},     {kDataEngines, &engines},
                       {kDataFlightControls, &controls}};
    }
};

}  // namespace PanelBench
