// Common ground of the DEPARTURES and ARRIVALS pages: the airport shown, the selection record
// the page writes (the modified route's departure or arrival record, or one of its own), the
// two lists of lines built at every render, and the pending selections.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plugins/kov/pages/page.h"
#include "plugins/kov/route/procedure_runways.h"
#include "varnel/terminal_selection.h"

class Airport;
class Route;
class Runway;
struct Procedure;
struct Procedures;

namespace PEX {

/// Which selection record a DEPARTURES or ARRIVALS page works on.
enum class SelectionRecord {
    kDeparture,  ///< the modified route's departure record
    kArrival,    ///< the modified route's arrival record
    kOther,      ///< a record of the page's own that belongs to no route
};

class PageDepArrBase : public Page {
public:
    PageDepArrBase(PEXUnit* unit, Airport* airport, SelectionRecord record);
    void HandleKey(int32_t key) override;
    void Render(int32_t page) override;

    Airport* const airport;
    const SelectionRecord record;

protected:
    enum class LineKind { kNothing, kSid, kStar, kApproach, kRunway, kTransition, kApproachTransition };
    /// One line of a list: what it shows and what it stands for.
    struct ListLine {
        ListLine() = default;
        ListLine(std::string labelText, std::string shown, LineKind lineKind, void* standsFor)
            : label(std::move(labelText)), text(std::move(shown)), kind(lineKind), object(standsFor) {}
        std::string label;  ///< group label, on the first line of a group only
        std::string text;
        LineKind kind = LineKind::kNothing;
        void* object = nullptr;  ///< Procedure or Runway
        /// The text without what tells same-named procedures apart, for a row too full for it.
        std::string shortText;
    };

    /// The title after the airport identifier (" DEPARTURES", " ARRIVALS").
    virtual const char* TitleSuffix() const = 0;
    /// True for DEPARTURES: runway and transition lines stand for the departure fields.
    virtual bool IsDeparture() const = 0;
    /// Fills leftLines and rightLines from the airport's procedures and the pending selections.
    virtual void BuildLists() = 0;
    /// Takes the pending selections from a record of this airport.
    virtual void ReadRecord(const TerminalSelection& selection) = 0;
    /// Writes the pending selections into the record (the route's lock is held).
    virtual void WriteRecord(Route* route) = 0;

    /// Procedure lines of one name get their runway (".04R", ".31B") so the pilot can tell
    /// them apart.
    static void NameApart(std::vector<ListLine>* items);
    /// Appends a group: its label on the first line, "-NONE-" when it has no items.
    void AddGroup(std::vector<ListLine>* lines, const std::string& label, std::vector<ListLine> items);

    /// The airport's procedures once loaded, else null.
    Procedures* LoadedProcedures() const;
    /// The record on the modified route (or the page's own); null without routes.
    TerminalSelection* RecordOf(Route* route);

    // Pending selections.
    Runway* runway = nullptr;
    Procedure* procedure = nullptr;   ///< SID or STAR
    Procedure* transition = nullptr;  ///< of the SID or STAR
    Procedure* approach = nullptr;
    Procedure* approachTransition = nullptr;

    TerminalSelection ownRecord;
    std::vector<ListLine> leftLines;
    std::vector<ListLine> rightLines;

private:
    /// Selects (or, when selected already, deselects) what a line stands for.
    void Choose(const ListLine& line);
    /// Pending selections from the record, emptied when the record holds another airport.
    bool Refresh(Route* route);
    void RenderList(const std::vector<ListLine>& lines, bool leftColumn, const TerminalSelection* active);
    const char* Marker(const ListLine& line, const TerminalSelection* active) const;
    /// The record field a line kind selects (runway and transition by the page's direction).
    void* FieldOf(LineKind kind, const TerminalSelection& selection) const;
    void* PendingOf(LineKind kind) const;
};

}  // namespace PEX
