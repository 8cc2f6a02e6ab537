// Creates the pages that keys and prompts open. Pages not built yet give null, which the unit
// answers with KEY/FUNCTION INOP.
#pragma once

#include <memory>

class PEXUnit;

namespace PEX {

class Page;

enum PageId : int {
    kPageIdent,
    kPageIndex,
    kPagePos,
    kPagePerf,
    kPageTakeoff,
    kPageApproach,
    kPageN1Limit,
    kPageRoute,
    kPageDepArr,
    kPageLegs,
    kPageHold,
    kPageVNAV,
    kPageProgress,
    kPageFix,
    kPageOffset,
    kPageNavData,
    kPageNavDataSupplemental,
    kPageAltnDest,
    kPageKOVComm,
    kPageMenu,
};

/// A new page of that id for the unit, or null when the page does not exist yet.
std::shared_ptr<Page> CreatePage(PageId id, PEXUnit* unit);

/// Opens the page as the unit's pending page, or shows KEY/FUNCTION INOP when it does not exist.
void OpenPage(PEXUnit* unit, PageId id);

}  // namespace PEX
