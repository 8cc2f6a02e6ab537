// The flight mode annunciation: mode numbers from the lamps and the aircraft's altitude, the
// altitude captures that follow from them, the armed modes and their capture, and the texts.
#include "plugins/tova/autoflight.h"
#include "varnel/mcp_command.h"

namespace Tova {

namespace {

constexpr double kLevelChangeThrustHoldSeconds = 8.0;
constexpr float kTogaRollSpeedKt = 85.0f;

enum Status : int32_t { kStatusNone = 0, kStatusCommand = 1, kStatusFlightDirector = 2 };

/// The text of a mode number, or null for a number the table does not list.
const char* AutothrottleText(int32_t mode) {
    switch (mode) {
    case 0: return "";
    case 1: return "N1";
    case 2: return "GA";
    case 3: return "RETARD";
    case 4: return "KOV SPD";
    case 5: return "MCP SPD";
    case 6: return "THR HLD";
    case 7: return "ARM";
    default: return nullptr;
    }
}

const char* PitchText(int32_t mode) {
    switch (mode) {
    case 0: return "";
    case 1: return "TO/GA";
    case 3: return "VNAV PTH";
    case 4: return "VNAV ALT";
    case 6: return "V/S";
    case 7: return "ALT ACQ";
    case 8: return "ALT HOLD";
    case 9: return "MCP SPD";
    case 11: return "G/S";
    default: return nullptr;
    }
}

const char* PitchArmedText(int32_t mode) {
    switch (mode) {
    case 0: return "";
    case 10: return "G/S";
    default: return nullptr;
    }
}

const char* RollText(int32_t mode) {
    switch (mode) {
    case 0: return "";
    case 1: return "LNAV";
    case 2: return "HDG SEL";
    case 4: return "VOR/LOC";
    default: return nullptr;
    }
}

const char* RollArmedText(int32_t mode) {
    switch (mode) {
    case 0: return "";
    case 3: return "VOR/LOC";
    default: return nullptr;
    }
}

const char* StatusText(int32_t status) {
    switch (status) {
    case 0: return "";
    case 1: return "CMD";
    case 2: return "FD";
    default: return nullptr;
    }
}

void SetText(const char*& field, const char* text) {
    if (text != nullptr) field = text;
}

bool Outside(float d, float above, float below) {
    return d > above || d < below;
}

}  // namespace

DataFma* Autoflight::Annunciate() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    Evaluate(Fetch());
    return &fma;
}

bool Autoflight::GlideSlopeCaptured(const DataMcp& sim) {
    return !sim.altitudeHold && !sim.levelChange && !sim.verticalSpeedMode;
}

