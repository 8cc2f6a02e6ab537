// SEL DESIRED: the candidates of an identifier that names several objects, six to a page. The
// chosen one goes back to the page that asked, together with the key that asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugins/kov/pages/page.h"

namespace PEX {

class PageSelWpt : public Page {
public:
    /// Takes the unit's current page as the one to answer and empties the scratchpad; candidates
    /// are sorted by distance from reference when it is given, else kept in their order.
    PageSelWpt(PEXUnit* unit, std::vector<NavObject*> candidates, int32_t key, const NavObject* reference);
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

    /// The page that was current when the selection was asked for; kept alive until answered.
    std::shared_ptr<Page> returnPage;
    const NavObject* reference;
    std::vector<NavObject*> candidates;
    /// Key that asked; processed again by returnPage once a candidate is chosen.
    int32_t returnKey;

private:
    /// The scratchpad entry that asked, given back with the answer so the asking page meets the
    /// key as it first did.
    std::string entry;
};

}  // namespace PEX
