// HOLD page: the HOLD AT prompt and the hold entered at a fix of the modified route.
#include "plugins/kov/pages/page_hold.h"

#include <strings.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/route/route.h"
#include "varnel/nav_object.h"
#include "varnel/navigation_database_lock.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Drawn as the centre label of row 5, above the ERASE prompt, on every render, routes or not.
const char kSeparator[] = "------------------------";
const char kDelete[] = "DELETE";
// Line select keys are 1L plus the row index: 1L holds the fix, 5L (row 4) the HOLD AT prompt and
// 6L (row 5) ERASE, matching LeftRecord(4) and LeftRecord(5) in Render.
constexpr int32_t kKeyFix = kPEXKeyLineSelectLeft1;
constexpr int32_t kKeyHoldAt = kPEXKeyLineSelectLeft1 + 4;
constexpr int32_t kKeyErase = kPEXKeyLineSelectLeft1 + 5;

std::string InboundText(const RouteHold& hold) {
    char text[32];
    int course = static_cast<int>(hold.inboundCourseDeg + 0.5f) % 360;
    std::snprintf(text, sizeof(text), "%03d\xB0/%s TURN", course, hold.turnLeft ? "L" : "R");
    return text;
}

// One decimal place: 1.5 shows as "1.5 MIN", and 1.04 as "1.0 MIN".
std::string LegTimeText(float minutes) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f MIN", static_cast<double>(minutes));
    return text;
}

}  // namespace

// Without both routes only the plain title and separator show. When the modified and active routes
// are one object, the recursive mutex lets this thread take the same lock twice.
void PageHold::Render(int32_t) {
    Clear();
    pageNumber = 1;
    pageCount = 1;
    ICore* core = unit->core;
    Route* modified = core ? core->ModifiedRoute() : nullptr;
    Route* active = core ? core->ActiveRoute() : nullptr;
    SetLabel(CentreRecord(5), kSeparator);
    if (!modified || !active) {
        SetTitle("HOLD");
        return;
    }
    Guard first(modified->lock);
    Guard second(active->lock);
    const bool isModified = IsModified(*modified, *active);
    if (!modified->hold.fix) {
        SetTitle("HOLD");
        SetLabel(LeftRecord(4), " HOLD AT");
        Append(LeftRecord(4), "@@@@@");
    } else {
        std::string title = "RTE HOLD";
        // MOD takes precedence over ACT: a changed route gives "MOD RTE HOLD" even when it was
        // executed before.
        if (isModified) {
            title = "MOD " + title;
        } else if (modified->status == kRouteExecuted) {
            title = "ACT " + title;
        }
        SetTitle(title);
        RenderHold(*modified);
    }
    // Shown under the same condition HandleKey checks before erasing, so the prompt and the key
    // agree.
    if (isModified) Append(LeftRecord(5), "<ERASE");
}

// The caller has checked that hold.fix is non-null. Quadrant/radial and leg distance are fixed
// dashes and do not depend on the hold.
void PageHold::RenderHold(const Route& route) {
    const RouteHold& hold = route.hold;
    SetLabel(LeftRecord(0), " FIX");
    Append(LeftRecord(0), hold.fix->ident);
    SetLabel(LeftRecord(1), " QUAD/RADIAL");
    Append(LeftRecord(1), "--/---\xB0");
    SetLabel(LeftRecord(2), " INBD CRS/DIR");
    Append(LeftRecord(2), InboundText(hold));
    SetLabel(LeftRecord(3), " LEG TIME");
    Append(LeftRecord(3), LegTimeText(hold.legTimeMin));
    SetLabel(LeftRecord(4), " LEG DIST");
    Append(LeftRecord(4), "--.-NM");
}

// Only the modified route's lock is taken here. Branches that open another page or ignore the key
// return early; every other branch re-renders so the change shows at once.
void PageHold::HandleKey(int32_t key) {
    ICore* core = unit->core;
    Route* modified = core ? core->ModifiedRoute() : nullptr;
    Route* active = core ? core->ActiveRoute() : nullptr;
    if (!modified || !active) {
        if (key == kKeyFix) OpenPage(unit, kPageIdent);
        return;
    }
    Guard guard(modified->lock);
    const bool hasHold = modified->hold.fix != nullptr;
    if (key == kKeyErase) {
        if (IsModified(*modified, *active)) Erase(modified, active);
    } else if (key == kKeyFix && !hasHold) {
        OpenPage(unit, kPageIdent);
        return;
    } else if (key == kKeyFix) {
        // An empty scratchpad copies the hold fix's ident into it. DELETE replaces the hold with a
        // default one with no fix, which brings back the HOLD AT prompt on the next render.
        if (unit->scratchpadText.empty()) {
            unit->scratchpadText = modified->hold.fix->ident;
        } else if (unit->scratchpadText == kDelete) {
            modified->SetHold(RouteHold());
            unit->ClearScratchpad();
        } else {
            unit->ShowMessage(kMessageInvalidEntry);
        }
    } else if (key == kKeyHoldAt && !hasHold) {
        EnterHoldFix(*modified);
    } else {
        return;
    }
    Render(pageNumber);
}

void PageHold::EnterHoldFix(Route& route) {
    std::string& scratchpad = unit->scratchpadText;
    // An empty entry is ignored silently, while DELETE is rejected with INVALID ENTRY.
    if (scratchpad.empty() || scratchpad == kDelete) {
        if (!scratchpad.empty()) unit->ShowMessage(kMessageInvalidEntry);
        return;
    }
    // The hold goes to the first fix of the route with that ident, so the route itself says
    // which of several fixes of one ident is meant.
    for (const RouteLeg& leg : route.allLegs) {
        // The match ignores case, so "abc" finds a leg at "ABC"; legs without a fix
        // (discontinuities) are skipped.
        if (!leg.fix || strcasecmp(leg.fix->ident.c_str(), scratchpad.c_str()) != 0) continue;
        RouteHold hold;
        hold.fix = leg.fix;
        // Only the fix and inbound course come from the leg; turn direction and leg time keep
        // RouteHold's defaults.
        hold.inboundCourseDeg = leg.course;
        route.SetHold(hold);
        unit->ClearScratchpad();
        return;
    }
    // The core is non-null here, because HandleKey only calls this after getting both routes from
    // it.
    NavigationDatabaseImpl* database = unit->core->NavDatabaseImpl();
    bool known = false;
    if (database) {
        NavigationDatabaseLock locked(database);
        known = !database->FindFixes(scratchpad.c_str()).empty();
    }
    // A fix off the route would need a place in it first: enter it on RTE or LEGS.
    unit->ShowMessage(known ? kMessageInvalidEntry : kMessageNotInDataBase);
}

}  // namespace PEX
