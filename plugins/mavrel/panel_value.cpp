/*
 * Formats a float for a panel window with %g, zero-padded in front and signed when the width is 5.
 */
#include "plugins/mavrel/panel_value.h"

#include <cmath>
#include <cstdio>

namespace Mavrel {

std::string FormatPanelValue(float value, int width) {
    const bool signedWindow = width == 5;
    // The sign goes in front of the padding, once.
    float shown = signedWindow ? std::fabs(value) : value;
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(shown));
    std::string result = text;
    while (static_cast<int>(result.size()) < width && result.size() < 4) result.insert(0, "0");
    if (signedWindow) result.insert(0, value < 0.0f ? "-" : "+");
    return result;
}

}  // namespace Mavrel
