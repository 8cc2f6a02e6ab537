// The state record's start values, its id lookup and the invalidation while disconnected.
#include "plugins/zel/aircraft_state_blocks.h"

#include "varnel/data_ids.h"

namespace Zel {

// These are the values shown before the first step fills the blocks: on ground, a radio altitude
// of -4 and the three tank capacities. The four blocks that carry text get the address of
// textLock, so their readers can take the same lock that ReplaceText holds.
AircraftStateBlocks::AircraftStateBlocks() {
    position.onGround = 1;
    radioAltitude.radioAltitude = -4.0f;
    fuel.leftCapacity = 8500.0f;
    fuel.rightCapacity = 8500.0f;
    fuel.centreCapacity = 28000.0f;
    flightIdent.textLock = &textLock;
    payload.textLock = &textLock;
    navReceiver.textLock = &textLock;
    airData.textLock = &textLock;
}

// The comparison runs without the lock because only the main thread writes these texts. The lock
// covers just the assignment, so an unchanged text never holds up a reader.
void AircraftStateBlocks::ReplaceText(std::string& field, const std::string& value) {
    if (field == value) return;
    std::lock_guard<std::mutex> lock(textLock);
    field = value;
}

// Each id maps to one fixed member, so a pointer handed out stays the same for the record's
// lifetime; any other id gives null.
void* AircraftStateBlocks::Block(int32_t id) {
    switch (id) {
    case kDataPosition: return &position;
    case kDataFlightIdent: return &flightIdent;
    case kDataAttitude: return &attitude;
    case kDataAirspeed: return &airspeed;
    case kDataAltitude: return &altitude;
    case kDataRadioAltitude: return &radioAltitude;
    case kDataVerticalSpeed: return &verticalSpeed;
    case kDataAngleOfAttack: return &angleOfAttack;
    case kDataHeading: return &heading;
    case kDataFlightPath: return &flightPath;
    case kDataRadioNav: return &radioNav;
    case kDataAirData: return &airData;
    case kDataEngines: return &engines;
    case kDataFlaps: return &flaps;
    case kDataFlightControls: return &flightControls;
    case kDataHydraulics: return &hydraulics;
    case kDataFuel: return &fuel;
    case kDataPayload: return &payload;
    case kDataLandingGear: return &landingGear;
    case kDataNavReceiver: return &navReceiver;
    case kDataGpsPosition: return &gpsPosition;
    case kDataIrsPosition: return &irsPosition;
    case kDataTransponder: return &transponder;
    case kDataTrafficDensity: return &trafficDensity;
    default: return nullptr;
    }
}

// Twenty valid bytes are cleared. Payload, IRS position and traffic density keep their flags as
// well, and no value field is touched, so the last numbers stay readable.
void AircraftStateBlocks::Invalidate() {
    // Radio navigation keeps its flag: the receivers' last tuning stays worth showing.
    for (uint8_t* valid : {&position.valid, &flightIdent.valid, &attitude.valid, &airspeed.valid, &altitude.valid,
                           &radioAltitude.valid, &verticalSpeed.valid, &angleOfAttack.valid, &heading.valid,
                           &flightPath.valid, &airData.valid, &engines.valid, &flaps.valid, &flightControls.valid,
                           &hydraulics.valid, &fuel.valid, &landingGear.valid, &navReceiver.valid,
                           &gpsPosition.valid, &transponder.valid}) {
        *valid = 0;
    }
}

}  // namespace Zel
