// POS INIT pages: rendering from the position blocks and the entries of page 1.
#include "plugins/kov/pages/page_pos.h"

#include <cstdio>

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/pages/validators.h"
#include "varnel/airport.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_gps_position.h"
#include "varnel/data_irs_position.h"
#include "varnel/navigation_database.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

const char kSeparator[] = "------------------------";
const char kIrsPositionBoxes[] = "@@@\xB0@@.@ @@@@\xB0@@.@";
// There are three pages: 1 is POS INIT, 2 is POS REF and 3 is POS SHIFT.
constexpr int32_t kPageCount = 3;
// This is the length of the compact entry form; "N4723.4E00832.1" is 15 characters.
constexpr size_t kEntryLength = 15;
constexpr char kDegreeSign = '\xB0';

/// "N47°23.4 E008°32.1" as typed: "N4723.4E00832.1"; other text unchanged.
std::string CompactPosition(const std::string& text) {
    // Only the exact 18-character form is changed: degree signs at positions 3 and 13 and a space
    // at 8. Removing those three characters leaves the 15-character form.
    if (text.size() != 18 || text[3] != kDegreeSign || text[8] != ' ' || text[13] != kDegreeSign) return text;
    return text.substr(0, 3) + text.substr(4, 4) + text.substr(9, 4) + text.substr(14);
}

/// Value of count digits at from (already checked to be digits).
int Digits(const std::string& entry, size_t from, size_t count) {
    int value = 0;
    // Digits accumulate left to right, so "23" gives 2 and then 23.
    for (size_t i = from; i < from + count; ++i) value = value * 10 + (entry[i] - '0');
    return value;
}

/// Degrees of "Hdd(d)mm.m" at from; south and west negative.
double Angle(const std::string& entry, size_t from, size_t degreeDigits) {
    // For "N4723.4" read from position 0 with 2 degree digits, the minutes start at 3. The tenths
    // are 23 × 10 + 4 = 234, read from position 6 past the point, and the angle is 47 + 234/600 =
    // 47.39.
    const size_t minutesAt = from + 1 + degreeDigits;
    const int tenthsOfMinute = Digits(entry, minutesAt, 2) * 10 + Digits(entry, minutesAt + 3, 1);
    const double angle = Digits(entry, from + 1, degreeDigits) + tenthsOfMinute / 600.0;
    const char hemisphere = entry[from];
    // Any hemisphere letter other than S or W leaves the angle positive.
    return hemisphere == 'S' || hemisphere == 'W' ? -angle : angle;
}

std::string Trimmed(const std::string& text) {
    // Empty or all-blank text gives an empty string; otherwise find_last_not_of is sure to find a
    // character.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool ParsePositionEntry(const std::string& text, double* latitudeDeg, double* longitudeDeg) {
    // The outputs are written only on success. The longitude starts at 7 with three digits, so
    // "E00832.1" gives 8 + 321/600 = 8.535.
    const std::string entry = CompactPosition(text);
    // The format check holds the ranges, so nothing beyond the poles or 180° gets through.
    if (entry.size() != kEntryLength || !IsValidEntry(entry, kFormatPosition)) return false;
    *latitudeDeg = Angle(entry, 0, 2);
    *longitudeDeg = Angle(entry, 7, 3);
    return true;
}

PagePos::PagePos(PEXUnit* owner) : Page(owner) { pageCount = kPageCount; }

void PagePos::Render(int32_t page) {
    Clear();
    // The page count is set again at every render.
    pageCount = kPageCount;
    switch (page) {
        case 2: RenderReference(); break;
        case 3: RenderShift(); break;
        // Any page number other than 2 or 3 draws POS INIT.
        default: RenderInit(); break;
    }
}

