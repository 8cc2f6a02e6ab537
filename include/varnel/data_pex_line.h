// One line record of the control display unit screen image: per-column attributes plus the
// label shown above the line and its data characters. Read by PEX and PEX_HW through DataPEX.
#pragma once

#include <cstdint>
#include <string>

/// Columns that carry attributes; the screen shows the first 24.
constexpr int kDataPEXColumns = 50;

struct DataPEXLine {
    /// Per column: 0 large characters, non-zero small.
    uint8_t smallFont[kDataPEXColumns];
    /// Per column palette index of the character; 0 is white.
    int32_t textColour[kDataPEXColumns];
    /// Per column palette index behind the character; 1 is black.
    int32_t backColour[kDataPEXColumns];
    /// Small label line shown above this line's data.
    std::string label;
    /// Data characters; character i uses the attributes of column i.
    std::string text;

    DataPEXLine() {
        for (int i = 0; i < kDataPEXColumns; ++i) {
            smallFont[i] = 0;
            textColour[i] = 0;
            backColour[i] = 1;
        }
    }
};
