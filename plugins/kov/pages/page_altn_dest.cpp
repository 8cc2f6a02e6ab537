// ALTERNATE DESTS page.
#include "plugins/kov/pages/page_altn_dest.h"

namespace PEX {

// The sub-page argument is ignored and the page always reports 1 of 1. Only the heads and the two
// prompts are drawn; no alternate rows get text.
void PageAltnDest::Render(int32_t) {
    Clear();
    pageNumber = 1;
    pageCount = 1;
    SetTitle("ALTERNATE DESTS");
    SetLabel(LeftRecord(0), "ALTN");
    SetLabel(CentreRecord(0), "DTG");
    SetLabel(CentreLeftRecord(0), "ETA");
    SetLabel(CentreRightRecord(0), "VIA");
    SetLabel(RightRecord(0), "FUEL");
    SetLabel(LeftRecord(5), "WEATHER");
    Append(LeftRecord(5), "<REQUEST");
    Append(RightRecord(5), "NEAREST ARPTS>");
}

}  // namespace PEX