void PagePos::RenderInit() {
    SetTitle("POS INIT");
    ICore* core = unit->core;

    SetLabel(RightRecord(0), "LAST POS");
    if (const DataFlightManagement* block = core ? core->FlightManagement() : nullptr)
        Append(RightRecord(0), FormatPosition(block->latitude, block->longitude));

    SetLabel(LeftRecord(1), " REF AIRPORT");
    Airport** reference = core ? core->ReferenceAirport() : nullptr;
    // The reference airport's position goes on the right of the same row, and both are blank
    // except for dashes until an airport is chosen.
    if (reference && *reference) {
        Append(LeftRecord(1), (*reference)->ident);
        Append(RightRecord(1), FormatPosition((*reference)->latitude, (*reference)->longitude));
    } else {
        Append(LeftRecord(1), "----");
    }

    SetLabel(LeftRecord(2), " GATE");
    Append(LeftRecord(2), "-----");

    // Row 5 rather than 4: beside the inertial position the time would run into it.
    SetLabel(LeftRecord(4), "GMT-MON/DY");
    const DataGpsPosition* gps = core ? core->GpsPosition() : nullptr;
    if (gps && gps->valid) {
        // The time comes only from the left GPS record, and only when the GPS block is valid.
        const GpsPositionRecord& time = gps->left;
        char text[64];
        // Seconds become tenths of a minute by integer division. For example, 45 s gives 450/60 =
        // 7, so 14:32:45 on 3 May shows "1432.7 05/03".
        std::snprintf(text, sizeof(text), "%02d%02d.%d %02d/%02d", time.utcHour, time.utcMinute,
                      time.utcSecond * 10 / 60, time.utcMonth, time.utcDay);
        Append(LeftRecord(4), text);
    }

    SetLabel(RightRecord(3), "SET IRS POS");
    const DataIrsPosition* irs = core ? core->IrsPosition() : nullptr;
    // Only the left IRS record's flag decides between the position and the boxes.
    if (irs && irs->left.positionSet) {
        Append(RightRecord(3), FormatPosition(irs->left.latitude, irs->left.longitude));
    } else {
        Append(RightRecord(3), kIrsPositionBoxes);
    }

    SetLabel(RightRecord(4), "SET IRS HDG");
    Append(RightRecord(4), "---\xB0");

    SetLabel(CentreRecord(5), kSeparator);
    Append(LeftRecord(5), "<INDEX");
    Append(RightRecord(5), "ROUTE>");
}

void PagePos::RenderReference() {
    SetTitle("POS REF");
    ICore* core = unit->core;
    const DataIrsPosition* irs = core ? core->IrsPosition() : nullptr;
    const DataGpsPosition* gps = core ? core->GpsPosition() : nullptr;
    const DataAirspeed* speeds = core ? core->Airspeed() : nullptr;
    const bool hasSpeed = speeds && speeds->valid;

    // There is one label per row, and the array length must match kDataPEXRows.
    const char* const labels[kDataPEXRows] = {" KOV POS", " IRS L", " IRS R", " GPS L", " GPS R", " RADIO"};
    for (int row = 0; row < kDataPEXRows; ++row) SetLabel(LeftRecord(row), labels[row]);
    SetLabel(RightRecord(0), "GS");

    // The ground speed is shown only when airspeed data is valid, with the KT suffix drawn small.
    auto groundSpeed = [&](int row) {
        if (!hasSpeed) return;
        char text[16];
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(speeds->groundSpeed));
        Append(RightRecord(row), text);
        Append(RightRecord(row), "KT", true);
    };
    // Row 0 gets the ground speed but never a position.
    groundSpeed(0);
    auto position = [&](int row, bool shown, double latitudeDeg, double longitudeDeg) {
        if (!shown) return;
        Append(LeftRecord(row), FormatPosition(latitudeDeg, longitudeDeg));
        groundSpeed(row);
    };
    // A row whose source is missing or unset shows only its label.
    if (irs) {
        position(1, irs->left.positionSet != 0, irs->left.latitude, irs->left.longitude);
        position(2, irs->right.positionSet != 0, irs->right.latitude, irs->right.longitude);
    }
    if (gps) {
        // Both GPS rows depend on the single valid flag of the GPS block.
        position(3, gps->valid != 0, gps->left.latitude, gps->left.longitude);
        position(4, gps->valid != 0, gps->right.latitude, gps->right.longitude);
    }
    // RADIO: no radio position is computed anywhere, so its line stays empty.
}

