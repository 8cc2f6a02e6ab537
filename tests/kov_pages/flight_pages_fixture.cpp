// Screen text with the side layers of the centre column.
#include "tests/kov_pages/flight_pages_fixture.h"

namespace pex_test {
namespace {

// Layer 2 is shifted this many columns left of centre, layer 3 as many right.
constexpr int kLayerOffsetColumns = 5;

// Drops trailing spaces; a row of only spaces becomes empty.
std::string Trimmed(std::string row) {
    const size_t end = row.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : row.substr(0, end + 1);
}

// Pads the row to screen width, writes the text centred and shifted, skips characters outside the
// row, then trims. Example: "HFD" at offset -5 starts at (24 - 3) / 2 - 5 = 5.
void Overlay(std::string& row, const std::string& text, int offset) {
    if (text.empty()) return;
    row.resize(kDataPEXScreenColumns, ' ');
    const int start = (kDataPEXScreenColumns - static_cast<int>(text.size())) / 2 + offset;
    for (size_t i = 0; i < text.size(); ++i) {
        const int at = start + static_cast<int>(i);
        if (at >= 0 && at < kDataPEXScreenColumns) row[static_cast<size_t>(at)] = text[i];
    }
    row = Trimmed(row);
}

}  // namespace

void Type(PEXUnit& unit, const std::vector<std::string>& script) {
    Press(unit, script);
    unit.Step();
}

std::vector<std::string> LayeredScreenLines(const DataPEX& screen) {
    std::vector<std::string> lines = ScreenLines(screen);
    for (int row = 0; row < kDataPEXRows; ++row) {
        std::string& label = lines[1 + 2 * static_cast<size_t>(row)];
        std::string& text = lines[2 + 2 * static_cast<size_t>(row)];
        Overlay(label, screen.lines[18 + row].label, -kLayerOffsetColumns);
        Overlay(label, screen.lines[24 + row].label, kLayerOffsetColumns);
        Overlay(text, screen.lines[18 + row].text, -kLayerOffsetColumns);
        Overlay(text, screen.lines[24 + row].text, kLayerOffsetColumns);
    }
    return lines;
}

}  // namespace pex_test
