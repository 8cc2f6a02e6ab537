// Key codes of the control display unit keypad, the 32-bit payload of writes 12 (captain) and
// 13 (first officer). Digits and letters are their ASCII codes.
#pragma once

#include <cstdint>

enum PEXKey : int32_t {
    kPEXKeySpace = 1,
    kPEXKeyDelete = 2,
    kPEXKeyClear = 3,
    kPEXKeyClearAll = 4,  ///< CLR held
    kPEXKeySlash = 5,
    kPEXKeyDot = 6,
    kPEXKeyPlusMinus = 7,
    kPEXKeyInitRef = 8,
    kPEXKeyRoute = 9,
    kPEXKeyDepArr = 10,
    kPEXKeyInop = 11,  ///< a key of the layout without a page
    kPEXKeyVNAV = 12,
    kPEXKeyFix = 13,
    kPEXKeyLegs = 14,
    kPEXKeyHold = 15,
    kPEXKeyKOVComm = 16,
    kPEXKeyProgress = 17,
    kPEXKeyMenu = 18,
    kPEXKeyN1Limit = 19,
    kPEXKeyPrevPage = 20,
    kPEXKeyNextPage = 21,
    kPEXKeyLineSelectLeft1 = 22,  ///< 1L; 2L-6L follow
    kPEXKeyLineSelectRight1 = 28, ///< 1R; 2R-6R follow
    kPEXKeyExec = 34,
    kPEXKeyDigit0 = 48,  ///< '0'; '1'-'9' follow
    kPEXKeyLetterA = 65, ///< 'A'; 'B'-'Z' follow
};

/// Block 12 / 13 payload.
using DataPEXKey = int32_t;
