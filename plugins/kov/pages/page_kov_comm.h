// KOV COMM: the data link request prompts and the way back to INIT/REF INDEX.
#pragma once

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageKOVComm : public Page {
public:
    explicit PageKOVComm(PEXUnit* unit) : Page(unit) {}
    /// 6L opens INIT/REF INDEX; the request prompts have no data link behind them.
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;
};

}  // namespace PEX
