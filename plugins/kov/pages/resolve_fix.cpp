// The one way pages resolve an identifier: a pending SEL DESIRED answer, a single candidate, or
// the SEL DESIRED page.
#include "plugins/kov/pages/resolve_fix.h"

#include <memory>
#include <utility>
#include <vector>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/page.h"
#include "plugins/kov/pages/page_sel_wpt.h"
#include "varnel/nav_object.h"
#include "varnel/navigation_database_lock.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

bool OfKind(const NavObject* object, FixKind kind) {
    switch (kind) {
        case FixKind::kWaypoint: return object->objectClass == NavObjectClass::kWaypoint;
        case FixKind::kNavaid: return object->objectClass == NavObjectClass::kNavaid;
        default: return true;
    }
}

}  // namespace

bool ResolveFix(Page& page, NavObject** out, NavigationDatabaseImpl* database, int32_t key,
                const NavObject* reference, const std::string& ident, FixKind kind) {
    if (page.selectedObject) {
        *out = page.selectedObject;
        page.selectedObject = nullptr;
        return true;
    }
    if (!database) return true;
    std::vector<NavObject*> candidates;
    // A procedure load may be appending points to the object list on its own thread.
    {
        NavigationDatabaseLock locked(database);
        for (NavObject* object : database->FindFixes(ident.c_str())) {
            if (OfKind(object, kind)) candidates.push_back(object);
        }
    }
    if (candidates.size() == 1) *out = candidates.front();
    if (candidates.size() <= 1) return true;
    PEXUnit* unit = page.unit;
    unit->SetPendingPage(std::make_shared<PageSelWpt>(unit, std::move(candidates), key, reference));
    return false;
}

}  // namespace PEX
