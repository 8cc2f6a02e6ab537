// Every state block the link publishes, in one record owned by the plug-in, and the step that
// fills them from the raw record. Blocks are written only on the main thread.
#pragma once

#include <mutex>
#include <string>

#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/sim_state.h"
#include "varnel/data_air_data.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_engines.h"
#include "varnel/data_flaps.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_fuel.h"
#include "varnel/data_gps_position.h"
#include "varnel/data_heading.h"
#include "varnel/data_hydraulics.h"
#include "varnel/data_irs_position.h"
#include "varnel/data_landing_gear.h"
#include "varnel/data_payload.h"
#include "varnel/data_position.h"
#include "varnel/data_radio_nav.h"
#include "varnel/data_traffic_density.h"

namespace Zel {

struct AircraftStateBlocks {
    AircraftStateBlocks();

    DataPosition position;
    DataFlightIdent flightIdent;
    DataAttitude attitude;
    DataFlightPath flightPath;
    DataAirspeed airspeed;
    DataAltitude altitude;
    DataRadioAltitude radioAltitude;
    DataVerticalSpeed verticalSpeed;
    DataAngleOfAttack angleOfAttack;
    DataHeading heading;
    DataRadioNav radioNav;
    DataAirData airData;
    DataEngines engines;
    DataFlaps flaps;
    DataFlightControls flightControls;
    DataHydraulics hydraulics;
    DataFuel fuel;
    DataPayload payload;
    DataLandingGear landingGear;
    DataNavReceiver navReceiver;
    DataGpsPosition gpsPosition;
    DataIrsPosition irsPosition;
    DataTransponder transponder;
    DataTrafficDensity trafficDensity;

    /// Guards the texts of blocks 3, 48, 54 and 56 against readers on other threads.
    std::mutex textLock;
    /// Replaces a text only when it changed, under the text lock.
    void ReplaceText(std::string& field, const std::string& value);

    /// The block's record for a provided id, or null.
    void* Block(int32_t id);
    /// Clears the valid bytes of the blocks that go stale without a link; other fields stay.
    void Invalidate();
};

/// What the step reads besides the raw record.
struct StepInputs {
    const FlightDataRecord& record;
    const SimState& simState;
    std::string weatherText;  // the last observation for the aircraft's position
};

/// The step conversion: fills every block from the values stored at this moment and sets their
/// valid bytes (block 58 is left to its writer).
void FillFlightBlocks(AircraftStateBlocks& blocks, const StepInputs& in);
void FillSystemBlocks(AircraftStateBlocks& blocks, const StepInputs& in);
void FillRadioBlocks(AircraftStateBlocks& blocks, const StepInputs& in);

inline void FillStateBlocks(AircraftStateBlocks& blocks, const StepInputs& in) {
    FillFlightBlocks(blocks, in);
    FillSystemBlocks(blocks, in);
    FillRadioBlocks(blocks, in);
}

}  // namespace Zel
