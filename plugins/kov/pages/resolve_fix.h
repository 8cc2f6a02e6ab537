// Turns an identifier typed by the pilot into one navigation object. When the identifier names
// several, the SEL DESIRED page asks the pilot and hands the choice back to the asking page with
// the same key, so every page resolves with one call in its key handler.
#pragma once

#include <cstdint>
#include <string>

class NavObject;
class NavigationDatabaseImpl;

namespace PEX {

class Page;

/// Which candidates of FindFixes an identifier may name.
enum class FixKind { kAny, kWaypoint, kNavaid };

/// Called from page.HandleKey(key) with the identifier the key entered. True when answered:
/// *out holds the object (the pilot's earlier SEL DESIRED choice first, else the only candidate)
/// or is left unchanged when nothing has that identifier (pass null in, show NOT IN DATA BASE).
/// False when SEL DESIRED was opened: the page does nothing more for this key; the same key comes
/// back once the pilot has chosen. Candidates are sorted by distance from reference when given.
[[nodiscard]] bool ResolveFix(Page& page, NavObject** out, NavigationDatabaseImpl* database, int32_t key,
                              const NavObject* reference, const std::string& ident,
                              FixKind kind = FixKind::kAny);

/// As ResolveFix, waypoints only, listed in database order.
[[nodiscard]] inline bool ResolveWaypoint(Page& page, NavObject** out, NavigationDatabaseImpl* database,
                                          int32_t key, const std::string& ident) {
    return ResolveFix(page, out, database, key, nullptr, ident, FixKind::kWaypoint);
}

/// As ResolveFix, navaids only, listed in database order.
[[nodiscard]] inline bool ResolveNavaid(Page& page, NavObject** out, NavigationDatabaseImpl* database,
                                        int32_t key, const std::string& ident) {
    return ResolveFix(page, out, database, key, nullptr, ident, FixKind::kNavaid);
}

}  // namespace PEX
