// RTE pages: origin, destination, runway, company route and flight number on page 1, the route
// entries (VIA airway or DIRECT, TO fix) five to a page from page 2 on. Every edit goes to the
// modified route.
#pragma once

#include <cstddef>
#include <string>

#include "plugins/kov/pages/page.h"

class NavigationDatabaseImpl;
class Route;

namespace PEX {

/// Pages a route of that many entries needs: page 1, then five entries per page up to the page
/// holding the first free line.
int32_t RoutePageCount(size_t entryCount);

class PageRoute : public Page {
public:
    explicit PageRoute(PEXUnit* unit) : Page(unit) {}
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

private:
    void RenderPlan(const Route& route);
    void RenderEntries(const Route& route, int32_t page);
    void RenderFreeLine(const Route& route, int row);
    /// "@@@@@" on the right of the row, the break above it and THEN under it.
    void RenderBox(int row);
    void RenderPrompts(bool modified, uint32_t status);

    void PlanKey(Route& route, NavigationDatabaseImpl* database, int32_t key);
    /// DELETE on page 1: destination, flight number and runway go; other lines refuse it.
    void DeletePlanField(Route& route, int32_t key);
    void EntryKey(Route& route, NavigationDatabaseImpl* database, int32_t key);
    /// Row 6 of every page; true when the key was one of its prompts.
    bool PromptKey(Route& route, int32_t key);
    void EnterAirport(Route& route, NavigationDatabaseImpl* database, bool origin);
    void EnterVia(Route& route, NavigationDatabaseImpl* database, size_t index, bool freeLine);
    void EnterTo(Route& route, NavigationDatabaseImpl* database, size_t index, int32_t key, bool freeLine);
};

}  // namespace PEX
