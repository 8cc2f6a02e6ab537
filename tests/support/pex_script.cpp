// Key names and screen composition shared by the page tests and the flight planning scenarios.
#include "tests/support/pex_script.h"

#include <map>

#include "varnel/pex_key.h"

namespace TestSupport {

namespace {

// Writes text into the row from column on and drops characters outside the screen, so a negative
// column clips the left part.
void Place(std::string& row, const std::string& text, int column) {
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(kDataPEXScreenColumns); ++i) {
        const int at = column + static_cast<int>(i);
        if (at >= 0 && at < kDataPEXScreenColumns) row[at] = text[i];
    }
}

// Drops trailing spaces; an all-blank row becomes empty.
std::string Trimmed(std::string row) {
    const size_t end = row.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : row.substr(0, end + 1);
}

// Left text from column 0, right text ending at the last column, centred text between.
std::string Compose(const DataPEX& screen, int row, bool labels) {
    std::string line(kDataPEXScreenColumns, ' ');
    // Record row is the left part, 6 + row the right part and 12 + row the centre part. labels
    // picks the label strings instead of the text.
    auto part = [&](int record) -> const std::string& {
        return labels ? screen.lines[record].label : screen.lines[record].text;
    };
    // The centre goes in first, so left and right text overwrite it where they overlap. The start
    // is (columns - size) / 2, so a 4-character centre on a 24-column row starts at column 10.
    const std::string& centre = part(12 + row);
    Place(line, centre, (kDataPEXScreenColumns - static_cast<int>(centre.size())) / 2);
    Place(line, part(row), 0);
    const std::string& right = part(6 + row);
    // Right text ends at the last column. A right part longer than the row gets a negative start
    // and is clipped.
    Place(line, right, kDataPEXScreenColumns - static_cast<int>(right.size()));
    return Trimmed(line);
}

}  // namespace

// Named keys come from the table. Two-character names "1L" to "6R" map to line-select keys by
// offset; for example, "3R" gives kPEXKeyLineSelectRight1 + 2.
int32_t PexKeyCode(const std::string& name) {
    static const std::map<std::string, int32_t> keys = {
        {"SP", kPEXKeySpace},          {"DEL", kPEXKeyDelete},
        {"CLR", kPEXKeyClear},         {"CLR HELD", kPEXKeyClearAll},
        {"+/-", kPEXKeyPlusMinus},     {"INIT REF", kPEXKeyInitRef},
        {"RTE", kPEXKeyRoute},         {"DEP ARR", kPEXKeyDepArr},
        {"INOP", kPEXKeyInop},         {"VNAV", kPEXKeyVNAV},
        {"FIX", kPEXKeyFix},           {"LEGS", kPEXKeyLegs},
        {"HOLD", kPEXKeyHold},         {"KOV COMM", kPEXKeyKOVComm},
        {"PROG", kPEXKeyProgress},     {"MENU", kPEXKeyMenu},
        {"N1 LIMIT", kPEXKeyN1Limit},  {"PREV PAGE", kPEXKeyPrevPage},
        {"NEXT PAGE", kPEXKeyNextPage}, {"EXEC", kPEXKeyExec},
    };
    const auto found = keys.find(name);
    if (found != keys.end()) return found->second;
    if (name.size() == 2 && name[0] >= '1' && name[0] <= '6') {
        if (name[1] == 'L') return kPEXKeyLineSelectLeft1 + (name[0] - '1');
        if (name[1] == 'R') return kPEXKeyLineSelectRight1 + (name[0] - '1');
    }
    // Zero marks a name that is not a key, and PexKeyCodes relies on that.
    return 0;
}

// A whole key name wins, so "N1 LIMIT" is one key. Otherwise each character becomes a key: '.',
// '/' and space map to their keys, and any other character is sent as its byte value, so "ABC"
// gives three codes.
std::vector<int32_t> PexKeyCodes(const std::string& word) {
    if (const int32_t code = PexKeyCode(word)) return {code};
    std::vector<int32_t> codes;
    for (char c : word) {
        if (c == '.') codes.push_back(kPEXKeyDot);
        else if (c == '/') codes.push_back(kPEXKeySlash);
        else if (c == ' ') codes.push_back(kPEXKeySpace);
        else codes.push_back(static_cast<unsigned char>(c));
    }
    return codes;
}

// The title comes first, centred, then a label line and a text line for each row, then the
// scratchpad, which is not trimmed. The result has 2 * kDataPEXRows + 2 lines.
std::vector<std::string> PexScreenLines(const DataPEX& screen) {
    std::vector<std::string> out;
    std::string title(kDataPEXScreenColumns, ' ');
    const std::string& text = screen.titleLine.text;
    Place(title, text, (kDataPEXScreenColumns - static_cast<int>(text.size())) / 2);
    out.push_back(Trimmed(title));
    for (int row = 0; row < kDataPEXRows; ++row) {
        out.push_back(Compose(screen, row, true));
        out.push_back(Compose(screen, row, false));
    }
    out.push_back(screen.scratchpad);
    return out;
}

}  // namespace TestSupport
