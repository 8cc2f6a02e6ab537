// ResolveFix and the SEL DESIRED page on a small database: one candidate answers at once, several
// go to the pilot, sorted from the reference, and the choice reaches the page that asked even
// when that page, like every page, copies its value into an empty scratchpad.
#include <string>
#include <vector>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page.h"
#include "plugins/kov/pages/resolve_fix.h"
#include "tests/kov_pages/pex_fixture.h"
#include "varnel/navaid.h"
#include "varnel/pex_key.h"
#include "varnel/waypoint.h"

namespace pex_test {
namespace {

/// A page as the line select convention has it: 1L with an empty scratchpad copies the fix it
/// holds; with an entry it resolves the entry, from reference when one is set.
class AskingPage : public PEX::Page {
public:
    AskingPage(PEXUnit* owner, NavigationDatabaseImpl* db, PEX::FixKind fixKind)
        : Page(owner), database(db), kind(fixKind) {}
    void HandleKey(int32_t key) override {
        if (key != kPEXKeyLineSelectLeft1) return;
        if (unit->scratchpadText.empty()) {
            if (fix) unit->scratchpadText = fix->ident;
            return;
        }
        NavObject* found = nullptr;
        if (!PEX::ResolveFix(*this, &found, database, key, reference, unit->scratchpadText, kind)) return;
        if (!found) {
            unit->ShowMessage(PEX::kMessageNotInDataBase);
            return;
        }
        fix = found;
        unit->ClearScratchpad();
    }
    void Render(int32_t) override {
        Clear();
        SetTitle("ASKING");
        Append(PEX::LeftRecord(0), fix ? fix->name : "-----");
    }

    NavigationDatabaseImpl* database;
    PEX::FixKind kind;
    const NavObject* reference = nullptr;
    NavObject* fix = nullptr;
};

class SelDesiredTest : public PexUnitTest {
protected:
    ~SelDesiredTest() override { db.Unload(); }

    template <typename Object>
    Object* Add(const std::string& ident, const std::string& name, double lat, double lon) {
        auto* object = new Object();
        object->ident = ident;
        object->name = name;
        object->latitude = lat;
        object->longitude = lon;
        object->index = static_cast<uint32_t>(db.GetObjects().size());
        db.AddObject(object);
        return object;
    }

    /// Opens the asking page and types the entry on its 1L, one key per step.
    AskingPage& Ask(const std::string& entry, const NavObject* reference = nullptr,
                    PEX::FixKind kind = PEX::FixKind::kAny) {
        unit.Step();
        page = std::make_shared<AskingPage>(&unit, &db, kind);
        page->reference = reference;
        unit.SetPendingPage(page);
        unit.Step();
        Press(unit, {entry, "1L"});
        unit.Step();  // the page that answers shows from the next step
        return *page;
    }

