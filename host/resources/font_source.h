// Where a font's outlines come from: a family installed on the system (fontconfig), else the
// face fontconfig substitutes for it.
#pragma once

#include <string>

namespace Resources {

struct FontFile {
    std::string path;
    int faceIndex = 0;
    std::string family;  // the family name as the system spells it
};

/// The regular face of an installed family named exactly `family` (ASCII case ignored, as font
/// family names are). False, nothing logged, when no installed font carries that family name.
bool FindInstalledFont(const std::string& family, FontFile* out);

/// The face the system would use for `family` when it is not installed: any scalable face.
bool FindSubstituteFont(const std::string& family, FontFile* out);

}  // namespace Resources
