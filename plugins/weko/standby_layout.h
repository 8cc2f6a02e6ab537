// Where the standby display's instruments sit, in display units (one unit is the display's
// height, y down). Widths that depend on the display are given as offsets from its right edge.
#pragma once

namespace Weko {

// Attitude: drawn in a frame moved to (kAttitudeX, kAttitudeY) and scaled by kAttitudeScale;
// inside it the sphere's window is kAttitudeWidth x 1 with its centre at (kAttitudeCentreX,
// kAttitudeCentreY).
constexpr float kAttitudeX = 0.171f;
constexpr float kAttitudeY = 0.146f;
constexpr float kAttitudeScale = 0.708f;
constexpr float kAttitudeWidth = 0.83f;
constexpr float kAttitudeCentreX = 0.415f;
constexpr float kAttitudeCentreY = 0.564f;
/// Frame units per degree of pitch: 0.924 per 40 degrees.
constexpr float kPitchPerDegree = 0.924f / 40.0f;
/// The inner window of the pitch ladder: a half disc above the centre, a rectangle below it.
constexpr float kLadderRadius = 0.415f;
constexpr float kLadderDepth = 0.44f;

// Heading card: a disc centred far below the display, so only its top shows.
constexpr float kHeadingX = 0.468f;
constexpr float kHeadingY = 1.6f;
constexpr float kHeadingScale = 1.43f;
constexpr float kHeadingRadius = 0.5f;

// Speed tape, from the left edge; 120 kt per display height.
constexpr float kSpeedTapeWidth = 0.165f;
constexpr float kSpeedWindowWidth = 0.22f;
constexpr float kKnotsPerHeight = 120.0f;
constexpr float kSpeedLabelX = 0.13f;
constexpr float kSpeedTickLength = 0.031505f;
constexpr float kSpeedReadoutWidth = 0.182f;

// Altitude tape, measured back from the right edge; 800 ft per display height.
constexpr float kAltitudeTapeWidth = 0.236f;
constexpr float kFeetPerHeight = 800.0f;
constexpr float kAltitudeTickLength = 0.0338389f;
constexpr float kAltitudeReadoutWidth = 0.293f;

// Both tapes are centred at kTapeCentreY; the readouts sit kReadoutDrop below that, kReadoutHalf
// high each way.
constexpr float kTapeCentreY = 0.5f;
constexpr float kReadoutDrop = 0.045f;
constexpr float kReadoutHalf = 0.0717f;
constexpr float kDrumSpacing = 0.089362f;

// Deviation scales: the localizer under the sphere (centre at kLocalizerCentre x width), the
// glide slope at its right (kGlideSlopeX back from the right edge); full scale both ways.
constexpr float kLocalizerCentre = 0.467f;
constexpr float kLocalizerY = 0.819f;
constexpr float kGlideSlopeX = 0.322f;
constexpr float kGlideSlopeCentreY = 0.543f;
constexpr float kDeviationFullScale = 0.229f;

}  // namespace Weko
