// LATERAL OFFSET page.
#include "plugins/kov/pages/page_offset.h"

#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/pages/perf_text.h"
#include "varnel/pex_key.h"

namespace PEX {

// Only line select left 1 acts. Every other key, ERASE included, is ignored.
void PageOffset::HandleKey(int32_t key) {
    if (key == kPEXKeyLineSelectLeft1) OpenPage(unit, kPageIdent);
}

// Nothing is read from any data block, so every render draws the same dashes.
void PageOffset::Render(int32_t) {
    Clear();
    pageNumber = 1;
    pageCount = 1;
    SetTitle("LATERAL OFFSET");
    SetLabel(LeftRecord(1), "OFFSET DIST");
    Append(LeftRecord(1), "------");
    SetLabel(LeftRecord(2), "START WAYPOINT");
    Append(LeftRecord(2), "------");
    SetLabel(LeftRecord(3), "END WAYPOINT");
    Append(LeftRecord(3), "------");
    SetLabel(CentreRecord(5), kSeparator24);
    Append(LeftRecord(5), "<ERASE");
}

}  // namespace PEX
