// The four display units as the host drives them: the start-up layout, display select pushes one
// per step, and what a draw does to the screens (bounds, pixel rectangles, frame, separator,
// empty slot), read back from a real OpenGL context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "plugins/orda/eicas/eicas_screen.h"
#include "plugins/orda/framework/multi_function_displays.h"
#include "tests/draw/test_font.h"
#include "tests/orda/fake_bus.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/log_capture.h"
#include "varnel/data_display_select.h"
#include "varnel/display_info.h"

namespace {

using Unit = MultiFunctionDisplays::Unit;

// Screens by the names the layout tables use.
std::string NameOf(const MultiFunctionDisplays& d, const std::shared_ptr<MultiFunctionDisplayScreen>& s) {
    if (!s) return "-";
    const std::map<const MultiFunctionDisplayScreen*, std::string> names = {
        {d.PfdFirstOfficer().get(), "PFD-FO"}, {d.PfdCaptain().get(), "PFD-C"}, {d.AuxOne().get(), "AUX1"},
        {d.AuxTwo().get(), "AUX2"},            {d.NdFirstOfficer().get(), "ND-FO"}, {d.NdCaptain().get(), "ND-C"},
        {d.Eicas().get(), "EICAS"},            {d.Sys().get(), "SYS"}};
    return names.at(s.get());
}

// "A B split" of a unit.
std::string Describe(MultiFunctionDisplays& d, Unit unit) {
    const MultiFunctionDisplay::Slots slots = d.GetUnit(unit).GetSlots();
    return NameOf(d, slots.a) + " " + NameOf(d, slots.b) + " " + std::to_string(slots.splitMode);
}

struct SelectCase {
    const char* name;
    std::vector<int32_t> buttons;
    const char* cidu;
    const char* foidu;
};

const SelectCase kSelectCases[] = {
    {"start-up", {}, "ND-C EICAS 2", "ND-FO ND-FO 3"},
    {"button 5 moves the engine display to the first officer", {5}, "ND-C ND-C 3", "EICAS ND-FO 2"},
    {"button 5 twice restores the start-up layout", {5, 5}, "ND-C EICAS 2", "ND-FO ND-FO 3"},
    {"button 2 puts SYS left of the first officer's map", {2}, "ND-C EICAS 2", "SYS ND-FO 2"},
    {"button 2 twice returns the map full width", {2, 2}, "ND-C EICAS 2", "ND-FO ND-FO 3"},
    {"button 2 after button 5 targets the captain's slot B", {5, 2}, "ND-C SYS 2", "EICAS ND-FO 2"},
    {"and again returns the captain's map full width", {5, 2, 2}, "ND-C ND-C 3", "EICAS ND-FO 2"},
    {"button 5 after button 2 covers SYS with the engine display", {2, 5}, "ND-C ND-C 3", "EICAS ND-FO 2"},
    {"buttons 1, 3 and 4 leave the layout", {1, 3, 4}, "ND-C EICAS 2", "ND-FO ND-FO 3"},
};

}  // namespace

TEST(DisplayUnits, StartUpLayoutOfEveryUnit) {
    OrdaTest::FakeBus bus;
    MultiFunctionDisplays displays(&bus);
    EXPECT_EQ(Describe(displays, MultiFunctionDisplays::kCODU), "AUX2 PFD-C 0");
    EXPECT_EQ(Describe(displays, MultiFunctionDisplays::kCIDU), "ND-C EICAS 2");
    EXPECT_EQ(Describe(displays, MultiFunctionDisplays::kFOIDU), "ND-FO ND-FO 3");
    EXPECT_EQ(Describe(displays, MultiFunctionDisplays::kFOODU), "PFD-FO AUX1 1");
}

TEST(DisplayUnits, DisplaySelectPushesOnePerStep) {
    for (const SelectCase& c : kSelectCases) {
        SCOPED_TRACE(c.name);
        OrdaTest::FakeBus bus;
        MultiFunctionDisplays displays(&bus);
        for (int32_t button : c.buttons) {
            displays.Select(button);
            displays.Simulate(0.01f);
        }
        EXPECT_EQ(Describe(displays, MultiFunctionDisplays::kCIDU), c.cidu);
        EXPECT_EQ(Describe(displays, MultiFunctionDisplays::kFOIDU), c.foidu);
        // The outboard units never change.
        EXPECT_EQ(Describe(displays, MultiFunctionDisplays::kCODU), "AUX2 PFD-C 0");
        EXPECT_EQ(Describe(displays, MultiFunctionDisplays::kFOODU), "PFD-FO AUX1 1");
    }
}

