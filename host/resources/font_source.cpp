// fontconfig queries: the best regular, scalable match for a family, checked for the exact name
// where the caller needs the family itself rather than a look-alike.
#include "host/resources/font_source.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace Resources {

namespace {

// The best scalable regular face fontconfig offers for the family, or null.
FcPattern* MatchFamily(const std::string& family) {
    // Returns null when fontconfig cannot initialise or no pattern can be made; a returned match
    // is the caller's to destroy.
    if (!FcInit()) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration and default substitutions have to be applied before matching, so fontconfig
    // fills in the properties the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // fontconfig returns its best match even for a family it lacks, so callers that need the
    // family itself check the name afterwards.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

bool HasFamily(FcPattern* match, const std::string& family, std::string* spelt) {
    FcChar8* name = nullptr;
    // A face may list several family names. Each one is compared ignoring ASCII case, and the
    // match is kept in the system's own spelling.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) {
            *spelt = reinterpret_cast<const char*>(name);
            return true;
        }
    }
    return false;
}

bool FileOf(FcPattern* match, FontFile* out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    FcBool scalable = FcFalse;
    // An explicit non-scalable flag rejects the face, while a face without that property is
    // accepted. A missing face index means face 0.
    if (FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) return false;
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    out->path = reinterpret_cast<const char*>(file);
    out->faceIndex = index;
    return true;
}

}  // namespace

bool FindInstalledFont(const std::string& family, FontFile* out) {
    // An empty name is rejected before matching, since matching would return some fallback face
    // for it.
    if (family.empty()) return false;
    FcPattern* match = MatchFamily(family);
    if (!match) return false;
    bool found = HasFamily(match, family, &out->family) && FileOf(match, out);
    FcPatternDestroy(match);
    return found;
}

bool FindSubstituteFont(const std::string& family, FontFile* out) {
    FcPattern* match = MatchFamily(family);
    if (!match) return false;
    FcChar8* name = nullptr;
    // The first family name is recorded if present; unlike the installed lookup, no name is
    // checked.
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
        out->family = reinterpret_cast<const char*>(name);
    bool found = FileOf(match, out);
    FcPatternDestroy(match);
    return found;
}

}  // namespace Resources
