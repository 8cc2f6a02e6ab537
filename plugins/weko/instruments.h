// The instruments of the standby display, each drawn in the display's unit space (one unit is
// the display's height, y down, x from 0 to width). A null block draws the instrument's failure
// state. Each needs the render thread's current OpenGL context and leaves the matrix stack and
// the stencil test as found.
#pragma once

#include <memory>
#include <string>

#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_heading.h"
#include "varnel/data_radio_nav.h"
#include "varnel/data_standby_panel.h"
#include "varnel/font.h"

namespace Weko {

using FontPtr = std::shared_ptr<Font>;

/// Sky and ground, pitch ladder, roll scale and bank pointer, or the "ATT" flag.
void drawAttitude(const FontPtr& font, const DataAttitude* attitude);
/// The aircraft symbol over the attitude sphere.
void drawAircraftSymbol();
/// The top of the heading card with its lubber line, or the "HDG" flag; then the two masks.
void drawHeading(const FontPtr& font, const DataHeading* heading, float width);
/// The speed tape on the left with its readout, or the speed flag.
void drawSpeedTape(const FontPtr& font, const DataAirspeed* airspeed);
/// The altitude tape on the right with its readout, or the "ALT" flag.
void drawAltitudeTape(const FontPtr& font, const DataAltitude* altitude, float width);
/// The approach mode and barometric setting across the top; nothing without the panel block.
void drawModeLine(const FontPtr& font, const DataStandbyPanel* panel, float width);
/// The localizer and glide-slope scales. They look the same every frame: once drawn in a
/// context at a size they are kept and put back from then on, unless fromKeptPicture is false.
void drawDeviationScales(float width, bool fromKeptPicture = true);
/// The two diamonds; nothing without a receiver that is valid and has a signal.
void drawDeviationPointers(const DataNavReceiver* receiver, float width);

/// The words of the mode line: the mode ("APP", "BCRS" or empty) and the setting ("STD",
/// "1013.00 HPA", "29.92 IN" or empty).
struct ModeLineText {
    std::string mode;
    std::string baro;
};
ModeLineText modeLineText(const DataStandbyPanel& panel);

/// The two parts of an altitude tape label: the thousands "%02d" (large) and the rest "%03d"
/// (small), of the absolute value: 2200 ft is "02" and "200".
struct AltitudeLabel {
    char thousands[8];
    char hundreds[4];
};
AltitudeLabel altitudeLabel(int feet);

}  // namespace Weko
