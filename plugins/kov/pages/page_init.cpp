// The initialising page: a single line while the navigation database loads.
#include "plugins/kov/pages/page_init.h"

namespace PEX {

void PageInit::HandleKey(int32_t) {}

void PageInit::Render(int32_t) {
    Clear();
    Append(LeftRecord(0), "Initializing...");
}

}  // namespace PEX
