// DEPARTURES page of an airport: its SIDs on the left, runways and the chosen SID's transitions
// on the right.
#pragma once

#include "plugins/kov/pages/page_dep_arr_base.h"

namespace PEX {

class PageDep : public PageDepArrBase {
public:
    PageDep(PEXUnit* unit, Airport* airport, SelectionRecord record) : PageDepArrBase(unit, airport, record) {}

protected:
    const char* TitleSuffix() const override { return " DEPARTURES"; }
    bool IsDeparture() const override { return true; }
    void BuildLists() override;
    void ReadRecord(const TerminalSelection& selection) override;
    void WriteRecord(Route* route) override;
};

}  // namespace PEX
