// The one place that maps page ids to page classes.
#include "plugins/kov/pages/page_factory.h"

#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page_altn_dest.h"
#include "plugins/kov/pages/page_dep_arr.h"
#include "plugins/kov/pages/page_fix.h"
#include "plugins/kov/pages/page_hold.h"
#include "plugins/kov/pages/page_ident.h"
#include "plugins/kov/pages/page_index.h"
#include "plugins/kov/pages/page_kov_comm.h"
#include "plugins/kov/pages/page_legs.h"
#include "plugins/kov/pages/page_approach.h"
#include "plugins/kov/pages/page_menu.h"
#include "plugins/kov/pages/page_n1_limit.h"
#include "plugins/kov/pages/page_nav_data.h"
#include "plugins/kov/pages/page_offset.h"
#include "plugins/kov/pages/page_perf.h"
#include "plugins/kov/pages/page_pos.h"
#include "plugins/kov/pages/page_progress.h"
#include "plugins/kov/pages/page_route.h"
#include "plugins/kov/pages/page_takeoff.h"
#include "plugins/kov/pages/page_vnav.h"
#include "varnel/pex_unit.h"

namespace PEX {

// Each case builds a new page bound to the unit, so a page opened twice starts with no state from
// the earlier one. Every PageId enumerator has a case, so the default branch is reached only by a
// value cast from an int outside the enum.
std::shared_ptr<Page> CreatePage(PageId id, PEXUnit* unit) {
    switch (id) {
        case kPageIdent: return std::make_shared<PageIdent>(unit);
        case kPageIndex: return std::make_shared<PageIndex>(unit);
        case kPageRoute: return std::make_shared<PageRoute>(unit);
        case kPageDepArr: return std::make_shared<PageDepArr>(unit);
        case kPagePerf: return std::make_shared<PagePerf>(unit);
        case kPageN1Limit: return std::make_shared<PageN1Limit>(unit);
        case kPageTakeoff: return std::make_shared<PageTakeoff>(unit);
        case kPageApproach: return std::make_shared<PageApproach>(unit);
        case kPagePos: return std::make_shared<PagePos>(unit);
        case kPageMenu: return std::make_shared<PageMenu>(unit);
        case kPageLegs: return std::make_shared<PageLegs>(unit);
        case kPageHold: return std::make_shared<PageHold>(unit);
        case kPageVNAV: return std::make_shared<PageVNAV>(unit);
        case kPageProgress: return std::make_shared<PageProgress>(unit);
        case kPageFix: return std::make_shared<PageFix>(unit);
        case kPageOffset: return std::make_shared<PageOffset>(unit);
        // Both NAV DATA ids share one class; the flag is false here and true for the supplemental
        // id, which is the only difference between the two cases.
        case kPageNavData: return std::make_shared<PageNavData>(unit, false);
        case kPageNavDataSupplemental: return std::make_shared<PageNavData>(unit, true);
        case kPageAltnDest: return std::make_shared<PageAltnDest>(unit);
        case kPageKOVComm: return std::make_shared<PageKOVComm>(unit);
        // A null result is how OpenPage knows to show KEY/FUNCTION INOP instead of opening
        // anything.
        default: return nullptr;
    }
}

// Opening a page always goes through CreatePage, so a new page object is made on every call, even
// when the same id is already shown.
void OpenPage(PEXUnit* unit, PageId id) {
    std::shared_ptr<Page> page = CreatePage(id, unit);
    if (page) {
        // Moving the pointer hands the only reference to the unit, so this function keeps no hold
        // on the page.
        unit->SetPendingPage(std::move(page));
    } else {
        unit->ShowMessage(kMessageKeyFunctionInop);
    }
}

}  // namespace PEX
