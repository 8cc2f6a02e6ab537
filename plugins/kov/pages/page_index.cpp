// INIT/REF INDEX page: a fixed layout whose line select keys open other pages.
#include "plugins/kov/pages/page_index.h"

#include "plugins/kov/pages/page_factory.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

const char* const kLeftPrompts[kDataPEXRows] = {"<IDENT",    "<POS",      "<PERF",
                                                 "<TAKEOFF", "<APPROACH", "<OFFSET"};
const PageId kLeftPages[kDataPEXRows] = {kPageIdent,    kPagePos,
                                         kPagePerf,     kPageTakeoff,
                                         kPageApproach, kPageOffset};

}  // namespace

void PageIndex::HandleKey(int32_t key) {
    const int left = LeftLineSelectRow(key);
    if (left >= 0) {
        OpenPage(unit, kLeftPages[left]);
        return;
    }
    switch (RightLineSelectRow(key)) {
        case 0:
            if (unit->scratchpadText == "SUPP") {
                // The entry asked for the supplemental database; it is no identifier to keep.
                unit->ClearScratchpad();
                OpenPage(unit, kPageNavDataSupplemental);
            } else {
                OpenPage(unit, kPageNavData);
            }
            break;
        case 2:
            OpenPage(unit, kPageAltnDest);
            break;
        default:  // MSG RECALL and MAINT have no page
            break;
    }
}

void PageIndex::Render(int32_t) {
    Clear();
    SetTitle("INIT/REF INDEX");
    for (int row = 0; row < kDataPEXRows; ++row) Append(LeftRecord(row), kLeftPrompts[row]);
    Append(RightRecord(0), "NAV DATA>");
    Append(RightRecord(1), "MSG RECALL>");
    Append(RightRecord(2), "ALTN DEST>");
    Append(RightRecord(5), "MAINT>");
}

}  // namespace PEX
