// DEPARTURES and ARRIVALS: list paging, markers, the selection keys and the record they write.
#include "plugins/kov/pages/page_dep_arr_base.h"

#include <strings.h>

#include <algorithm>
#include <mutex>
#include <type_traits>

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/route/route.h"
#include "varnel/airport.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

using Lock = std::unique_lock<std::recursive_mutex>;

// Five list rows per screen; row 5 holds the separator and the two prompts.
constexpr int kLinesPerPage = 5;
// Screen width used to judge whether a left-column line and its marker fit beside the right
// column's text.
constexpr size_t kScreenColumns = 24;
const char kSeparator[] = "------------------------";

// Without a route this gives an empty lock, so callers can hold one either way.
Lock LockOf(Route* route) { return route ? Lock(route->lock) : Lock(); }

}  // namespace

// The page's own record starts with the shown airport, so a kOther page passes Refresh's airport
// check.
PageDepArrBase::PageDepArrBase(PEXUnit* owner, Airport* shown, SelectionRecord which)
    : Page(owner), airport(shown), record(which) {
    ownRecord.airport = shown;
}

// This is read afresh on each call, so a list built after the asynchronous load finishes sees the
// procedures. It stays null while they are not loaded.
Procedures* PageDepArrBase::LoadedProcedures() const { return airport ? airport->procedures.load() : nullptr; }

// kOther gives the page's own record even without a route; the route records need a route.
TerminalSelection* PageDepArrBase::RecordOf(Route* route) {
    switch (record) {
        case SelectionRecord::kDeparture: return route ? &route->departure : nullptr;
        case SelectionRecord::kArrival: return route ? &route->arrival : nullptr;
        case SelectionRecord::kOther: return &ownRecord;
    }
    return nullptr;
}

// The pending fields are cleared first. When there is no record, or it now names another airport,
// the result is false and nothing shows as selected.
bool PageDepArrBase::Refresh(Route* route) {
    runway = nullptr;
    procedure = nullptr;
    transition = nullptr;
    approach = nullptr;
    approachTransition = nullptr;
    const TerminalSelection* selection = RecordOf(route);
    if (!airport || !selection || selection->airport != airport) return false;
    ReadRecord(*selection);
    return true;
}

// All new texts are worked out from the original names before any is written back, since renaming
// in place would change the counts for later lines. sameName includes the line itself, so above 1
// means the name is shared. A shared name gets "." and the RunwayLabel of its runway, and
// shortText keeps the bare name.
void PageDepArrBase::NameApart(std::vector<ListLine>* items) {
    std::vector<std::string> texts;
    for (const ListLine& item : *items) {
        size_t sameName = 0;
        for (const ListLine& other : *items) sameName += other.text == item.text ? 1 : 0;
        std::string label;
        if (sameName > 1 && item.object) label = RunwayLabel(static_cast<const Procedure*>(item.object)->runway);
        texts.push_back(label.empty() ? item.text : item.text + "." + label);
    }
    for (size_t i = 0; i < items->size(); ++i) {
        (*items)[i].shortText = (*items)[i].text;
        (*items)[i].text = texts[i];
    }
}

// An empty group gets one -NONE- line with no object, so the heading still shows and that line can
// never be marked or chosen. The label goes on the group's first line only.
void PageDepArrBase::AddGroup(std::vector<ListLine>* lines, const std::string& label, std::vector<ListLine> items) {
    if (items.empty()) {
        ListLine none;
        none.text = "-NONE-";
        items.push_back(none);
    }
    items.front().label = label;
    for (ListLine& item : items) lines->push_back(std::move(item));
}

// The record field that a line kind compares against; the runway and transition fields depend on
// whether this is a departure page.
void* PageDepArrBase::FieldOf(LineKind kind, const TerminalSelection& selection) const {
    const bool departure = IsDeparture();
    switch (kind) {
        case LineKind::kSid: return selection.sid;
        case LineKind::kStar: return selection.star;
        case LineKind::kApproach: return selection.approach;
        case LineKind::kRunway: return departure ? selection.departureRunway : selection.arrivalRunway;
        case LineKind::kTransition: return departure ? selection.sidTransition : selection.starTransition;
        case LineKind::kApproachTransition: return selection.approachTransition;
        case LineKind::kNothing: break;
    }
    return nullptr;
}

// The pending field for a line kind; SIDs and STARs share procedure.
void* PageDepArrBase::PendingOf(LineKind kind) const {
    switch (kind) {
        case LineKind::kSid:
        case LineKind::kStar: return procedure;
        case LineKind::kApproach: return approach;
        case LineKind::kRunway: return runway;
        case LineKind::kTransition: return transition;
        case LineKind::kApproachTransition: return approachTransition;
        case LineKind::kNothing: break;
    }
    return nullptr;
}

// A line that is both active and pending shows <ACT>. Lines without an object, -NONE- and the
// fixed rows, get no marker.
const char* PageDepArrBase::Marker(const ListLine& line, const TerminalSelection* active) const {
    if (!line.object) return nullptr;
    // Once executed, a selection is simply the active one.
    if (active && FieldOf(line.kind, *active) == line.object) return "<ACT>";
    if (PendingOf(line.kind) == line.object) return "<SEL>";
    return nullptr;
}

