// FIX INFO page: the fix entry on 1L and the page's labels.
#include "plugins/kov/pages/page_fix.h"

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/resolve_fix.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {

void PageFix::HandleKey(int32_t key) {
    if (key != kPEXKeyLineSelectLeft1) return;
    // A choice made on SEL DESIRED comes back with the entry that asked for it.
    if (unit->scratchpadText.empty() && !selectedObject) return;
    NavigationDatabaseImpl* database = unit->core ? unit->core->NavDatabaseImpl() : nullptr;
    NavObject* found = nullptr;
    if (!ResolveFix(*this, &found, database, key, nullptr, unit->scratchpadText)) return;  // SEL DESIRED asks
    if (!found) {
        unit->ShowMessage(kMessageNotInDataBase);
        return;
    }
    fix = found;
    unit->ClearScratchpad();
}

void PageFix::Render(int32_t) {
    Clear();
    pageNumber = 1;
    pageCount = 1;
    SetTitle("FIX INFO");
    SetLabel(LeftRecord(0), " FIX");
    SetLabel(CentreRecord(0), "RAD/DIS FR");
    SetLabel(LeftRecord(1), " RAD/ DIS");
    SetLabel(CentreRecord(1), "ETA");
    SetLabel(RightRecord(1), "DTG   ALT");
}

}  // namespace PEX
