// The autoflight mode logic: the mode control panel record (block 15), the panel commands (ID 16),
// the per-step mode logic that drives the simulator's autopilot through ID 21, the flight mode
// annunciations (block 35) and the flight-director bars (block 36).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_flight_director.h"
#include "varnel/data_fma.h"
#include "varnel/data_heading.h"
#include "varnel/data_mcp.h"
#include "varnel/data_mcp_command.h"
#include "varnel/data_position.h"
#include "varnel/data_radio_nav.h"
#include "varnel/i_system.h"

namespace Tova {

/// A monotonic clock in seconds; the plug-in uses the steady clock, tests their own.
using Clock = std::function<double()>;
double SteadySeconds();

/// Autothrottle and pitch mode numbers used by the logic (the annunciation table has them all).
enum AutothrottleMode : int32_t {
    kAutothrottleNone = 0,
    kAutothrottleN1 = 1,
    kAutothrottleRetard = 3,
    kAutothrottleMcpSpeed = 5,
    kAutothrottleThrustHold = 6,
    kAutothrottleArm = 7,
};
enum PitchMode : int32_t {
    kPitchNone = 0,
    kPitchToga = 1,
    kPitchVerticalSpeed = 6,
    kPitchAltitudeAcquire = 7,
    kPitchAltitudeHold = 8,
    kPitchMcpSpeed = 9,
    kPitchGlideSlopeArmed = 10,
    kPitchGlideSlope = 11,
};
enum RollMode : int32_t {
    kRollNone = 0,
    kRollLnav = 1,
    kRollHeadingSelect = 2,
    kRollVorLocArmed = 3,
    kRollVorLoc = 4,
};

/// The state blocks of the simulator link one evaluation reads; null where not provided.
struct AircraftInputs {
    const DataAttitude* attitude = nullptr;          // 4
    const DataMcp* simAutopilot = nullptr;           // 14
    const DataHeading* heading = nullptr;            // 45
    const DataAltitude* altitude = nullptr;          // 37
    const DataAirspeed* airspeed = nullptr;          // 5
    const DataVerticalSpeed* verticalSpeed = nullptr;  // 43
    const DataNavReceiver* navReceiver = nullptr;    // 56
    const DataPosition* position = nullptr;          // 2, optional
    const DataRadioAltitude* radioAltitude = nullptr;  // 38, optional

    /// Whether every block the step needs is there with data.
    bool Complete() const;
    /// Radio altitude in feet, 0 when unknown.
    float RadioAltitude() const;
    bool OnGround() const { return position && position->valid && position->onGround; }
};

class Autoflight {
public:
    /// Starts with the panel's start values. system may be null (nothing is read or sent then).
    explicit Autoflight(ISystem* system, Clock clock = SteadySeconds);

    /// One simulation step (main thread).
    void Step();
    /// A panel command (ID 16), on the sender's thread.
    void HandleCommand(const DataMcpCommand& command);
    /// Evaluates the annunciation from the blocks as they are now (which may change mode lamps
    /// and send to the simulator) and returns block 35. The step does this every time; a reader
    /// of block 35 gets Published() and changes nothing.
    DataFma* Annunciate();
    /// Block 35 as the last step left it.
    DataFma* Published() { return &fma; }

    DataMcp* Mcp() { return &mcp; }
    DataFlightDirector* FlightDirector() { return &flightDirector; }
    /// Block 35 as last evaluated, without evaluating it.
    const DataFma& Fma() const { return fma; }

private:
    // panel_commands.cpp
    void LevelChangeRule(const AircraftInputs& in);
    void AltitudeHoldRule(const AircraftInputs& in);
    void VerticalSpeedRule(const AircraftInputs& in);
    void ApproachSwitch(const AircraftInputs& in);
    // mode_logic.cpp
    void ModeLogic(const AircraftInputs& in);
    void SpeedLogic(const DataMcp& sim);
    void TakeoffGoAround(const AircraftInputs& in);
    // flight_director.cpp
    void ComputeBars(const AircraftInputs& in);
    float RollCommand(const AircraftInputs& in) const;
    float PitchCommand(const AircraftInputs& in) const;
    // annunciation.cpp
    void Evaluate(const AircraftInputs& in);
    void PitchAnnunciation(const AircraftInputs& in);
    /// The simulator's own vertical modes are all off: its approach mode has the glide slope.
    static bool GlideSlopeCaptured(const DataMcp& sim);

    AircraftInputs Fetch() const;
    /// Sends {command, value} to the simulator link as ID 21.
    void Send(int32_t command, float value = 0.0f);

    ISystem* system;
    Clock clock;
    // Commands, the step and the annunciation run on different threads and all change the lamps.
    std::recursive_mutex lock;
    DataMcp mcp;
    DataFma fma;
    DataFlightDirector flightDirector;
    uint8_t previousSimAutothrottleArm = 0;
    uint8_t previousSimMaster = 0;
    float lastRollCommand = 0.0f;
    float lastPitchCommand = 0.0f;
    double levelChangeStart = 0.0;
};

/// The degrees of a difference brought into -180 to 180.
float WrapDegrees180(float degrees);

}  // namespace Tova
