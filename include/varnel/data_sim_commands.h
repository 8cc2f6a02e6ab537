// The command records other plug-ins hand to the simulator link through SetData (IDs 19, 21 to
// 30, 32 and 34). Units are the simulator's: knots, feet, degrees, pounds, hectopascals.
#pragma once

#include <cstdint>
#include <string>

/// ID 19: the altimeter setting.
struct DataBaroSet {
    float hectopascals = 0.0f;
};

/// ID 21: one autopilot panel action; what value means depends on the command number (1 to 60,
/// varnel/mcp_command.h).
struct DataAutopilotCommand {
    int32_t command = 0;
    float value = 0.0f;
};

/// ID 22: the aircraft placed at once; the layout is the simulator's 48-byte position write.
struct DataSetPosition {
    double latitude = 0.0;         ///< degrees
    double longitude = 0.0;        ///< degrees
    float altitudeAboveGround = 0.0f;  ///< feet
    float pitch = 0.0f;            ///< degrees
    float bank = 0.0f;             ///< degrees
    float headingTrue = 0.0f;      ///< degrees
    float airspeedTrue = 0.0f;     ///< knots
    int32_t gearHandle = 0;        ///< 1 down
    int32_t flapsHandleIndex = 0;
    int32_t onGround = 0;
};
static_assert(sizeof(DataSetPosition) == 48, "the position write is 48 bytes");

/// ID 23 modes, named as the instructor sees them: the tail swings to the named side (seen from
/// the cockpit) while the tug pushes the aircraft back.
enum PushbackMode : int32_t {
    kPushbackStop = 0,
    kPushbackTailLeft = 1,
    kPushbackTailRight = 2,
    kPushbackStraight = 3,
};

/// ID 23: one of PushbackMode.
struct DataSetPushback {
    int32_t mode = kPushbackStop;
};

/// ID 24 directions, named as seen from the cockpit: left and right are across the aircraft's
/// heading, ahead and back along it, turns are about the aircraft's vertical axis.
enum SlewDirection : int32_t {
    kSlewOff = 0,
    kSlewLeft = 1,
    kSlewRight = 2,
    kSlewAhead = 3,
    kSlewBack = 4,
    kSlewUp = 5,
    kSlewDown = 6,
    kSlewTurnLeft = 7,
    kSlewTurnRight = 8,
};

/// ID 24: one of SlewDirection; kSlewOff ends slewing.
struct DataSetSlew {
    int32_t direction = kSlewOff;
};

/// ID 25: a weather theme by the simulator's theme name.
struct DataSetWeatherTheme {
    std::string theme;
};

/// ID 26: a METAR-style observation applied globally, taking effect over seconds.
struct DataSetWeather {
    std::string observation;
    int32_t seconds = 0;
};

/// ID 27: traffic densities as fractions 0 to 1.
struct DataSetTraffic {
    float airA = 0.0f;
    float airB = 0.0f;
    float groundC = 0.0f;
    float groundD = 0.0f;
    float airport = 0.0f;
};

/// ID 28: fuel per tank in pounds.
struct DataSetFuel {
    float centre = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

/// ID 29: payload station weights in pounds; only the first count are written.
struct DataSetPayload {
    static constexpr int kStations = 16;
    float weights[kStations] = {};
    int32_t count = 0;
};

/// ID 30: 1 pause, 2 resume, 3 situation reset, 4 abort, 5 sim reset, 6 nothing, 7 reload the
/// aircraft, 8 refresh scenery, 9 simulation rate = argument.
struct DataSimulationCommand {
    int32_t command = 0;
    int32_t argument = 0;
};

/// ID 32: 1 starts the engines automatically, 2 shuts them down.
struct DataEngineAutoStart {
    int32_t command = 0;
};

/// ID 34: 1 gear handle, 2 clock hours, 3 clock minutes, 4 zulu day of year.
struct DataSetClock {
    int32_t item = 0;
    float value = 0.0f;
};
