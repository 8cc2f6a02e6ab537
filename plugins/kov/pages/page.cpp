// Line record writing shared by every page.
#include "plugins/kov/pages/page.h"

#include "varnel/pex_key.h"

namespace PEX {
namespace {

// The column index is the current text length, so each character's attributes go in the column it
// is about to fill. Once the text reaches kDataPEXColumns, the rest of the string is dropped.
void AppendTo(DataPEXLine& line, const std::string& text, bool small, int32_t textColour,
              int32_t backColour) {
    for (char c : text) {
        const size_t column = line.text.size();
        if (column >= static_cast<size_t>(kDataPEXColumns)) return;
        line.smallFont[column] = small ? 1 : 0;
        line.textColour[column] = textColour;
        line.backColour[column] = backColour;
        line.text.push_back(c);
    }
}

}  // namespace

// The left key codes run on from kPEXKeyLineSelectLeft1, so the offset is the row. For example,
// kPEXKeyLineSelectLeft1 + 2 gives row 2, and any offset outside 0..kDataPEXRows-1 gives -1.
int LeftLineSelectRow(int32_t key) {
    const int row = key - kPEXKeyLineSelectLeft1;
    return row >= 0 && row < kDataPEXRows ? row : -1;
}

int RightLineSelectRow(int32_t key) {
    const int row = key - kPEXKeyLineSelectRight1;
    return row >= 0 && row < kDataPEXRows ? row : -1;
}

Page::Page(PEXUnit* owner) : unit(owner) {}

// The attribute arrays and the page number and count are left as they are. Append rewrites a
// column's attributes whenever it writes that column, so old attributes only remain past the new
// text.
void Page::Clear() {
    for (DataPEXLine& line : lines) {
        line.label.clear();
        line.text.clear();
    }
    titleLine.text.clear();
}

void Page::SetTitle(const std::string& title) {
    titleLine.text.clear();
    AppendTo(titleLine, title, false, kColourWhite, kColourBlack);
}

// A record index outside 0..kDataPEXLines-1 is ignored without notice, as it is in Append.
void Page::SetLabel(int record, const std::string& label) {
    if (record < 0 || record >= kDataPEXLines) return;
    lines[record].label = label;
}

void Page::Append(int record, const std::string& text, bool small, int32_t textColour,
                  int32_t backColour) {
    if (record < 0 || record >= kDataPEXLines) return;
    AppendTo(lines[record], text, small, textColour, backColour);
}

}  // namespace PEX
