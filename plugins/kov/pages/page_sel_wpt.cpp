// SEL DESIRED page: lists the candidates with kind, name, frequency and position.
#include "plugins/kov/pages/page_sel_wpt.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/validators.h"
#include "varnel/nav_object.h"
#include "varnel/navaid.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

// HandleKey and Render both index candidates as (page - 1) * 6 + row, so page 2, row 3 is
// candidate 9.
constexpr int kCandidatesPerPage = 6;

/// Tuning text of a navaid: NDBs in kHz as their charts give it, the others in MHz.
std::string FrequencyText(const Navaid& navaid) {
    char text[32];
    // NDB frequencies are multiplied by 1000 and printed without decimals: 0.345 shows as 345.
    // Other navaids print with one decimal, so 113.6 shows as 113.6.
    if (navaid.type == kNavNDB || navaid.type == kNavNDBDME) {
        std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(navaid.frequency) * 1000.0);
    } else {
        std::snprintf(text, sizeof(text), "%3.1f", static_cast<double>(navaid.frequency));
    }
    return text;
}

}  // namespace

PageSelWpt::PageSelWpt(PEXUnit* owner, std::vector<NavObject*> list, int32_t key, const NavObject* from)
    : Page(owner), returnPage(owner->currentPage), reference(from), candidates(std::move(list)), returnKey(key),
      entry(owner->scratchpadText) {
    // This is a ceiling division with at least one page: 0 candidates give 1 page and 7 give 2.
    pageCount = std::max<int32_t>(1, static_cast<int32_t>((candidates.size() + kCandidatesPerPage - 1) /
                                                          kCandidatesPerPage));
    if (reference) {
        // Stable, so candidates at the same distance keep their database order.
        auto distance = [this](const NavObject* object) {
            // The distance is recomputed at each comparison, from the reference to the candidate.
            return NavigationDatabaseImpl::DistanceNm(reference->latitude, reference->longitude, object->latitude,
                                                      object->longitude);
        };
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const NavObject* a, const NavObject* b) { return distance(a) < distance(b); });
    }
    // The scratchpad was saved in entry by the initializer list, so it can be cleared here and
    // restored when a candidate is chosen.
    unit->ClearScratchpad();
    Render(1);
}

void PageSelWpt::HandleKey(int32_t key) {
    const int left = LeftLineSelectRow(key);
    const int row = left >= 0 ? left : RightLineSelectRow(key);
    // A key that is not a line select, or a selection with no page to answer, does nothing.
    if (row < 0 || !returnPage) return;
    const size_t index = static_cast<size_t>(pageNumber - 1) * kCandidatesPerPage + static_cast<size_t>(row);
    // Rows past the last candidate on the final page are ignored.
    if (index >= candidates.size()) return;
    returnPage->selectedObject = candidates[index];
    unit->scratchpadText = entry;
    unit->SetPendingPage(returnPage);
    // Ahead of anything typed meanwhile: the answer belongs to the key that asked.
    unit->RequeueKey(returnKey);
}

void PageSelWpt::Render(int32_t page) {
    Clear();
    // The first candidate's ident, after the sort, heads the page. With no candidates the title is
    // just "SEL DESIRED ".
    SetTitle("SEL DESIRED " + (candidates.empty() ? std::string() : candidates.front()->ident));
    for (int row = 0; row < kCandidatesPerPage; ++row) {
        const size_t index = static_cast<size_t>(page - 1) * kCandidatesPerPage + static_cast<size_t>(row);
        // A page below 1 lists nothing.
        if (page < 1 || index >= candidates.size()) break;
        NavObject* candidate = candidates[index];
        char label[300];
        // snprintf cuts a name that would overflow the 300-byte label.
        std::snprintf(label, sizeof(label), " %-6s %s", NavObjectTypeName(candidate->type), candidate->name.c_str());
        SetLabel(LeftRecord(row), label);
        if (const Navaid* navaid = AsNavaid(candidate)) Append(LeftRecord(row), FrequencyText(*navaid));
        Append(RightRecord(row), FormatPosition(candidate->latitude, candidate->longitude));
    }
}

}  // namespace PEX
