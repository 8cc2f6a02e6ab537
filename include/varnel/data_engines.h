// Block 49: both engines' levers and gauges (provided by ZEL).
#pragma once

#include <cstdint>

struct EngineRecord {
    float throttleLever = 0.0f;    ///< 0 to 1
    float throttleAxisN1 = 0.0f;   ///< N1 the input axis asks for, fraction
    float throttleLeverN1 = 0.0f;  ///< N1 the lever asks for, fraction
    float n1 = 0.0f;               ///< fraction of rated
    float egt = 0.0f;              ///< degrees Celsius
    float n2 = 0.0f;               ///< fraction of rated
    float fuelFlow = 0.0f;         ///< pounds per hour
    float oilPressure = 0.0f;      ///< psi
    float oilTemperature = 0.0f;   ///< degrees Celsius
    float oilQuantity = 0.0f;      ///< fraction
    float vibration = 0.0f;
};

struct DataEngines {
    uint8_t valid = 0;      ///< 1 once the block holds data
    EngineRecord engine[2];  ///< engine 1 first
};