// Button 1 reaches the engine display wherever it sits: each push toggles its secondary data.
TEST(DisplayUnits, ButtonOneTogglesTheEngineDisplaysSecondaryData) {
    OrdaTest::FakeBus bus;
    MultiFunctionDisplays displays(&bus);
    const auto* eicas = static_cast<const EicasScreen*>(displays.Eicas().get());
    ASSERT_TRUE(eicas->SecondaryDataShown());
    for (const auto& [buttons, shown] : std::vector<std::pair<std::vector<int32_t>, bool>>{
             {{1}, false}, {{5}, false}, {{1}, true}, {{2, 1}, false}}) {
        for (int32_t button : buttons) {
            displays.Select(button);
            displays.Simulate(0.01f);
        }
        EXPECT_EQ(eicas->SecondaryDataShown(), shown);
    }
}

// Pushes from a panel's thread while the simulation thread steps and reads the slots: each copy
// must be a whole layout, and every screen stays alive while it is used.
TEST(DisplayUnits, PushesRaceNeitherStepsNorSlotCopies) {
    OrdaTest::FakeBus bus;
    MultiFunctionDisplays displays(&bus);
    std::atomic<bool> done{false};
    std::thread panel([&] {
        for (int i = 0; i < 2000; ++i) displays.Select(i % 3 == 0 ? 2 : 5);
        done = true;
    });
    int copies = 0;
    while (!done || copies < 10) {
        displays.Simulate(0.01f);
        const auto slots = displays.GetUnit(MultiFunctionDisplays::kFOIDU).GetSlots();
        ASSERT_TRUE(slots.a && slots.b);
        ASSERT_GE(slots.splitMode, 0);
        ASSERT_LE(slots.splitMode, 3);
        ++copies;
    }
    panel.join();
}

namespace {

// A window of 1024 x 768 with the units drawn into it as the host's OnDraw would.
class DrawnUnits : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override {
        ASSERT_TRUE(gl.Ok());
        bus.font = DrawTest::MakeTestFont();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void Draw(int32_t type, int32_t x, int32_t y, int32_t width, int32_t height) {
        DisplayInfo info{type, x, y, width, height};
        displays->Draw(info);
        glFinish();
        pixels = gl.ReadBackBufferRgb();
    }