void PagePos::RenderShift() {
    SetTitle("POS SHIFT");
    SetLabel(LeftRecord(0), "KOV-L");
    SetLabel(RightRecord(0), "KOV-R");
    SetLabel(LeftRecord(1), "GPS-L");
    SetLabel(CentreRecord(1), "GPS-(L)");
    SetLabel(RightRecord(1), "GPS-R");
    SetLabel(LeftRecord(2), "IRS-L");
    SetLabel(CentreRecord(2), "IRS-(L)");
    SetLabel(RightRecord(2), "IRS-R");
    SetLabel(LeftRecord(3), "RNP/ACTUAL");
    SetLabel(RightRecord(3), "RADIO");
    SetLabel(CentreRecord(5), kSeparator);
    Append(LeftRecord(5), "<INDEX");
    Append(RightRecord(5), "NAV STATUS>");
}

void PagePos::HandleKey(int32_t key) {
    // Left row 6 opens INDEX on pages 1 and 3. On page 2 it copies the RADIO line instead. Page 3
    // ignores every other key.
    if (key == kPEXKeyLineSelectLeft1 + 5 && pageNumber != 2) {
        OpenPage(unit, kPageIndex);
        return;
    }
    if (pageNumber == 1) {
        InitKey(key);
    } else if (pageNumber == 2) {
        const int left = LeftLineSelectRow(key);
        // Any left row on page 2 is copied to the scratchpad, but a blank row changes nothing.
        if (left >= 0) CopyLine(LeftRecord(left));
    }
}

void PagePos::InitKey(int32_t key) {
    switch (key) {
        case kPEXKeyLineSelectLeft1 + 1: EnterReferenceAirport(); break;
        // A GATE entry is always refused, whatever the scratchpad holds.
        case kPEXKeyLineSelectLeft1 + 2: unit->ShowMessage(kMessageNotInDataBase); break;
        case kPEXKeyLineSelectRight1:
        case kPEXKeyLineSelectRight1 + 1:
        // Right rows 1 to 3 copy that row's text to the scratchpad: the last position, the
        // reference airport's position, and row 3, which is never drawn.
        case kPEXKeyLineSelectRight1 + 2: CopyLine(RightRecord(RightLineSelectRow(key))); break;
        case kPEXKeyLineSelectRight1 + 3: EnterIrsPosition(); break;
        case kPEXKeyLineSelectRight1 + 5: OpenPage(unit, kPageRoute); break;
        default: break;
    }
}

void PagePos::EnterReferenceAirport() {
    // An empty scratchpad is ignored and no message is shown.
    if (unit->scratchpadText.empty()) return;
    if (!unit->ValidateEntry(kFormatAirport)) return;
    Airport** reference = unit->core ? unit->core->ReferenceAirport() : nullptr;
    NavigationDatabase* database = unit->core ? unit->core->GetNavDatabase() : nullptr;
    Airport* airport = database ? database->FindAirport(unit->scratchpadText.c_str()) : nullptr;
    // A missing reference slot is reported in the same way as an unknown airport.
    if (!airport || !reference) {
        unit->ShowMessage(kMessageNotInDataBase);
        return;
    }
    *reference = airport;
    unit->ClearScratchpad();
}

void PagePos::EnterIrsPosition() {
    if (unit->scratchpadText.empty()) return;
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    // Both the compact typed form and the 18-character form are accepted, through CompactPosition.
    if (!ParsePositionEntry(unit->scratchpadText, &latitudeDeg, &longitudeDeg)) {
        unit->ShowMessage(kMessageInvalidEntry);
        return;
    }
    DataIrsPosition* irs = unit->core ? unit->core->IrsPosition() : nullptr;
    if (!irs) {
        // No simulator link provides the inertial reference units.
        unit->ShowMessage(kMessageKeyFunctionInop);
        return;
    }
    // Both IRS records get the same position and are marked set, so POS REF shows it on both IRS
    // rows.
    for (IrsPositionRecord* record : {&irs->left, &irs->right}) {
        record->latitude = latitudeDeg;
        record->longitude = longitudeDeg;
        record->positionSet = 1;
    }
    unit->ClearScratchpad();
}

void PagePos::CopyLine(int record) {
    // Leading and trailing spaces are trimmed so padding is not copied. A blank line leaves the
    // scratchpad as it was.
    const std::string text = Trimmed(lines[record].text);
    if (!text.empty()) unit->scratchpadText = text;
}

}  // namespace PEX
