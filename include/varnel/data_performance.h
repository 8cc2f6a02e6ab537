// The performance records of block 6: the pilot's entries with where each value came from, and
// the takeoff data derived from them.
#pragma once

#include <cstdint>

/// Weights are kept in pounds and shown in thousands of kilograms.
constexpr double kKilogramsPerPound = 0.453592;

enum PerfSource : int32_t {
    kPerfNotSet = 0,
    kPerfComputed = 1,  ///< a default or a value the core derived
    kPerfEntered = 2,   ///< typed by the pilot
};

struct PerfValue {
    float value = 0.0f;
    int32_t source = kPerfNotSet;
};

struct PerfWhole {
    int32_t value = 0;
    int32_t source = kPerfNotSet;
};

/// Thirty 32-bit entries; block 6 holds a modified and an active copy.
struct PerfInitRecord {
    int32_t status = 0;  ///< 1 once executed
    PerfValue grossWeight;                               ///< pounds
    PerfValue centreOfGravity{8.0f, kPerfComputed};      ///< cruise CG, percent
    PerfValue costIndex;                                 ///< 0 to 500
    PerfValue reserves;                                  ///< pounds
    PerfValue fuel;                                      ///< pounds, from block 53
    PerfValue planFuel;                                  ///< pounds
    PerfValue zeroFuelWeight;                            ///< pounds
    PerfValue tripAltitude{19000.0f, kPerfComputed};     ///< feet
    PerfValue cruiseAltitude;                            ///< feet
    PerfValue transitionAltitude{18000.0f, kPerfComputed};  ///< feet
    PerfValue cruiseWindSpeed;                           ///< knots
    PerfValue cruiseWindDirection;                       ///< degrees
    PerfValue topOfClimbTemperature;                     ///< degrees Celsius
    PerfValue timeErrorTolerance{30.0f, kPerfComputed};  ///< seconds
    int32_t n1LimitMode = 0;  ///< 0 AUTO, 1 GA, 2 CON, 3 CLB, 4 CRZ
};

enum RunwayCondition : int32_t { kRunwayDry = 0, kRunwayWet = 1, kRunwaySkidResistant = 2 };
enum TakeoffThrust : int32_t { kThrustTo = 0, kThrustTo1 = 1, kThrustTo2 = 2, kThrustToBump = 3 };

struct TakeoffRecord {
    PerfWhole takeoffFlaps;  ///< 1, 5, 10, 15 or 25
    PerfValue trim;          ///< stabiliser trim units, computed
    PerfValue takeoffCg;     ///< percent
    PerfValue takeoffN1{98.3f, kPerfComputed};  ///< percent; nothing computes it
    PerfWhole computedV1;    ///< knots from the tables; source 1 once computed
    PerfWhole computedVR;
    PerfWhole computedV2;
    uint8_t qrhSpeeds = 1;   ///< show the computed speeds beside V1, VR, V2
    PerfValue takeoffWeight;  ///< shown as TOW; nothing sets it
    PerfValue runwayWindDirection;  ///< degrees
    PerfValue runwayWindSpeed;      ///< knots
    PerfValue runwaySlope;          ///< percent
    PerfValue runwayHeading;        ///< degrees; nothing sets it
    PerfValue assumedTemperature;   ///< degrees Celsius, 0 to 70
    PerfValue outsideAirTemperature{0.0f, kPerfComputed};  ///< degrees Celsius, from block 48
    int32_t runwayCondition = kRunwayDry;
    int32_t takeoffThrust = kThrustTo;
};