    // 0xRRGGBB at window pixel (x, y), origin bottom left.
    uint32_t Pixel(int x, int y) const {
        const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3;
        return (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
    }

    void DrawFrameSetting(bool present, double value) {
        bus.settings = std::make_shared<Config::Class>();
        bus.settings->name = "Settings";
        auto windows = std::make_shared<Config::Class>();
        windows->name = "Windows";
        if (present) {
            auto number = std::make_shared<Config::ValueNumber>();
            number->name = "drawFrame";
            number->value = value;
            windows->AddValue(number);
        }
        bus.settings->AddClass(windows);
    }

    TestSupport::GlTestContext gl{kWidth, kHeight};
    OrdaTest::FakeBus bus;
    std::unique_ptr<MultiFunctionDisplays> displays = std::make_unique<MultiFunctionDisplays>(&bus);
    std::vector<unsigned char> pixels;
};

}  // namespace

TEST_F(DrawnUnits, FirstOfficerInboardShowsItsMapFullWidthWithoutSeparator) {
    Draw(kDisplayFOIDU, 0, 0, 800, 600);
    const auto& nd = displays->NdFirstOfficer();
    EXPECT_FLOAT_EQ(nd->Right(), 800.0f / 600.0f);
    EXPECT_EQ(nd->PixelWidth(), 800);
    EXPECT_EQ(nd->PixelHeight(), 600);
    for (int y : {10, 300, 590}) EXPECT_NE(Pixel(400, y), 0x808080u) << y;
}

TEST_F(DrawnUnits, CaptainOutboardOfWidthMinusOneIsCompletedToFourByThree) {
    Draw(kDisplayCODU, 0, 0, -1, 600);
    EXPECT_EQ(displays->AuxTwo()->PixelWidth(), 266);
    EXPECT_FLOAT_EQ(displays->AuxTwo()->Right(), 266.0f / 600.0f);
    EXPECT_EQ(displays->PfdCaptain()->PixelX(), 266);
    EXPECT_EQ(displays->PfdCaptain()->PixelWidth(), 534);
    // The separator: 8 pixels of mid grey centred on the split.
    for (int x = 262; x < 270; ++x) EXPECT_EQ(Pixel(x, 300), 0x808080u) << x;
    EXPECT_NE(Pixel(261, 300), 0x808080u);
    EXPECT_NE(Pixel(270, 300), 0x808080u);
    EXPECT_EQ(Pixel(900, 300), 0u);  // nothing beyond 800 pixels
}

TEST_F(DrawnUnits, NoSizeLogsTheAspectAndDrawsNothing) {
    TestSupport::LogCapture log;
    Draw(kDisplayCIDU, 0, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Incorrect aspect ratio (0x0)."));
    EXPECT_EQ(displays->NdCaptain()->PixelWidth(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawnUnits, OtherDisplayTypesDrawNothing) {
    for (int32_t type : {0, 5, 13, 99}) Draw(type, 0, 0, 800, 600);
    for (int y : {100, 300, 500})
        for (int x : {100, 400, 700}) EXPECT_EQ(Pixel(x, y), 0u);
}

TEST_F(DrawnUnits, SplitChangesResizeTheScreensAtTheNextDraw) {
    Draw(kDisplayFOIDU, 0, 0, 800, 600);
    displays->Select(2);
    Draw(kDisplayFOIDU, 0, 0, 800, 600);
    EXPECT_EQ(displays->Sys()->PixelWidth(), 400);
    EXPECT_EQ(displays->NdFirstOfficer()->PixelX(), 400);
    EXPECT_FLOAT_EQ(displays->NdFirstOfficer()->Right(), 400.0f / 600.0f);
    EXPECT_EQ(Pixel(400, 300), 0x808080u);
}

TEST_F(DrawnUnits, FrameOnlyWithDrawFrameOne) {
    struct FrameCase {
        const char* name;
        bool present;
        double value;
        bool frame;
    };
    const FrameCase cases[] = {
        {"drawFrame 1", true, 1.0, true},
        {"drawFrame 2", true, 2.0, false},
        {"drawFrame 0", true, 0.0, false},
        {"no drawFrame", false, 0.0, false},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFrameSetting(c.present, c.value);
        glClear(GL_COLOR_BUFFER_BIT);
        Draw(kDisplayFOIDU, 0, 0, 800, 600);
        // Left and bottom edges of the screen, away from any text.
        EXPECT_EQ(Pixel(0, 300) == 0xFFFFFFu, c.frame);
        EXPECT_EQ(Pixel(200, 0) == 0xFFFFFFu, c.frame);
    }
    // No settings class at all: no frame either.
    bus.settings.reset();
    glClear(GL_COLOR_BUFFER_BIT);
    Draw(kDisplayFOIDU, 0, 0, 800, 600);
    EXPECT_NE(Pixel(0, 300), 0xFFFFFFu);
}

TEST_F(DrawnUnits, EmptySlotAsksForASelection) {
    MultiFunctionDisplay unit(&bus);
    unit.SetSlots({displays->AuxOne(), nullptr, Orda::kSplitHalves});
    DisplayInfo info{kDisplayCODU, 0, 0, 800, 600};
    unit.Draw(info);
    glFinish();
    pixels = gl.ReadBackBufferRgb();
    // "SELECT MFD" centred at one third of the height across, half way down, in white.
    int white = 0;
    for (int y = 280; y < 320; ++y)
        for (int x = 400; x < 800; ++x) white += Pixel(x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 50);
    int whiteFarRight = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 700; x < 800; ++x) whiteFarRight += Pixel(x, y) == 0xFFFFFFu;
    EXPECT_EQ(whiteFarRight, 0);
}

TEST_F(DrawnUnits, ScreensDrawInsideTheirOwnRegion) {
    // The first officer's map region starts at 400: the SYS page left of it may not draw there,
    // and nothing of either may leave the unit.
    displays->Select(2);
    Draw(kDisplayFOIDU, 100, 50, 800, 600);
    for (int y = 0; y < kHeight; y += 7) {
        EXPECT_EQ(Pixel(99, y), 0u) << y;
        EXPECT_EQ(Pixel(900, y), 0u) << y;
    }
    EXPECT_EQ(Pixel(500, 49), 0u);
    EXPECT_EQ(Pixel(500, 650), 0u);
}