    NavigationDatabaseImpl db{"", "", nullptr};
    std::shared_ptr<AskingPage> page;
};

TEST_F(SelDesiredTest, OneOrNoCandidateAnswersAtOnce) {
    Add<Waypoint>("ALONE", "ONLY ONE", 40.0, -73.0);
    Ask("ALONE");
    EXPECT_EQ(ScreenOf(unit)[0], "         ASKING");
    EXPECT_EQ(ScreenOf(unit)[2], "ONLY ONE");
    Press(unit, {"NOONE", "1L"});
    unit.Step();
    EXPECT_EQ(ScreenOf(unit).back(), "NOT IN DATA BASE");
    EXPECT_EQ(ScreenOf(unit)[2], "ONLY ONE");
}

// Seven waypoints of one name, the first stored farthest from the reference: two pages, and 1L of
// page 2 hands the seventh nearest back. The asking page meets its key again with the entry it
// typed, so it resolves instead of copying its old value into the scratchpad.
TEST_F(SelDesiredTest, TheChosenCandidateReachesTheAskingPage) {
    Waypoint* reference = Add<Waypoint>("REF", "REFERENCE", 40.0, -73.0);
    const char* const names[] = {"SEVENTH", "FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH"};
    const double northNm[] = {70, 10, 20, 30, 40, 50, 60};
    for (int i = 0; i < 7; ++i) Add<Waypoint>("SAME", names[i], 40.0 + northNm[i] / 60.0, -73.0);
    AskingPage& asking = Ask("SAME", reference);

    const std::vector<std::string> firstPage = {
        "    SEL DESIRED SAME",
        " WPT    FIRST", "      N40\xB0" "10.0 W073\xB0" "00.0",
        " WPT    SECOND", "      N40\xB0" "20.0 W073\xB0" "00.0",
        " WPT    THIRD", "      N40\xB0" "30.0 W073\xB0" "00.0",
        " WPT    FOURTH", "      N40\xB0" "40.0 W073\xB0" "00.0",
        " WPT    FIFTH", "      N40\xB0" "50.0 W073\xB0" "00.0",
        " WPT    SIXTH", "      N41\xB0" "00.0 W073\xB0" "00.0",
        "",
    };
    EXPECT_EQ(ScreenOf(unit), firstPage);
    EXPECT_EQ(Copy().pageCount, 2);
    Press(unit, {"NEXT PAGE"});
    unit.Step();
    EXPECT_EQ(ScreenOf(unit)[1], " WPT    SEVENTH");
    EXPECT_EQ(ScreenOf(unit)[3], "");
    Press(unit, {"2L"});  // no candidate on that row
    EXPECT_EQ(ScreenOf(unit)[0], "    SEL DESIRED SAME");

    // The answer goes back through the key queue: one step to return, one to show the page.
    Press(unit, {"1L"});
    unit.Step();
    unit.Step();
    EXPECT_EQ(ScreenOf(unit)[2], "SEVENTH");
    EXPECT_EQ(asking.fix->name, "SEVENTH");
    EXPECT_EQ(ScreenOf(unit).back(), "") << "the entry was taken";
    EXPECT_EQ(asking.selectedObject, nullptr);
}

// Without a reference the candidates keep the database's order; by kind, only those of the kind
// count, so a name shared by one waypoint and one navaid is no question for either.
TEST_F(SelDesiredTest, KindAndOrderWithoutReference) {
    Add<Navaid>("DUO", "NAVAID ONE", 41.0, -73.0)->frequency = 0.396f;
    Add<Waypoint>("DUO", "WAYPOINT", 40.0, -73.0);
    Navaid* vor = Add<Navaid>("DUO", "NAVAID TWO", 40.5, -73.0);
    vor->frequency = 116.6f;
    vor->type = kNavVOR;

    Ask("DUO", nullptr, PEX::FixKind::kWaypoint);
    EXPECT_EQ(ScreenOf(unit)[2], "WAYPOINT");
    page->kind = PEX::FixKind::kNavaid;
    Press(unit, {"DUO", "1L"});
    unit.Step();
    const std::vector<std::string> screen = ScreenOf(unit);
    EXPECT_EQ(screen[1], " None   NAVAID ONE");
    EXPECT_EQ(screen[3], " VOR    NAVAID TWO");
    EXPECT_EQ(screen[4], "116.6 N40\xB0" "30.0 W073\xB0" "00.0");
    Press(unit, {"2R"});
    unit.Step();
    EXPECT_EQ(page->fix, vor);
}

// A page key instead of a choice leaves the asking page without an answer; an answer that comes
// back with a key the page does not resolve is dropped with that key and never answers a later
// entry.
TEST_F(SelDesiredTest, AnAnswerOnlyEverAnswersItsKey) {
    Waypoint* west = Add<Waypoint>("TWIN", "WEST", 40.0, -74.0);
    Add<Waypoint>("TWIN", "EAST", 40.0, -72.0);
    Add<Waypoint>("SOLO", "SOLO", 41.0, -73.0);
    Ask("TWIN");
    Press(unit, {"RTE"});
    EXPECT_EQ(page->selectedObject, nullptr);
    EXPECT_EQ(page->fix, nullptr);

    Ask("SOLO");
    page->selectedObject = west;
    Press(unit, {"2L"});
    EXPECT_EQ(page->selectedObject, nullptr);
    Press(unit, {"SOLO", "1L"});
    EXPECT_EQ(page->fix->name, "SOLO");
}

}  // namespace
}  // namespace pex_test
