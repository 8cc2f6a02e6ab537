// Simulator events by name: autopilot switches and targets, radios, gear and flaps, throttles,
// pushback and slew, pause and rate, reset and reload, clock, failures and engine start.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "shared/debug/debug.h"
#include "simhost/simulation.h"

namespace SimHost {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Reads the event data as two's complement, so 0xFFFFFFFF gives -1 and negative targets and axis
// values survive.
int32_t Signed(uint32_t data) {
    return static_cast<int32_t>(data);
}

double Wrap360(double deg) {
    deg = std::fmod(deg, 360.0);
    return deg < 0 ? deg + 360.0 : deg;
}

/// NAV frequencies: BCD16 without the leading 1 (0x1090 = 110.90), or kHz, or Hz.
double NavFrequencyMhz(uint32_t data) {
    // Values of 100,000,000 and up are read as Hz, so 110900000 gives 110.9. Values of 100,000 and
    // up are read as kHz, so 110900 gives 110.9. Anything smaller is taken as BCD.
    if (data >= 100000000u) return data / 1e6;
    if (data >= 100000u) return data / 1e3;
    // Only the low 16 bits are read, as four 4-bit digits. Any digit above 9 yields 0.0, which the
    // NAV receiver treats as switched off.
    int digits[4] = {static_cast<int>((data >> 12) & 0xF), static_cast<int>((data >> 8) & 0xF),
                     static_cast<int>((data >> 4) & 0xF), static_cast<int>(data & 0xF)};
    for (int d : digits) {
        if (d > 9) return 0.0;
    }
    // The digits 1, 1, 7, 5 give 100 + 10 + 1 + 75 / 100 = 111.75 MHz.
    return 100.0 + digits[0] * 10 + digits[1] + (digits[2] * 10 + digits[3]) / 100.0;
}

// Maps a signed axis from -16383 to 16383 onto 0 to 1, so -16383 gives 0, 0 gives 0.5 and 16383
// gives 1. Values beyond these ends are clamped.
double AxisFraction(uint32_t data) {
    return std::clamp((Signed(data) + 16383.0) / 32766.0, 0.0, 1.0);
}

// The vertical modes exclude each other, as in the simulators: engaging one ends the others, and
// the approach's captured glide slope too. Heading hold ends a captured localiser or radial.
void AltitudeHold(AutopilotState& ap, bool on) {
    ap.altitudeLock = on;
    // Turning altitude hold off changes no other mode.
    if (!on) return;
    // Engaging altitude hold ends level change. The glide slope and approach holds end only if the
    // glide slope had been held.
    ap.levelChange = false;
    if (ap.glideslopeHold) {
        // Leaving the glide slope ends the approach.
        ap.glideslopeHold = false;
        ap.approachHold = false;
    }
}

void LevelChange(AutopilotState& ap, bool on) {
    ap.levelChange = on;
    // The acquiring state is reset both on engaging and on disengaging, so a re-engaged level
    // change starts afresh.
    ap.levelChangeAcquiring = false;
    if (!on) return;
    ap.altitudeLock = false;
    // Engaging level change ends altitude hold and vertical speed hold.
    ap.verticalHold = false;
}

void HeadingHold(AutopilotState& ap, bool on) {
    ap.headingLock = on;
    // Only engaging heading hold while a localiser or radial is captured drops the NAV, approach
    // and glide slope holds. Turning it off leaves them alone.
    if (!on || !ap.navCaptured) return;
    ap.navCaptured = false;
    ap.nav1Lock = false;
    ap.approachHold = false;
    ap.glideslopeHold = false;
}

using Action = std::function<void(Simulation&, AircraftState&, AutopilotState&, uint32_t)>;

// Dispatches event names to their actions by exact, case-sensitive match. Names without a suffix
// mostly toggle, while _ON, _OFF and _SET names set a value outright. The AP_AIRSPEED names clear
// Mach hold, and engaging Mach hold clears airspeed hold. The action receives the simulation, the
// aircraft, its autopilot and the raw event data, which toggles ignore.
const std::map<std::string, Action>& Actions() {
    // Built once, on first call. Targets are clamped: speed 0 to 400 kt, altitude -1000 to 50000
    // ft, vertical speed ±8000 fpm. Mach is set in hundredths, so 78 gives 0.78, capped at 0.95.
    // Max bank moves in whole 5 degree steps between 10 and 30. ADF data below 2000 counts as kHz,
    // otherwise Hz, so 396 and 396000 both give 0.396 MHz. Kohlsman data is divided by 16, so
    // 16208 gives 1013 hPa. FLAPS_SET maps 0 to 16383 onto notches 0 to 8, so 8192 gives notch 4.
    static const std::map<std::string, Action> actions = {
        {"AP_MASTER", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.master = !ap.master; }},
        {"AUTOPILOT_ON", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.master = true; }},
        {"AUTOPILOT_OFF", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.master = false; }},
        {"AP_AIRSPEED_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.airspeedHold = !ap.airspeedHold; ap.machHold = false; }},
        {"AP_AIRSPEED_ON", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.airspeedHold = true; ap.machHold = false; }},
        {"AP_AIRSPEED_OFF", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.airspeedHold = false; }},
        {"AP_MACH_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.machHold = !ap.machHold; if (ap.machHold) ap.airspeedHold = false; }},
        {"AP_N1_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.n1Hold = !ap.n1Hold; }},
        {"AUTO_THROTTLE_ARM", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.throttleArm = !ap.throttleArm; if (!ap.throttleArm) ap.takeoffPower = false; }},
        {"AUTO_THROTTLE_TO_GA", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.takeoffPower = true; ap.throttleArm = true; }},
        {"AP_ATT_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.attitudeHold = !ap.attitudeHold; }},
        {"AP_ATT_HOLD_ON", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.attitudeHold = true; }},
        {"AP_ATT_HOLD_OFF", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.attitudeHold = false; }},
        {"AP_LOC_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.nav1Lock = !ap.nav1Lock; }},
        {"FLIGHT_LEVEL_CHANGE", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { LevelChange(ap, !ap.levelChange); }},
        {"FLIGHT_LEVEL_CHANGE_ON", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { LevelChange(ap, true); }},
        {"FLIGHT_LEVEL_CHANGE_OFF", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { LevelChange(ap, false); }},
        {"AP_APR_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.approachHold = !ap.approachHold; }},
        {"AP_APR_HOLD_ON", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.approachHold = true; }},
        {"AP_APR_HOLD_OFF", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.approachHold = false; }},
        {"AP_HDG_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { HeadingHold(ap, !ap.headingLock); }},
        {"AP_HDG_HOLD_ON", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { HeadingHold(ap, true); }},
        {"AP_HDG_HOLD_OFF", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.headingLock = false; }},
        {"AP_ALT_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { AltitudeHold(ap, !ap.altitudeLock); }},
        {"AP_ALT_HOLD_ON", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { AltitudeHold(ap, true); }},
        {"AP_ALT_HOLD_OFF", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.altitudeLock = false; }},
        {"AP_PANEL_VS_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.verticalHold = !ap.verticalHold; }},
        {"AP_VS_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.verticalHold = !ap.verticalHold; }},
        {"AP_NAV1_HOLD", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.nav1Lock = !ap.nav1Lock; }},
        {"AP_NAV1_HOLD_ON", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.nav1Lock = true; }},
        {"AP_NAV1_HOLD_OFF", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.nav1Lock = false; }},
        {"AP_SPD_VAR_SET", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t d) { ap.airspeedTargetKt = std::clamp<double>(Signed(d), 0, 400); }},
        {"AP_MACH_VAR_SET", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t d) { ap.machTarget = std::clamp(d / 100.0, 0.0, 0.95); }},
        {"AP_MACH_VAR_INC", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.machTarget = std::min(0.95, ap.machTarget + 0.01); }},
        {"AP_MACH_VAR_DEC", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.machTarget = std::max(0.0, ap.machTarget - 0.01); }},
        {"AP_VS_VAR_SET_ENGLISH", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t d) { ap.verticalSpeedFpm = std::clamp<double>(Signed(d), -8000, 8000); }},
        {"AP_ALT_VAR_SET_ENGLISH", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t d) { ap.altitudeTargetFt = std::clamp<double>(Signed(d), -1000, 50000); }},
        {"HEADING_BUG_SET", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t d) { ap.headingBugDeg = Wrap360(Signed(d)); }},
        {"AP_MAX_BANK_INC", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.maxBankRad = std::min(30.0, std::round(ap.maxBankRad * 180 / kPi) + 5.0) * kPi / 180; }},
        {"AP_MAX_BANK_DEC", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.maxBankRad = std::max(10.0, std::round(ap.maxBankRad * 180 / kPi) - 5.0) * kPi / 180; }},
        {"TOGGLE_FLIGHT_DIRECTOR", [](Simulation&, AircraftState&, AutopilotState& ap, uint32_t) { ap.flightDirector = !ap.flightDirector; }},
        {"NAV1_RADIO_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.nav[0].frequencyMhz = NavFrequencyMhz(d); }},
        {"NAV2_RADIO_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.nav[1].frequencyMhz = NavFrequencyMhz(d); }},
        {"RADIO_VOR1_IDENT_SET", [](Simulation&, AircraftState&, AutopilotState&, uint32_t) {}},
        {"RADIO_VOR2_IDENT_SET", [](Simulation&, AircraftState&, AutopilotState&, uint32_t) {}},
        {"VOR1_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.nav[0].obsDeg = Wrap360(Signed(d)); }},
        {"VOR2_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.nav[1].obsDeg = Wrap360(Signed(d)); }},
        {"ADF_COMPLETE_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.adf[0].frequencyMhz = (d < 2000 ? d : d / 1000.0) / 1000.0; }},
        {"ADF2_COMPLETE_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.adf[1].frequencyMhz = (d < 2000 ? d : d / 1000.0) / 1000.0; }},
        {"XPNDR_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.transponder = static_cast<int>(d & 0xFFFF); }},
        {"KOHLSMAN_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.kohlsmanHpa = std::clamp(d / 16.0, 900.0, 1100.0); }},
        {"GEAR_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.gearHandleDown = d != 0; }},
        {"GEAR_UP", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.gearHandleDown = false; }},
        {"GEAR_DOWN", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.gearHandleDown = true; }},
        {"GEAR_TOGGLE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.gearHandleDown = !a.gearHandleDown; }},
        {"FLAPS_UP", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.flapsIndex = 0; }},
        {"FLAPS_DOWN", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.flapsIndex = 8; }},
        {"FLAPS_INCR", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.flapsIndex = std::min(8, a.flapsIndex + 1); }},
        {"FLAPS_DECR", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.flapsIndex = std::max(0, a.flapsIndex - 1); }},
        {"FLAPS_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.flapsIndex = static_cast<int>(std::lround(std::min(d, 16383u) / 16383.0 * 8)); }},
        {"PARKING_BRAKES", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.parkingBrake = !a.parkingBrake; }},
        {"SPOILERS_ARM_TOGGLE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.spoilersArmed = !a.spoilersArmed; }},
        {"SPOILERS_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.spoilersHandle = std::min(d, 16383u) / 16383.0; }},
        {"AXIS_THROTTLE_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { for (EngineState& e : a.engines) e.throttle = AxisFraction(d); }},
        {"AXIS_THROTTLE1_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.engines[0].throttle = AxisFraction(d); }},
        {"AXIS_THROTTLE2_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.engines[1].throttle = AxisFraction(d); }},
        {"THROTTLE_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { for (EngineState& e : a.engines) e.throttle = std::min(d, 16383u) / 16383.0; }},
        {"THROTTLE_FULL", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { for (EngineState& e : a.engines) e.throttle = 1.0; }},
        {"THROTTLE_CUT", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { for (EngineState& e : a.engines) e.throttle = 0.0; }},
        {"AXIS_ELEVATOR_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.elevator = std::clamp(-Signed(d) / 16383.0, -1.0, 1.0); }},
        {"AXIS_AILERONS_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.aileron = std::clamp(-Signed(d) / 16383.0, -1.0, 1.0); }},
        {"AXIS_RUDDER_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.rudder = std::clamp(Signed(d) / 16383.0, -1.0, 1.0); }},
        {"TOGGLE_PUSHBACK", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.pushback = a.onGround && !a.pushback; }},
        {"TUG_DISABLE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.pushback = false; }},
        {"KEY_TUG_HEADING", [](Simulation&, AircraftState&, AutopilotState&, uint32_t) {}},
        {"SELECT_1", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.pushbackDirection = 1; }},
        {"SELECT_2", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.pushbackDirection = 2; }},
        {"SELECT_3", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.pushbackDirection = 0; }},
        {"SELECT_4", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.pushbackDirection = 0; }},
        {"SLEW_ON", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.slew = true; }},
        {"SLEW_OFF", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.slew = false; }},
        {"SLEW_TOGGLE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.slew = !a.slew; }},
        {"AXIS_SLEW_ALT_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.slewAltitude = std::clamp(Signed(d), -16383, 16383); }},
        {"AXIS_SLEW_AHEAD_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.slewAhead = std::clamp(Signed(d), -16383, 16383); }},
        {"AXIS_SLEW_SIDEWAYS_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.slewSideways = std::clamp(Signed(d), -16383, 16383); }},
        {"AXIS_SLEW_HEADING_SET", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t d) { a.slewHeading = std::clamp(Signed(d), -16383, 16383); }},
        {"PAUSE_ON", [](Simulation& s, AircraftState&, AutopilotState&, uint32_t) { s.SetPaused(true); }},
        {"PAUSE_OFF", [](Simulation& s, AircraftState&, AutopilotState&, uint32_t) { s.SetPaused(false); }},
        {"PAUSE_TOGGLE", [](Simulation& s, AircraftState&, AutopilotState&, uint32_t) { s.SetPaused(!s.Paused()); }},
        {"SIM_RATE", [](Simulation&, AircraftState&, AutopilotState&, uint32_t) {}},
        {"SIM_RATE_INCR", [](Simulation& s, AircraftState&, AutopilotState&, uint32_t) { s.SetSimulationRate(s.SimulationRate() * 2); }},
        {"SIM_RATE_DECR", [](Simulation& s, AircraftState&, AutopilotState&, uint32_t) { s.SetSimulationRate(s.SimulationRate() / 2); }},
        {"SITUATION_RESET", [](Simulation& s, AircraftState&, AutopilotState&, uint32_t) { s.ResetSituation(); }},
        {"SIM_RESET", [](Simulation& s, AircraftState&, AutopilotState&, uint32_t) { s.ResetSituation(); }},
        {"RELOAD_PANELS", [](Simulation&, AircraftState&, AutopilotState&, uint32_t) {}},
        {"REFRESH_SCENERY", [](Simulation&, AircraftState&, AutopilotState&, uint32_t) {}},
        {"TOGGLE_PITOT_BLOCKAGE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.pitotBlocked = !a.pitotBlocked; }},
        {"TOGGLE_STATIC_PORT_BLOCKAGE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.staticBlocked = !a.staticBlocked; }},
        {"TOGGLE_LEFT_BRAKE_FAILURE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.leftBrakeFailed = !a.leftBrakeFailed; }},
        {"TOGGLE_RIGHT_BRAKE_FAILURE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.rightBrakeFailed = !a.rightBrakeFailed; }},
        {"TOGGLE_ENGINE1_FAILURE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.engines[0].failed = !a.engines[0].failed; }},
        {"TOGGLE_ENGINE2_FAILURE", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.engines[1].failed = !a.engines[1].failed; }},
        {"ENGINE_AUTO_START", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) {
             for (EngineState& e : a.engines) {
                 // Only stopped engines are set starting, so running engines are left to run.
                 if (!e.running) e.starting = true;
                 // Every engine, including one already running, is brought to idle.
                 e.throttle = 0.0;
             }
         }},
        {"ENGINE_AUTO_SHUTDOWN", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) {
             // Shutdown stops every engine at once, including one still starting.
             for (EngineState& e : a.engines) {
                 e.running = false;
                 e.starting = false;
                 e.throttle = 0.0;
             }
         }},
        {"BRAKES", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.brakeLeft = a.brakeRight = 1.0; }},
        {"BRAKES_OFF", [](Simulation&, AircraftState& a, AutopilotState&, uint32_t) { a.brakeLeft = a.brakeRight = 0.0; }},
    };
    return actions;
}

}  // namespace

// Returns false only for a name it does not know. Abort, reload, clock and day events are handled
// here because they change simulation state beyond the aircraft. Every other name goes through the
// action table.
bool Simulation::PerformEvent(const std::string& name, uint32_t data) {
    if (name == "ABORT") {
        // Abort acts only while running, so a repeated abort does nothing and still reports
        // success.
        if (running) {
            running = false;
            Notice("Sim", 0);
            Notice("SimStop", 0);
            Log(kLogInfo, "simhost", "Flight aborted; simulation stopped");
        }
        return true;
    }
    if (name == "RELOAD_USER_AIRCRAFT") {
        // Resets the situation and then calls Notice with AircraftLoaded and the aircraft path.
        ResetSituation();
        Notice("AircraftLoaded", 0, aircraftPath);
        return true;
    }
    if (name == "CLOCK_HOURS_SET") {
        // Replaces the hour and keeps minutes and seconds. From 12:34:56 (45296 s), the kept 2096
        // s plus data 15 gives 56096 s, which is 15:34:56. A value of 25 is taken as hour 1.
        zuluSeconds = std::fmod(zuluSeconds, 3600.0) + (data % 24) * 3600.0;
        return true;
    }
    if (name == "CLOCK_MINUTES_SET") {
        double hours = std::floor(zuluSeconds / 3600.0);
        // Replaces the minutes and keeps the hour and seconds. From 45296 s, 43200 + 5 * 60 + 56
        // gives 12:05:56 for data 5.
        zuluSeconds = hours * 3600.0 + (data % 60) * 60.0 + std::fmod(zuluSeconds, 60.0);
        return true;
    }
    if (name == "ZULU_DAY_SET") {
        // The day is clamped to 1 to 365. Data above INT32_MAX turns negative in the cast and
        // becomes day 1.
        dayOfYear = std::clamp<int>(static_cast<int>(data), 1, 365);
        return true;
    }
    auto it = Actions().find(name);
    if (it == Actions().end()) return false;
    // The aircraft's own autopilot state is passed as the autopilot argument.
    it->second(*this, aircraft, aircraft.ap, data);
    return true;
}

}  // namespace SimHost
