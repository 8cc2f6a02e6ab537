// IDENT page: reads the performance and navigation databases through the core each render.
#include "plugins/kov/pages/page_ident.h"

#include <string>

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/page_factory.h"
#include "varnel/navigation_database.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

const char kSeparator[] = "------------------------";

}  // namespace

// Only 6L (INDEX) and 6R (POS INIT) act; the scratchpad is never read or cleared.
void PageIdent::HandleKey(int32_t key) {
    if (key == kPEXKeyLineSelectLeft1 + 5) {
        OpenPage(unit, kPageIndex);
    } else if (key == kPEXKeyLineSelectRight1 + 5) {
        OpenPage(unit, kPagePos);
    }
}

void PageIdent::Render(int32_t) {
    Clear();
    SetTitle("IDENT");
    ICore* core = unit->core;
    NavigationDatabase* database = core ? core->GetNavDatabase() : nullptr;
    // Falls back to "00/00" when there is no database or its range is empty; the same string fills
    // both right-hand rows 1 and 2.
    const std::string dates =
        database && !database->dateRange.empty() ? database->dateRange : "00/00";

    SetLabel(LeftRecord(0), " MODEL");
    SetLabel(RightRecord(0), "ENG RATING");
    // The model and rating show only when a core exists. The rating is printed as a whole number
    // followed by K: 26 gives "26K".
    if (core) {
        Append(LeftRecord(0), core->PerformanceModel());
        Append(RightRecord(0), std::to_string(core->PerformanceEngineRating()) + "K");
    }

    SetLabel(LeftRecord(1), " NAV DATA");
    Append(LeftRecord(1),
           database && !database->databaseId.empty() ? database->databaseId : "NONE");
    SetLabel(RightRecord(1), "ACTIVE");
    Append(RightRecord(1), dates);
    Append(RightRecord(2), dates);

    SetLabel(LeftRecord(3), " OP PROGRAM");
    Append(LeftRecord(3), "000000-000 (U00.0)");

    // The SUPP DATA line appears only when the core returns a non-null date.
    if (const char* suppDate = core ? core->SupplementalDate() : nullptr) {
        SetLabel(RightRecord(4), "SUPP DATA");
        Append(RightRecord(4), suppDate);
    }

    SetLabel(CentreRecord(5), kSeparator);
    Append(LeftRecord(5), "<INDEX");
    Append(RightRecord(5), "POS INIT>");
}

}  // namespace PEX
