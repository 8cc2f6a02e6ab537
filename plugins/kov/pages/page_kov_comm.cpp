// KOV COMM page.
#include "plugins/kov/pages/page_kov_comm.h"

#include "plugins/kov/pages/page_factory.h"
#include "varnel/pex_key.h"

namespace PEX {

// Only 6L acts; the REQUEST prompts on 1L and 2L are drawn but ignore their keys.
void PageKOVComm::HandleKey(int32_t key) {
    if (key == kPEXKeyLineSelectLeft1 + 5) OpenPage(unit, kPageIndex);
}

void PageKOVComm::Render(int32_t) {
    Clear();
    // A single page: the number and count are fixed at 1 whatever page is asked for.
    pageNumber = 1;
    pageCount = 1;
    SetTitle("KOV COMM");
    SetLabel(LeftRecord(0), " FLT PLAN");
    Append(LeftRecord(0), "<REQUEST");
    SetLabel(LeftRecord(1), " WINDS");
    Append(LeftRecord(1), "<REQUEST");
    Append(LeftRecord(5), "<INDEX");
}

}  // namespace PEX
