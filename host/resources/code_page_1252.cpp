// Windows-1252 differs from Latin-1 only in 0x80-0x9F, where it places typographic marks.
#include "host/resources/code_page_1252.h"

namespace Resources {

namespace {

// 0x80 to 0x9F; 0 where the code page defines nothing.
const uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

}  // namespace

uint32_t CodePage1252ToUnicode(uint8_t code) {
    if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
    return code;
}

}  // namespace Resources
