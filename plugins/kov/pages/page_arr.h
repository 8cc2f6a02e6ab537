// ARRIVALS page of an airport: STARs and approaches on the left; the STAR's transitions, the
// runways (while no approach is chosen) and the approach's transitions on the right.
#pragma once

#include "plugins/kov/pages/page_dep_arr_base.h"

namespace PEX {

class PageArr : public PageDepArrBase {
public:
    PageArr(PEXUnit* unit, Airport* airport, SelectionRecord record) : PageDepArrBase(unit, airport, record) {}

protected:
    const char* TitleSuffix() const override { return " ARRIVALS"; }
    bool IsDeparture() const override { return false; }
    void BuildLists() override;
    void ReadRecord(const TerminalSelection& selection) override;
    void WriteRecord(Route* route) override;
};

}  // namespace PEX
