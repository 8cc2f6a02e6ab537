// Write 33: a button of the display select panel (YAD) to the display units (ORDA).
#pragma once

#include <cstdint>

struct DataDisplaySelect {
    int32_t button = 0;  ///< 1 to 5
    int32_t reserved = 0;  ///< always 0
};
static_assert(sizeof(DataDisplaySelect) == 8, "two 32-bit integers");
