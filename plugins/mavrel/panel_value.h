// How the mode control panel's windows want numbers: short, zero-padded, signed for vertical speed.
#pragma once

#include <string>

namespace Mavrel {

/// value as a float stream writes it (six significant digits), zero-padded in front to width
/// (at most 4 characters); width 5 adds the sign in front ("+0000", "-0500").
std::string FormatPanelValue(float value, int width);

}  // namespace Mavrel
