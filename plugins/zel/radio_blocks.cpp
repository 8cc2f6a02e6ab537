// Flight identification, radios, transponder, GPS time and position, and air data.
#include <cmath>

#include "plugins/zel/aircraft_state_blocks.h"
#include "plugins/zel/state_conversions.h"

namespace Zel {

namespace {

// Both GPS sides are filled from the same record values.
void FillGps(GpsPositionRecord& g, const FlightDataRecord& r) {
    g.latitude = Deg(r.Get(kPlaneLatitude));
    g.longitude = Deg(r.Get(kPlaneLongitude));
    // The simulated world's clock, which the instructor sets, not the computer's.
    SimulatorUtc utc = ClockFromSimulator(r.Get(kZuluTime), r.Get(kZuluDayOfYear), r.Get(kZuluYear));
    g.timeValid = utc.valid ? 1 : 0;
    // When the clock is invalid, the day and time fields keep their previous contents; only
    // timeValid shows it.
    if (!utc.valid) return;
    g.utcDay = utc.day;
    g.utcMonth = utc.month;
    g.utcHour = utc.hour;
    g.utcMinute = utc.minute;
    g.utcSecond = utc.second;
}

}  // namespace

void FillRadioBlocks(AircraftStateBlocks& b, const StepInputs& in) {
    const FlightDataRecord& r = in.record;

    b.ReplaceText(b.flightIdent.atcId, r.Text(kAtcId));
    b.ReplaceText(b.flightIdent.atcAirline, r.Text(kAtcAirline));
    // The flight number comes from LeadingNumber applied to the text row.
    b.flightIdent.flightNumber = LeadingNumber(r.Text(kAtcFlightNumber));
    b.flightIdent.simulationRunning = in.simState.simulationRunning.load(std::memory_order_relaxed);
    b.flightIdent.simulationPaused = in.simState.paused.load(std::memory_order_relaxed);
    b.flightIdent.valid = 1;

    DataRadioNav& n = b.radioNav;
    n.adfFrequency2 = r.Get(kAdfActiveFrequency_2);
    n.adfFrequency1 = r.Get(kAdfActiveFrequency_1);
    n.adfBearing2 = r.Get(kAdfRadial_2);
    n.adfBearing1 = r.Get(kAdfRadial_1);
    n.vorBearing2 = r.Get(kNavRelativeBearingToStation_2);
    n.vorBearing1 = r.Get(kNavRelativeBearingToStation_1);
    // fabs makes both DME distances non-negative whatever sign the simulator reports.
    n.dmeDistance2 = std::fabs(r.Get(kNavDme_2));
    n.dmeDistance1 = std::fabs(r.Get(kNavDme_1));
    n.navFrequency2 = r.Get(kNavActiveFrequency_2);
    n.navFrequency1 = r.Get(kNavActiveFrequency_1);
    n.valid = 1;

    DataNavReceiver& v = b.navReceiver;
    v.hasNav = r.Get(kNavHasNav_1) != 0.0f;
    // The CDI is divided by 127 and the GSI by 119, so a CDI of 63.5 publishes as 0.5.
    v.cdi = r.Get(kNavCdi_1) / 127.0f;
    v.gsi = r.Get(kNavGsi_1) / 119.0f;
    v.dme = r.Get(kNavDme_1);
    b.ReplaceText(v.ident, r.Text(kNavIdent_1));
    v.localizerCourse = r.Get(kNavLocalizer_1);
    // The copy always equals localizerCourse.
    v.localizerCourseCopy = v.localizerCourse;
    v.outerMarker = r.Get(kOuterMarker) != 0.0f;
    v.middleMarker = r.Get(kMiddleMarker) != 0.0f;
    v.innerMarker = r.Get(kInnerMarker) != 0.0f;
    v.toFrom = r.Get(kNavTofrom_1);
    v.hasGlideSlope = r.Get(kNavHasGlideSlope_1) != 0.0f;
    v.hasLocalizer = r.Get(kNavHasLocaliser_1) != 0.0f;
    v.valid = 1;

    // The code is passed to the block through TruncateToInt.
    b.transponder.transponderCode = TruncateToInt(r.Get(kTransponderCode_1));
    b.transponder.valid = 1;

    FillGps(b.gpsPosition.left, r);
    FillGps(b.gpsPosition.right, r);
    b.gpsPosition.valid = 1;

    b.airData.windSpeed = r.Get(kAmbientWindVelocity);
    b.airData.windDirection = r.Get(kAmbientWindDirection);
    b.airData.totalAirTemperature = r.Get(kTotalAirTemperature);
    // The weather text comes from the step inputs, not from the flight data record.
    b.ReplaceText(b.airData.weatherText, in.weatherText);
    b.airData.valid = 1;
}

}  // namespace Zel
