// The screen image of a control display unit (blocks 10 and 11): six rows of five line records,
// the title, the scratchpad, the page counter and the EXEC and MSG lamps.
#pragma once

#include <cstdint>
#include <string>

#include "varnel/data_pex_line.h"

/// Line records per screen: 6 rows x (left, right, centre, centre left, centre right).
constexpr int kDataPEXLines = 30;
/// Rows of the screen body.
constexpr int kDataPEXRows = 6;
/// Characters a screen line shows.
constexpr int kDataPEXScreenColumns = 24;

struct DataPEX {
    /// Records 0-5 left column of rows 0-5, 6-11 right column, 12-17 centred, 18-23 and 24-29
    /// centred further left and further right.
    DataPEXLine lines[kDataPEXLines];
    /// Its text is the page title.
    DataPEXLine titleLine;
    /// The scratchpad line as shown (the message text while a message is up).
    std::string scratchpad;
    /// Current sub-page, from 1.
    int32_t pageNumber = 1;
    /// Number of sub-pages, from 1.
    int32_t pageCount = 1;
    /// 1: the EXEC key lamp is lit.
    uint8_t execLight = 0;
    /// 1: the scratchpad shows a message (MSG lamp).
    uint8_t messageLight = 0;
};
