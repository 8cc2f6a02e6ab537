// NAV DATA page: the three look-ups, each validated first, and the identifiers found.
#include "plugins/kov/pages/page_nav_data.h"

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/pages/resolve_fix.h"
#include "plugins/kov/pages/validators.h"
#include "varnel/airport.h"
#include "varnel/navigation_database_lock.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

// Line select keys count up from the first key of each side, so +1 is the second row and +5 the
// sixth.
constexpr int32_t kKeyWaypoint = kPEXKeyLineSelectLeft1;
constexpr int32_t kKeyAirport = kPEXKeyLineSelectLeft1 + 1;
constexpr int32_t kKeyIndex = kPEXKeyLineSelectLeft1 + 5;
constexpr int32_t kKeyNavaid = kPEXKeyLineSelectRight1;

}  // namespace

// The flag is stored as 1 or 0 and decides, in Database(), which of the core's two databases every
// look-up searches.
PageNavData::PageNavData(PEXUnit* owner, bool supplementalMode)
    : Page(owner), supplemental(supplementalMode ? 1 : 0) {}

// This returns null without a core; LookUpAirport then finds nothing and shows NOT IN DATA BASE.
NavigationDatabaseImpl* PageNavData::Database() const {
    if (!unit->core) return nullptr;
    return supplemental ? unit->core->SupplementalDatabaseImpl() : unit->core->NavDatabaseImpl();
}

// After a look-up key the page renders again to show the new identifier. INDEX returns at once
// because another page is opened.
void PageNavData::HandleKey(int32_t key) {
    switch (key) {
        case kKeyWaypoint: LookUpWaypoint(key); break;
        case kKeyAirport: LookUpAirport(); break;
        case kKeyNavaid: LookUpNavaid(key); break;
        case kKeyIndex: OpenPage(unit, kPageIndex); return;
        default: return;
    }
    Render(pageNumber);
}

template <typename Object>
void PageNavData::Take(Object** field, Object* found) {
    // A failed look-up keeps the object found earlier and leaves the scratchpad text in place.
    if (!found) {
        unit->ShowMessage(kMessageNotInDataBase);
        return;
    }
    *field = found;
    unit->ClearScratchpad();
}

void PageNavData::LookUpWaypoint(int32_t key) {
    // An empty scratchpad does nothing and shows no message; the format is checked before the
    // database is searched.
    if (unit->scratchpadText.empty() || !unit->ValidateEntry(kFormatFiveLetters)) return;
    NavObject* found = nullptr;
    if (!ResolveWaypoint(*this, &found, Database(), key, unit->scratchpadText)) return;  // SEL DESIRED asks
    // This is reached only when ResolveWaypoint returned true, so a pending choice changes neither
    // the field nor the scratchpad.
    Take(&waypoint, found);
}

void PageNavData::LookUpAirport() {
    if (unit->scratchpadText.empty() || !unit->ValidateEntry(kFormatAirport)) return;
    Airport* found = nullptr;
    if (NavigationDatabaseImpl* database = Database()) {
        // The lock is held only while FindAirport runs and is released at the end of the block,
        // before Take.
        NavigationDatabaseLock locked(database);
        found = database->FindAirport(unit->scratchpadText.c_str());
    }
    Take(&airport, found);
}

void PageNavData::LookUpNavaid(int32_t key) {
    if (unit->scratchpadText.empty() || !unit->ValidateEntry(kFormatNavaidIdent)) return;
    NavObject* found = nullptr;
    if (!ResolveNavaid(*this, &found, Database(), key, unit->scratchpadText)) return;  // SEL DESIRED asks
    Take(&navaid, found);
}

void PageNavData::Render(int32_t) {
    Clear();
    // The page is a single page, so the page number and count are forced to 1 at every render.
    pageNumber = 1;
    pageCount = 1;
    SetTitle(supplemental ? "SUPP NAV DATA" : "REF NAV DATA");
    SetLabel(LeftRecord(0), " WPT IDENT");
    Append(LeftRecord(0), waypoint ? waypoint->ident : "-----");
    SetLabel(LeftRecord(1), " AIRPORT IDENT");
    Append(LeftRecord(1), airport ? airport->ident : "----");
    SetLabel(RightRecord(0), "NAVAID IDENT");
    Append(RightRecord(0), navaid ? navaid->ident : "----");
    Append(RightRecord(1), "SUMMARY>");
    SetLabel(LeftRecord(5), "------------");
    Append(LeftRecord(5), "<INDEX");
    Append(RightRecord(5), "NAV OPTIONS>");
}

}  // namespace PEX