void PageDepArrBase::RenderList(const std::vector<ListLine>& lines, bool leftColumn, const TerminalSelection* active) {
    const size_t first = static_cast<size_t>(pageNumber - 1) * kLinesPerPage;
    for (int row = 0; row < kLinesPerPage && first + row < lines.size(); ++row) {
        const ListLine& line = lines[first + row];
        const int recordIndex = leftColumn ? LeftRecord(row) : RightRecord(row);
        if (!line.label.empty()) SetLabel(recordIndex, line.label);
        const char* marker = Marker(line, active);
        if (!marker) {
            Append(recordIndex, line.text);
        } else if (leftColumn) {
            // The right column is drawn first; a runway suffix gives way to the marker.
            const size_t room = kScreenColumns - 1 - this->lines[RightRecord(row)].text.size();
            // With right text of 9 characters, room is 14. A 16-character "name.suffix <SEL>" then
            // falls back to shortText with the marker.
            std::string text = line.text + " " + marker;
            if (text.size() > room && !line.shortText.empty()) text = line.shortText + " " + marker;
            Append(recordIndex, text);
        } else {
            // The right column puts the marker before the text.
            Append(recordIndex, std::string(marker) + " " + line.text);
        }
    }
}

// The modified route is locked before the active one, the order the core's interface requires.
void PageDepArrBase::Render(int32_t page) {
    Clear();
    ICore* core = unit->core;
    Route* modified = core ? core->ModifiedRoute() : nullptr;
    Route* active = core ? core->ActiveRoute() : nullptr;
    Lock first = LockOf(modified);
    Lock second = LockOf(active);

    // The pending selection is read from the modified route on every render, so choices made on
    // other pages show here.
    Refresh(modified);
    leftLines.clear();
    rightLines.clear();
    BuildLists();
    const size_t longest = std::max(leftLines.size(), rightLines.size());
    // The page count comes from the longer column, rounded up and at least 1. For example, 7 left
    // and 3 right lines give 2 pages, and the requested page is clamped to 1..pageCount.
    pageCount = std::max<int32_t>(1, static_cast<int32_t>((longest + kLinesPerPage - 1) / kLinesPerPage));
    pageNumber = std::min(std::max(page, 1), pageCount);

    SetTitle((airport ? airport->ident : std::string()) + TitleSuffix());
    const TerminalSelection* activeRecord = nullptr;
    // <ACT> markers come only from a route-owned record whose active airport is this page's
    // airport; a kOther page never shows them.
    if (active && record != SelectionRecord::kOther) {
        activeRecord = record == SelectionRecord::kDeparture ? &active->departure : &active->arrival;
        if (activeRecord->airport != airport) activeRecord = nullptr;
    }
    // The right column is drawn first because the left column's marker fitting reads the right
    // text length.
    RenderList(rightLines, false, activeRecord);
    RenderList(leftLines, true, activeRecord);

    SetLabel(CentreRecord(5), kSeparator);
    // <ERASE> is offered only while IsModified finds the routes different; otherwise the prompt is
    // <INDEX>.
    const bool isModified = modified && active && IsModified(*modified, *active);
    Append(LeftRecord(5), isModified ? "<ERASE" : "<INDEX");
    Append(RightRecord(5), "ROUTE>");
}

void PageDepArrBase::HandleKey(int32_t key) {
    const int left = LeftLineSelectRow(key);
    const int right = RightLineSelectRow(key);
    if (left < 0 && right < 0) return;
    ICore* core = unit->core;
    Route* modified = core ? core->ModifiedRoute() : nullptr;
    Route* active = core ? core->ActiveRoute() : nullptr;
    // Only the modified route is locked here, and built is reset on every line select key.
    Lock guard = LockOf(modified);
    if (modified) modified->built = 0;

    // Left row 5 follows the prompt Render drew: erase the modification, or go back to DEP/ARR
    // INDEX.
    if (left == 5) {
        if (modified && active && IsModified(*modified, *active)) {
            Erase(modified, active);
        } else {
            OpenPage(unit, kPageDepArr);
        }
        return;
    }
    if (right == 5) {
        OpenPage(unit, kPageRoute);
        return;
    }
    // Another page may have given the record another airport since this page was opened.
    if (!Refresh(modified)) return;
    const std::vector<ListLine>& lines = left >= 0 ? leftLines : rightLines;
    // The index is into the column's whole list: on page 2, right row 1 gives 6. Rows past the end
    // of the list are ignored.
    const size_t index = static_cast<size_t>(pageNumber - 1) * kLinesPerPage + (left >= 0 ? left : right);
    if (index >= lines.size()) return;
    // The line's own object: several procedures may share a name.
    Choose(lines[index]);
    // The choice is written to the record at once and the page is redrawn so the markers follow
    // it.
    WriteRecord(modified);
    Render(pageNumber);
}

// Choosing the line that is already chosen clears it. A new SID, STAR or approach clears its
// transition, because transitions belong to one procedure.
void PageDepArrBase::Choose(const ListLine& line) {
    // The lambda casts the line's untyped object to the field's own pointer type.
    auto toggle = [&line](auto*& field) {
        using Target = std::remove_reference_t<decltype(field)>;
        field = field == line.object ? nullptr : static_cast<Target>(line.object);
    };
    switch (line.kind) {
        case LineKind::kSid:
        case LineKind::kStar:
            toggle(procedure);
            transition = nullptr;
            break;
        case LineKind::kRunway:
            toggle(runway);
            break;
        case LineKind::kTransition:
            toggle(transition);
            break;
        case LineKind::kApproach:
            toggle(approach);
            approachTransition = nullptr;
            // The runway is matched by a case-insensitive ident. If none matches, the runway stays
            // as it was, and clearing the approach keeps the runway too.
            if (approach && airport) {
                // An approach lands on its own runway.
                for (Runway* candidate : airport->runways) {
                    if (strcasecmp(candidate->ident.c_str(), approach->runway.c_str()) == 0) {
                        runway = candidate;
                        break;
                    }
                }
            }
            break;
        case LineKind::kApproachTransition:
            toggle(approachTransition);
            break;
        case LineKind::kNothing:
            break;
    }
}

}  // namespace PEX
