// Dial, flap and tank gauge angles of the engine display.
#include "plugins/orda/eicas/eicas_geometry.h"

namespace Eicas {

float DialSweep(float gapDeg) { return kPi + (30.0f - gapDeg) * kDegToRad; }

float DialAngle(float v, float gapDeg) { return kPi / 2.0f - DialSweep(gapDeg) * v; }

float Clamp(float v, float lower, float upper) {
    if (v < lower) return lower;
    if (v > upper) return upper;
    return v;
}

float FlapPointerAngleDeg(float f) {
    // Piecewise linear between the detents 0, 1, 2, 5, 10, 15, 25, 30 and 40, which sit at
    // 0, 40, 80, 115, 155, 180, 210, 240 and 270 degrees of the gauge.
    if (f <= 1.0f) return 40.0f * f;
    if (f <= 2.0f) return 40.0f + 40.0f * (f - 1.0f);
    if (f <= 5.0f) return 80.0f + 35.0f * (f - 2.0f) / 3.0f;
    if (f <= 10.0f) return 115.0f + 40.0f * (f - 5.0f) / 5.0f;
    if (f <= 15.0f) return 155.0f + 25.0f * (f - 10.0f) / 5.0f;
    if (f <= 25.0f) return 180.0f + 30.0f * (f - 15.0f) / 10.0f;
    if (f <= 30.0f) return 210.0f + 30.0f * (f - 25.0f) / 5.0f;
    return 240.0f + 30.0f * (f - 30.0f) / 10.0f;
}

float TankBandStartDeg(float quantityLb, float capacityLb) { return 220.0f - 260.0f * quantityLb / capacityLb; }

}  // namespace Eicas
