// The codes the mode control panel and the two display control panels on its line send, and
// what each one asks of the suite.
#pragma once

#include <cstdint>
#include <string>

namespace Mavrel {

/// A switch, button or selector position: one write to 16, 17 or 18.
struct PanelCode {
    const char* code;
    int32_t target;    ///< data ID written: 16 autoflight, 17 captain's, 18 first officer's panel; 0 none
    int32_t command;
    float value;       ///< 16: the command's value; 17/18: the argument (a float range as its bits)
};

/// A knob's value message: the code, then up to `characters` characters of the number.
struct KnobCode {
    const char* code;
    int characters;
    int32_t command;  ///< written to 16 with the value
};

/// The code of a whole message without a value, or null when the code is not known.
const PanelCode* FindPanelCode(const std::string& code);
/// The knob for a three-character "V0d" code, or null.
const KnobCode* FindKnobCode(const std::string& code);

/// Every code without a value, in table order (for tests and the panel simulator).
const PanelCode* PanelCodes(int* count);
const KnobCode* KnobCodes(int* count);

}  // namespace Mavrel