void Autoflight::Evaluate(const AircraftInputs& in) {
    // A simulator autopilot block without data (a link just connected) tells nothing yet.
    const DataMcp* sim = in.simAutopilot && in.simAutopilot->valid ? in.simAutopilot : nullptr;
    fma.flightModeStatus = mcp.commandA ? kStatusCommand : mcp.flightDirectorLeft ? kStatusFlightDirector : kStatusNone;
    fma.autothrottleMode = !mcp.autothrottleArm ? kAutothrottleNone : mcp.speedMode ? kAutothrottleMcpSpeed : kAutothrottleArm;

    PitchAnnunciation(in);

    fma.rollMode = mcp.headingSelect ? kRollHeadingSelect : mcp.lnav ? kRollLnav : mcp.approach ? kRollVorLoc : kRollNone;

    fma.rollArmed = kRollNone;
    if (mcp.vorLoc || mcp.approach) {
        // Armed until the simulator lets go of its heading hold: then the localiser has it.
        if (sim && !sim->headingSelect) {
            mcp.headingSelect = 0;
            fma.rollMode = kRollVorLoc;
            fma.rollArmed = kRollNone;
        } else {
            fma.rollArmed = kRollVorLocArmed;
        }
    }

    fma.pitchArmed = kPitchNone;
    if (mcp.approach) {
        // Armed while the simulator still flies another vertical mode: its approach mode drops
        // that mode when it captures the glide slope.
        if (sim && GlideSlopeCaptured(*sim)) {
            mcp.altitudeHold = 0;
            mcp.verticalSpeedMode = 0;
            mcp.levelChange = 0;
            fma.pitchMode = kPitchGlideSlope;
            fma.pitchArmed = kPitchNone;
        } else {
            fma.pitchArmed = kPitchGlideSlopeArmed;
        }
    }

    if (mcp.toga) {
        fma.pitchMode = kPitchToga;
        if (in.airspeed && in.airspeed->indicatedAirspeed < kTogaRollSpeedKt) {
            fma.autothrottleMode = kAutothrottleN1;
        } else {
            float radio = in.RadioAltitude();
            if (radio > 1000.0f && radio < 1400.0f) {
                fma.autothrottleMode = kAutothrottleArm;
            } else if (radio > 1400.0f) {
                fma.autothrottleMode = kAutothrottleN1;
            } else {
                fma.autothrottleMode = kAutothrottleThrustHold;
            }
        }
    }

    SetText(fma.autothrottleText, AutothrottleText(fma.autothrottleMode));
    SetText(fma.pitchText, PitchText(fma.pitchMode));
    SetText(fma.pitchArmedText, PitchArmedText(fma.pitchArmed));
    SetText(fma.rollText, RollText(fma.rollMode));
    SetText(fma.rollArmedText, RollArmedText(fma.rollArmed));
    SetText(fma.statusText, StatusText(fma.flightModeStatus));
}

void Autoflight::PitchAnnunciation(const AircraftInputs& in) {
    const bool haveAltitude = in.altitude && in.altitude->valid;
    // Without the altitude no capture is judged: each vertical lamp shows its own mode.
    const float d = haveAltitude ? in.altitude->indicatedAltitude - mcp.altitude : 0.0f;

    if (mcp.altitudeHold) {
        fma.pitchMode = kPitchAltitudeHold;
    } else if (mcp.levelChange) {
        if (!haveAltitude || Outside(d, 150.0f, -200.0f)) {
            fma.pitchMode = kPitchMcpSpeed;
        } else if (Outside(d, 50.0f, -50.0f)) {
            fma.pitchMode = kPitchAltitudeAcquire;
            mcp.speedMode = 1;
            mcp.n1Mode = 0;
            // The speed lamp just came on: show the speed mode at once, not on the next read.
            if (mcp.autothrottleArm) fma.autothrottleMode = kAutothrottleMcpSpeed;
        } else {
            fma.pitchMode = kPitchAltitudeHold;
            mcp.levelChange = 0;
            mcp.altitudeHold = 1;
        }
        if (haveAltitude && d > 150.0f && mcp.autothrottleArm) {
            fma.autothrottleMode = kAutothrottleRetard;
            mcp.speedMode = 0;
            if (clock() - levelChangeStart > kLevelChangeThrustHoldSeconds) fma.autothrottleMode = kAutothrottleArm;
        }
        if (haveAltitude && d < -200.0f && mcp.autothrottleArm) {
            fma.autothrottleMode = kAutothrottleN1;
            mcp.n1Mode = 1;
        }
    } else if (mcp.verticalSpeedMode) {
        if (!haveAltitude || Outside(d, 200.0f, -200.0f)) {
            fma.pitchMode = kPitchVerticalSpeed;
        } else if (Outside(d, 50.0f, -50.0f)) {
            fma.pitchMode = kPitchAltitudeAcquire;
            mcp.verticalSpeed = 0.0f;
            Send(kMcpAltitudeSet, mcp.altitude);
        } else {
            fma.pitchMode = kPitchAltitudeHold;
            mcp.altitudeHold = 1;
            mcp.verticalSpeedMode = 0;
        }
    } else {
        fma.pitchMode = kPitchNone;
    }
}

}  // namespace Tova
