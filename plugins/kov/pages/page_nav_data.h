// NAV DATA: looks up a waypoint, an airport or a navaid by identifier, in the navigation
// database or, in supplemental mode, in the pilot's own database.
#pragma once

#include <cstdint>

#include "plugins/kov/pages/page.h"

class Airport;
class NavigationDatabaseImpl;

namespace PEX {

class PageNavData : public Page {
public:
    PageNavData(PEXUnit* unit, bool supplemental);
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

    /// 1: searches the supplemental database; fixed at creation.
    uint8_t supplemental;
    // What the pilot looked up (not owned); null until then.
    NavObject* waypoint = nullptr;
    Airport* airport = nullptr;
    NavObject* navaid = nullptr;

private:
    NavigationDatabaseImpl* Database() const;
    void LookUpWaypoint(int32_t key);
    void LookUpAirport();
    void LookUpNavaid(int32_t key);
    /// Keeps a found object and empties the scratchpad, or says the name is unknown.
    template <typename Object>
    void Take(Object** field, Object* found);
};

}  // namespace PEX
