/*
 * Turns the key names carried by the device's key sentences into key codes. KeyNameOfPayload takes
 * the name out of a payload, and callers pass that name to KeyCodeForName. KeyCodeForName tries
 * the fixed-name table first. It then tries single digits and letters, counted from the first
 * digit and letter codes. Last it tries line-select names, whose number LineNumberAfter reads.
 */
#include "plugins/pex_hw/key_names.h"

#include <cstring>

#include "varnel/pex_key.h"

namespace PexHw {

namespace {

struct NamedKey {
    const char* name;
    int code;
};

// The function keys as the device numbers them: COMM<row><column>.
constexpr NamedKey kNamedKeys[] = {
    {"COMM11", kPEXKeyInitRef},  {"COMM12", kPEXKeyRoute},     {"COMM21", kPEXKeyMenu},
    {"COMM22", kPEXKeyLegs},     {"COMM23", kPEXKeyDepArr},    {"COMM24", kPEXKeyHold},
    {"COMM25", kPEXKeyProgress}, {"COMM26", kPEXKeyExec},      {"COMM31", kPEXKeyN1Limit},
    {"COMM32", kPEXKeyFix},      {"COMM41", kPEXKeyPrevPage},  {"COMM42", kPEXKeyNextPage},
    {"+/-", kPEXKeyPlusMinus},   {".", kPEXKeyDot},            {"SP", kPEXKeySpace},
    {"DEL", kPEXKeyDelete},      {"/", kPEXKeySlash},          {"CLR", kPEXKeyClear},
};

// "LS3" -> 3; 0 when the letters are missing or no digits follow.
int LineNumberAfter(const std::string& name, const char* letters) {
    // The search finds the first place the letters appear anywhere in the name, not just at its
    // start. Skipping two characters past it works because both callers pass two-letter strings.
    size_t at = name.find(letters);
    if (at == std::string::npos) return 0;
    int number = 0;
    size_t i = at + 2;
    if (i >= name.size()) return 0;
    // Reads only the run of digits straight after the letters. For "LS3", at is 0, i starts at 2
    // and number is 3. "LS" with nothing after it returns 0.
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        number = number * 10 + (name[i] - '0');
        // Stops at any value above 1000 and returns 0, so a long digit run cannot overflow int. A
        // 0 is then out of range, and the caller returns -1.
        if (number > 1000) return 0;
    }
    return number;
}

}  // namespace

int KeyCodeForName(const std::string& name) {
    // Fixed names are checked first, so "SP", "DEL" and "CLR" never reach the letter or
    // line-select rules below.
    for (const NamedKey& key : kNamedKeys) {
        if (name == key.name) return key.code;
    }
    if (name.size() == 1) {
        char c = name[0];
        if (c >= '0' && c <= '9') return kPEXKeyDigit0 + (c - '0');
        if (c >= 'A' && c <= 'Z') return kPEXKeyLetterA + (c - 'A');
    }
    if (name.find("LS") != std::string::npos) {
        int line = LineNumberAfter(name, "LS");
        return line >= 1 && line <= 6 ? kPEXKeyLineSelectLeft1 + line - 1 : -1;
    }
    if (name.find("RS") != std::string::npos) {
        int line = LineNumberAfter(name, "RS");
        return line >= 1 && line <= 6 ? kPEXKeyLineSelectRight1 + line - 1 : -1;
    }
    return -1;
}

bool KeyNameOfPayload(const std::string& payload, std::string* name) {
    static const std::string kKey = "PPEXKEY,";
    // Alive sentences are dropped before the key tag is looked for, even if they also hold it.
    if (payload.find("PPEXALIVE") != std::string::npos) return false;
    size_t at = payload.find(kKey);
    if (at == std::string::npos) return false;
    // The name is everything after the tag and may be empty. An empty name matches no rule, so
    // KeyCodeForName gives -1.
    if (name) *name = payload.substr(at + kKey.size());
    return true;
}

}  // namespace PexHw
