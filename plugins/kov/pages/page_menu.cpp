// MENU page layout.
#include "plugins/kov/pages/page_menu.h"

namespace PEX {

void PageMenu::Render(int32_t) {
    Clear();
    SetTitle("MENU");
    Append(LeftRecord(0), "<KOV");
    Append(LeftRecord(1), "<ACARS");
    Append(LeftRecord(2), "<DFDAU");
}

}  // namespace PEX
