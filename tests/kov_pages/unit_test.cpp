// The unit's step: start-up, page switching, paging, the EXEC lamp and the map centre.
#include "tests/kov_pages/pex_fixture.h"

#include "plugins/kov/pages/page.h"
#include "varnel/pex_key.h"

namespace pex_test {
namespace {

/// A page of three sub-pages that names the sub-page in its title and records its keys.
class ThreePages : public PEX::Page {
public:
    // The unit reads pageCount for PREV and NEXT PAGE, so three sub-pages are set up before the
    // first step shows the page.
    explicit ThreePages(PEXUnit* owner) : Page(owner) { pageCount = 3; }
    void HandleKey(int32_t key) override { keys.push_back(key); }
    // The sub-page number starts at 1, as the first render shows PAGE 1.
    void Render(int32_t page) override {
        Clear();
        SetTitle("PAGE " + std::to_string(page));
        ++renders;
    }
    std::vector<int32_t> keys;
    int renders = 0;
};

class PexStepTest : public PexUnitTest {
protected:
    // The first step brings up the start page; the second turns the pending page into the current
    // one. Without that second step the page would not be current yet.
    std::shared_ptr<ThreePages> Install() {
        unit.Step();
        auto page = std::make_shared<ThreePages>(&unit);
        unit.SetPendingPage(page);
        unit.Step();
        return page;
    }
};

TEST_F(PexStepTest, StartingUpShowsInitialisingAndKeepsKeys) {
    core.initialised = false;
    Press(unit, {"AB"});
    DataPEX screen;
    // While the core is not initialised, CopyScreen returns false but still fills the screen with
    // the start-up text and page 1 of 1. The two typed letters stay queued as two keys.
    EXPECT_FALSE(unit.CopyScreen(&screen));
    EXPECT_EQ(ScreenLines(screen)[2], "Initializing...");
    EXPECT_EQ(screen.pageNumber, 1);
    EXPECT_EQ(screen.pageCount, 1);
    EXPECT_EQ(unit.keyQueue.size(), 2u);

    core.initialised = true;
    // After initialisation one step shows IDENT and handles the queued letters into its
    // scratchpad.
    unit.Step();
    ASSERT_TRUE(unit.CopyScreen(&screen));
    EXPECT_EQ(screen.titleLine.text, "IDENT");
    EXPECT_EQ(screen.scratchpad, "AB");
}

TEST_F(PexStepTest, NoCoreAndNoPageCopiesNothing) {
    PEXUnit bare(1, nullptr);
    DataPEX screen;
    // CopyScreen fails without a core, before the first step and with a null output.
    EXPECT_FALSE(bare.CopyScreen(&screen));
    EXPECT_FALSE(unit.CopyScreen(&screen));  // initialised, but no step yet
    EXPECT_FALSE(unit.CopyScreen(nullptr));
}

TEST_F(PexStepTest, SecondKeyAfterPageKeyGoesToTheNewPage) {
    unit.Step();
    // On IDENT, 1L does nothing; on INDEX it opens IDENT again. Both keys arrive in one step.
    Queue(unit, {"INIT REF", "1L"});
    // The page key only sets INDEX as pending and ends this step's key handling, so IDENT still
    // shows and 1L waits in the queue.
    unit.Step();
    EXPECT_EQ(Copy().titleLine.text, "IDENT");
    EXPECT_EQ(unit.keyQueue.size(), 1u);
    unit.Step();  // INDEX becomes current and takes 1L
    EXPECT_EQ(Copy().titleLine.text, "INIT/REF INDEX");
    unit.Step();
    EXPECT_EQ(Copy().titleLine.text, "IDENT");
}

TEST_F(PexStepTest, PageSeesEveryKeyFirst) {
    auto page = Install();
    Press(unit, {"A", "1R", "CLR", "EXEC", "6L"});
    // Letters arrive as their character codes, and 6L is LineSelectLeft1 + 5, so the left line
    // select codes run on consecutively. CLR and EXEC reach the page too.
    const std::vector<int32_t> expected = {'A', kPEXKeyLineSelectRight1, kPEXKeyClear,
                                           kPEXKeyExec, kPEXKeyLineSelectLeft1 + 5};
    EXPECT_EQ(page->keys, expected);
}

TEST_F(PexStepTest, PrevAndNextPageStayWithinTheCount) {
    auto page = Install();
    // PREV PAGE on page 1 stays on 1, and three NEXT PAGE presses from 1 stop at 3, the count.
    Press(unit, {"PREV PAGE"});
    EXPECT_EQ(Copy().titleLine.text, "PAGE 1");
    EXPECT_EQ(Copy().pageNumber, 1);
    Press(unit, {"NEXT PAGE", "NEXT PAGE", "NEXT PAGE"});
    EXPECT_EQ(Copy().titleLine.text, "PAGE 3");
    EXPECT_EQ(Copy().pageNumber, 3);
    EXPECT_EQ(Copy().pageCount, 3);
    Press(unit, {"PREV PAGE"});
    EXPECT_EQ(Copy().titleLine.text, "PAGE 2");
}

TEST_F(PexStepTest, PagesRenderWhenTheyBecomeCurrentAndEveryStep) {
    unit.Step();
    auto page = std::make_shared<ThreePages>(&unit);
    unit.SetPendingPage(page);
    unit.Step();
    // One render in the step that made the page current, then one more in each following step.
    EXPECT_EQ(page->renders, 1);
    EXPECT_EQ(Copy().titleLine.text, "PAGE 1");
    unit.Step();
    EXPECT_EQ(page->renders, 2);
}

TEST_F(PexStepTest, ExecLampFollowsTheRoutesAndExecExecutes) {
    Install();
    EXPECT_EQ(Copy().execLight, 0);
    Press(unit, {"EXEC"});
    // EXEC reaches the core only while the lamp is lit.
    EXPECT_EQ(core.executeCount, 0);  // nothing to execute while the lamp is dark

    core.awaitsExec = true;
    unit.Step();
    // The lamp copies core.awaitsExec at each step.
    EXPECT_EQ(Copy().execLight, 1);
    Press(unit, {"EXEC"});
    EXPECT_EQ(core.executeCount, 1);
    // The lamp goes out in the same step that executes, before the next step reads the core again.
    EXPECT_EQ(Copy().execLight, 0);
    unit.Step();
    EXPECT_EQ(Copy().execLight, 0);

    // A modification erased elsewhere puts the lamp out at the next step.
    core.awaitsExec = true;
    unit.Step();
    core.awaitsExec = false;
    unit.Step();
    EXPECT_EQ(Copy().execLight, 0);
}

TEST_F(PexStepTest, MapCentreFollowsTheRouteOnlyInPlanMode) {
    core.hasMapFix = true;
    core.mapFixLatitude = 50.03;
    core.mapFixLongitude = 8.57;
    unit.mapCentreStep = 2;

    // Panel mode 3 counts as plan mode here. In mode 2 the core is not asked at all, so
    // lastMapStep keeps -1 and the centre stays 0.
    core.panelMode = 2;  // map mode
    unit.Step();
    EXPECT_EQ(unit.mapCentreLatitude, 0.0);
    EXPECT_EQ(core.lastMapStep, -1);

    core.panelMode = 3;
    unit.Step();
    // In plan mode the unit passes mapCentreStep to the core and copies the fix position into the
    // centre.
    EXPECT_EQ(core.lastMapStep, 2);
    EXPECT_EQ(unit.mapCentreLatitude, 50.03);
    EXPECT_EQ(unit.mapCentreLongitude, 8.57);

    core.hasMapFix = false;  // no leg there: the centre stays
    unit.mapCentreStep = 9;
    // The core is still asked with step 9, but without a fix the unit keeps the previous centre of
    // 50.03/8.57.
    unit.Step();
    EXPECT_EQ(core.lastMapStep, 9);
    EXPECT_EQ(unit.mapCentreLatitude, 50.03);
}

TEST_F(PexStepTest, KeyQueueIsBounded) {
    TestSupport::LogCapture log;
    int accepted = 0;
    // Of 5000 keys, 4096 are accepted. Each refused key is logged with its code, and 'A' is 65.
    for (int i = 0; i < 5000; ++i) accepted += unit.QueueKey('A') ? 1 : 0;
    EXPECT_EQ(accepted, 4096);
    EXPECT_TRUE(HasLog(log, "warning: Key queue full, key 65 dropped"));
}

TEST_F(PexStepTest, UnknownKeyCodesAreIgnored) {
    unit.Step();
    Press(unit, {"AB"});
    // None of these codes changes the scratchpad or the page.
    for (int32_t code : {0, -7, 35, 47, 58, 64, 91, 1000}) unit.QueueKey(code);
    unit.Step();
    EXPECT_EQ(Scratchpad(), "AB");
    EXPECT_EQ(Copy().titleLine.text, "IDENT");
}

}  // namespace
}  // namespace pex_test
