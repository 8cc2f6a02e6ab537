/*
 * Builds the bezel's key table once and hands the same array to every caller. Build fills it in
 * polling order: 30 letter-block keys, 10 digits, the dot and +/-, 14 function keys, 12 line
 * select keys and EXEC, which is 30 + 12 + 14 + 12 + 1 = 69 and exactly kKeyCount. Every block but
 * EXEC places its keys from an origin plus a pitch times its column and row.
 */
#include "plugins/pex/keypad_layout.h"

#include "varnel/pex_key.h"

namespace Pex {

namespace {

// The letter block is five keys wide: key i sits in column i % 5 and row i / 5, so DEL (i = 27)
// lands at x = 0.276 + 2 × 0.0613 = 0.3986, y = 0.632 + 5 × 0.0587 = 0.9255.
constexpr float kLetterX = 0.276f, kLetterY = 0.632f, kLetterPitchX = 0.0613f, kLetterPitchY = 0.0587f;
constexpr float kLetterSize = 0.044f;
// Three columns and four rows of circle centres for the numeric block; each key's radius is
// kDigitRadius.
constexpr float kDigitX[3] = {0.104f, 0.1653f, 0.2266f};
constexpr float kDigitY[4] = {0.771f, 0.83f, 0.889f, 0.948f};
constexpr float kDigitRadius = 0.024f;
constexpr float kFunctionX = 0.088f, kFunctionY = 0.512f, kFunctionPitchX = 0.078f, kFunctionPitchY = 0.0587f;
constexpr float kFunctionWidth = 0.0613f, kFunctionHeight = 0.0427f;
constexpr float kLineSelectLeftX = 0.02f, kLineSelectRightX = 0.592f, kLineSelectY = 0.143f, kLineSelectPitch = 0.0493f;
constexpr float kLineSelectWidth = 0.04f, kLineSelectHeight = 0.0307f;

// Index-aligned with the letter loop, so entry 29 is CLR, the index that kClearKeyIndex names.
const char* const kLetterLegends[30] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",  "L",   "M", "N",  "O",
                                        "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "SP", "DEL", "/", "CLR"};

// Codes for letter-block entries 26 to 29, which take the place of kPEXKeyLetterA + i.
constexpr int32_t kLastRowCodes[4] = {kPEXKeySpace, kPEXKeyDelete, kPEXKeySlash, kPEXKeyClear};

// Function keys by row and column; code 11 is the key without a page.
struct FunctionKey {
    // Grid cell in the function block; position comes from these, while the entry's order in the
    // table sets its polling order.
    int row, column;
    int32_t code;
    const char* name;
};
constexpr FunctionKey kFunctionKeys[14] = {
    {0, 0, kPEXKeyInitRef, "INIT REF"}, {0, 1, kPEXKeyRoute, "RTE"},      {0, 2, kPEXKeyDepArr, "DEP ARR"},
    {0, 3, kPEXKeyInop, "ATC"},          {0, 4, kPEXKeyVNAV, "VNAV"},      {1, 0, kPEXKeyFix, "FIX"},
    {1, 1, kPEXKeyLegs, "LEGS"},         {1, 2, kPEXKeyHold, "HOLD"},      {1, 3, kPEXKeyKOVComm, "KOV COMM"},
    {1, 4, kPEXKeyProgress, "PROG"},     {2, 0, kPEXKeyMenu, "MENU"},      {2, 1, kPEXKeyN1Limit, "N1 LIMIT"},
    {3, 0, kPEXKeyPrevPage, "PREV PAGE"}, {3, 1, kPEXKeyNextPage, "NEXT PAGE"},
};

const char* const kLineSelectNames[2][6] = {{"1L", "2L", "3L", "4L", "5L", "6L"}, {"1R", "2R", "3R", "4R", "5R", "6R"}};

std::array<KeyPlace, kKeyCount> Build() {
    std::array<KeyPlace, kKeyCount> keys{};
    int n = 0;
    for (int i = 0; i < 30; ++i) {
        // Letters A to Z assume codes that run on from kPEXKeyLetterA in order.
        int32_t code = kPEXKeyLetterA + i;
        if (i >= 26) code = kLastRowCodes[i - 26];
        keys[n++] = {code, false, kLetterX + kLetterPitchX * (i % 5), kLetterY + kLetterPitchY * (i / 5), kLetterSize,
                     kLetterSize, kLetterLegends[i]};
    }
    // The numeric block reads 1 2 3 / 4 5 6 / 7 8 9 / . 0 +/-; it is polled 0-9, ".", +/-.
    static const char* const digitLegends[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int digit = 0; digit < 10; ++digit) {
        // Digits 1 to 9 take slots 0 to 8 (9 → column 2, row 2); 0 takes slot 10, column 1 of the
        // bottom row, between the dot in slot 9 and +/- in slot 11.
        const int slot = digit == 0 ? 10 : digit - 1;
        // A circle stores its radius as both width and height, which KeyCentre and the button's
        // radius both read through width.
        keys[n++] = {kPEXKeyDigit0 + digit, true, kDigitX[slot % 3], kDigitY[slot / 3], kDigitRadius, kDigitRadius,
                     digitLegends[digit]};
    }
    keys[n++] = {kPEXKeyDot, true, kDigitX[0], kDigitY[3], kDigitRadius, kDigitRadius, "."};
    keys[n++] = {kPEXKeyPlusMinus, true, kDigitX[2], kDigitY[3], kDigitRadius, kDigitRadius, "+/-"};
    // For example N1 LIMIT, row 2 column 1, sits at x = 0.088 + 0.078 = 0.166, y = 0.512 + 2 ×
    // 0.0587 = 0.6294.
    for (const FunctionKey& key : kFunctionKeys)
        keys[n++] = {key.code, false, kFunctionX + kFunctionPitchX * key.column, kFunctionY + kFunctionPitchY * key.row,
                     kFunctionWidth, kFunctionHeight, key.name};
    // Left side first, then right; each side's codes run on from its first code, and rows step
    // down by kLineSelectPitch from kLineSelectY.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 6; ++k)
            keys[n++] = {(side == 0 ? kPEXKeyLineSelectLeft1 : kPEXKeyLineSelectRight1) + k, false,
                         side == 0 ? kLineSelectLeftX : kLineSelectRightX, kLineSelectY + kLineSelectPitch * k,
                         kLineSelectWidth, kLineSelectHeight, kLineSelectNames[side][k]};
    // EXEC is placed by its own numbers and is polled last.
    keys[n++] = {kPEXKeyExec, false, 0.503f, 0.585f, 0.068f, 0.028f, "EXEC"};
    return keys;
}

}  // namespace

// The function-local static is built on the first call only, and C++ makes that first
// initialisation run once even with several threads calling.
const std::array<KeyPlace, kKeyCount>& Keypad() {
    static const std::array<KeyPlace, kKeyCount> keys = Build();
    return keys;
}

}  // namespace Pex
