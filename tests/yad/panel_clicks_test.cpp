// YAD in the running host: a window with both display control panels and the display select
// panel on a private X server, clicked through XTest at the pixel each control's unit position
// gives (x = display x + unit x * h, y = window height - display y - h + unit y * h). Every
// control's effect on block 39 or 40, or its write 19 or 33, is checked; then a moved and
// resized panel is clicked at its new place. With YAD_SCREENSHOTS set to a folder the window
// is saved there as PNGs (plain and with the widget outlines).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "host/config/config_data.h"
#include "host/resources/png_writer.h"
#include "host/system/system.h"
#include "host/window/window.h"
#include "plugins/yad/panel_layout.h"
#include "shared/file/file.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"
#include "tests/yad/recorded_writes.h"
#include "tests/yad/yad_record.h"
#include "varnel/data_ids.h"
#include "varnel/data_yad.h"

namespace {

// The panels window's size. Click heights are measured from its top, so kWindowHeight enters every
// y conversion.
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 600;

// Window rectangles of the displays, origin bottom left, at the shipped Config.txt's sizes.
struct Rect {
    // x and y are the display's bottom-left corner in window pixels with y upward. Control
    // positions scale by height alone, so a display's width never enters a click's position.
    int x, y, width, height;
};
constexpr Rect kCaptain{20, 380, 298, 180};
constexpr Rect kFirstOfficer{400, 380, 298, 180};
constexpr Rect kSelect{740, 40, 252, 320};

// Builds the settings text for one window holding both display control panels and the display
// select panel at the rectangles above. outline switches YADwidgetOutline; snprintf truncates
// anything past 1024 bytes.
std::string ConfigText(bool outline) {
    char text[1024];
    snprintf(text, sizeof(text), R"(class Settings
{
  vSync = 0;
  limitFPS = 200;
  YADwidgetOutline = %d;
  class Windows
  {
    class Panels { x = 0; y = 0; width = %d; height = %d; class Displays {
        class Captain { type = "CYAD"; x = %d; y = %d; width = %d; height = %d; }
        class FirstOfficer { type = "FOYAD"; x = %d; y = %d; width = %d; height = %d; }
        class Select { type = "DSP"; x = %d; y = %d; width = %d; height = %d; } } }
  }
}
)",
             outline ? 1 : 0, kWindowWidth, kWindowHeight, kCaptain.x, kCaptain.y, kCaptain.width, kCaptain.height,
             kFirstOfficer.x, kFirstOfficer.y, kFirstOfficer.width, kFirstOfficer.height, kSelect.x, kSelect.y,
             kSelect.width, kSelect.height);
    return text;
}

// Polls condition up to 1000 times, 10 ms apart, about 10 s in all, then tries once more so a
// condition met during the last sleep still passes.
bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class PanelClicks : public ::testing::Test {
protected:
    void Start(bool outline) { Start(ConfigText(outline)); }
    // The order matters. DISPLAY must name the Xvfb server before the System opens its window, and
    // the working folder must be the build tree before the panel pictures load. The registry and
    // the user Config.txt are cleared so only configText applies. The recorder plugin supplies the
    // recorded-writes block. Start returns only after the window exists, both panel blocks exist
    // and three more frames are drawn.
    void Start(const std::string& configText) {
        ASSERT_TRUE(server.Running());
        setenv("DISPLAY", server.Name().c_str(), 1);
        // The panel pictures are found as the program finds them, from the build tree's data/.
        ASSERT_NE(getcwd(previousFolder, sizeof(previousFolder)), nullptr);
        ASSERT_EQ(chdir(VARNEL_BUILD_DIR), 0);
        Config::ClearRegistry();
        // The last test's settings were saved to the user folder at its shut-down.
        unlink((GetUserFolder() + "/Config.txt").c_str());
        TestSupport::MakeFolders(work / "Plugins");
        TestSupport::CopyFile(YAD_PLUGIN, work / "Plugins/YAD.so");
        TestSupport::CopyFile(RECORDER_PLUGIN, work / "Plugins/recorder.so");
        TestSupport::WriteTextFile(work / "Config.txt", configText);
        system = std::make_unique<System>();
        system->shippedConfigPath = work / "Config.txt";
        system->pluginFolder = work / "Plugins";
        ASSERT_TRUE(system->Initialize());
        void* out = nullptr;
        ASSERT_TRUE(system->GetData(kRecordedWritesBlock, &out));
        writes = static_cast<RecordedWrites*>(out);
        x = std::make_unique<TestSupport::XClient>(server.Name());
        ASSERT_TRUE(x->Ok());
        // The second argument is the window's configured x: 0 here, 700 for the right-hand window
        // in the two-window test.
        ASSERT_TRUE(Eventually([&] { return (window = x->FindWindow("Orvanta Varnel 1.0", 0)) != 0; }));
        ASSERT_TRUE(Eventually([&] { return Block(kDataYADCaptain) && Block(kDataYADFirstOfficer); }))
            << "the panels exist from their first draw";
        WaitFrames(3);
    }

    void TearDown() override {
        if (system) {
            // Stop is requested before Run, so Run returns instead of looping, and Shutdown then
            // ends the host. The working folder is restored only if Start saved one.
            system->RequestStop();
            system->Run();
            system->Shutdown();
            system.reset();
        }
        x.reset();
        unsetenv("DISPLAY");
        Config::ClearRegistry();
        if (previousFolder[0]) {
            EXPECT_EQ(chdir(previousFolder), 0);
        }
    }

    // The panel block with the given ID, or nullptr if the host has none.
    DataYAD* Block(int32_t id) {
        void* out = nullptr;
        return system->GetData(id, &out) ? static_cast<DataYAD*>(out) : nullptr;
    }

    // Every window draws count more frames.
    void WaitFrames(uint64_t count) {
        // Each window is waited on in turn, counting from its own frame count at the moment it is
        // reached.
        for (auto& each : system->Windows()) {
            const uint64_t start = each->FramesDrawn();
            ASSERT_TRUE(Eventually([&] { return each->FramesDrawn() >= start + count; }));
        }
    }

    // A short click at unit point (ux, uy) of a display; returns once the panel has drawn
    // (and so polled) twice since.
    void Click(const Rect& display, float ux, float uy) { Click(window, kWindowHeight, display, ux, uy); }
    // Press and release come with no frame drawn between them. The three frames afterwards let the
    // panel see both before the caller checks a field.
    void Click(unsigned long target, int targetHeight, const Rect& display, float ux, float uy) {
        MoveTo(target, targetHeight, display, ux, uy);
        x->MouseButton(1, true);
        x->MouseButton(1, false);
        WaitFrames(3);
    }
    // Unit coordinates are fractions of the display height, measured from the display's top left.
    // X pixels count down from the target window's top. Example: kCaptain at (0.5, 0.5) gives px =
    // 20 + 0.5 * 180 = 110 and py = 600 - 380 - 180 + 90 = 130.
    void MoveTo(unsigned long target, int targetHeight, const Rect& display, float ux, float uy) {
        const int px = static_cast<int>(std::lround(display.x + ux * display.height));
        const int py = static_cast<int>(std::lround(targetHeight - display.y - display.height + uy * display.height));
        x->MoveTo(target, px, py);
    }

    // Nothing is captured unless YAD_SCREENSHOTS names a folder. Two frames settle the picture
    // first. Each captured pixel's bits 16 to 23, 8 to 15 and 0 to 7 become the red, green and
    // blue bytes of the PNG.
    void Screenshot(const std::string& name) {
        const char* folder = getenv("YAD_SCREENSHOTS");
        if (!folder || !*folder) return;
        WaitFrames(2);
        int width = 0, height = 0;
        std::vector<uint32_t> pixels = x->Capture(window, &width, &height);
        std::vector<uint8_t> rgb;
        for (uint32_t p : pixels) {
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
        EXPECT_TRUE(Resources::WritePngRgb(std::string(folder) + "/" + name + ".png", width, height, rgb));
    }

    // The screen is larger than any window the tests open: the right-hand window of the two-window
    // test reaches 700 + 340 = 1040 pixels across.
    TestSupport::XvfbServer server{1100, 700};
    TestSupport::TempFolder work;
    TestSupport::LogCapture capture;
    std::unique_ptr<System> system;
    std::unique_ptr<TestSupport::XClient> x;
    unsigned long window = 0;
    RecordedWrites* writes = nullptr;
    // Stays empty until Start saves the working folder; TearDown restores the folder only when it
    // is not empty.
    char previousFolder[4096] = {};
};

// One click in the table: a label for failure messages, a unit point on the captain display, and
// the change that click makes to the expected record. Changes build on all earlier ones.
struct ControlCase {
    const char* control;
    float x, y;
    std::function<void(DataYAD&)> change;
};

// A pointer switch's track is clicked on its centre line, a quarter down for up and three quarters
// down for down.
float SwitchX(const Yad::RectGeometry& track) {
    return track.x + track.width / 2.0f;
}
float SwitchUpper(const Yad::RectGeometry& track) {
    return track.y + track.height * 0.25f;
}
float SwitchLower(const Yad::RectGeometry& track) {
    return track.y + track.height * 0.75f;
}
// The centre of the i-th map button in the row.
float MapButtonX(int i) {
    return Yad::kMapButtonX[i] + Yad::kMapButtonWidth / 2.0f;
}
constexpr float kMapRowY = Yad::kMapButtonRowY + Yad::kMapButtonHeight / 2.0f;
// Inner knob halves and the outer ring, right and left of a knob's centre.
constexpr float kInnerOffset = 0.085f;
constexpr float kOuterOffset = 0.12f;

}  // namespace

TEST_F(PanelClicks, EveryControlChangesItsFieldOrSendsItsWrite) {
    Start(false);
    using namespace Yad;
    const KnobGeometry& mins = kMinimumsKnob;
    const KnobGeometry& baro = kBaroKnob;
    // The cases run in order on one panel, so each expects the state the cases before it left.
    // Worked from the table, the minimums step by 10 (710, 700, 690) and a push returns them to
    // 700. The mode goes to PLN, stays at PLN, then goes back to MAP. The range doubles to 40 and
    // halves to 20 and 10. The pointer-1 switch goes VOR, off, ADF and ignores pushes past either
    // end. WXR and TERR clear each other. The sixth button and the background change nothing.
    const ControlCase cases[] = {
        {"MINS inner right", mins.centerX + kInnerOffset, mins.centerY, [](DataYAD& d) { d.minimums = 710; }},
        {"MINS inner left", mins.centerX - kInnerOffset, mins.centerY, [](DataYAD& d) { d.minimums = 700; }},
        {"MINS inner left", mins.centerX - kInnerOffset, mins.centerY + 0.05f, [](DataYAD& d) { d.minimums = 690; }},
        {"MINS push (reset)", mins.centerX, mins.centerY, [](DataYAD& d) { d.minimums = 700; }},
        {"MINS outer right (BARO)", mins.centerX + kOuterOffset, mins.centerY,
         [](DataYAD& d) { d.minimumsBaro = 1, d.minimumsRadio = 0; }},
        {"MINS outer left (RADIO)", mins.centerX - kOuterOffset, mins.centerY,
         [](DataYAD& d) { d.minimumsBaro = 0, d.minimumsRadio = 1; }},
        {"FPV", kFpvButton.centerX, kFpvButton.centerY, [](DataYAD& d) { d.fpv = 1; }},
        {"MTRS", kMetricButton.centerX + 0.05f, kMetricButton.centerY, [](DataYAD& d) { d.metricAltitude = 0; }},
        {"BARO inner right", baro.centerX + kInnerOffset, baro.centerY,
         [](DataYAD& d) { d.baroActive = d.baroPreselect = 1014; }},
        {"BARO inner left", baro.centerX - kInnerOffset, baro.centerY,
         [](DataYAD& d) { d.baroActive = d.baroPreselect = 1013; }},
        {"BARO inner left", baro.centerX - kInnerOffset, baro.centerY,
         [](DataYAD& d) { d.baroActive = d.baroPreselect = 1012; }},
        {"BARO push (STD on)", baro.centerX, baro.centerY,
         [](DataYAD& d) { d.std = 1, d.baroActive = d.baroPreselect = 1013; }},
        {"BARO inner right under STD", baro.centerX + kInnerOffset, baro.centerY,
         [](DataYAD& d) { d.baroPreselect = 1014; }},
        {"BARO push (STD off)", baro.centerX, baro.centerY, [](DataYAD& d) { d.std = 0, d.baroActive = 1014; }},
        {"BARO outer left (IN)", baro.centerX - kOuterOffset, baro.centerY,
         [](DataYAD& d) { d.baroUnitIn = 1, d.baroUnitHpa = 0; }},
        {"BARO outer right (HPA)", baro.centerX + kOuterOffset, baro.centerY,
         [](DataYAD& d) { d.baroUnitIn = 0, d.baroUnitHpa = 1; }},
        {"MODE right", kModeKnob.centerX + kOuterOffset, kModeKnob.centerY, [](DataYAD& d) { d.mode = kYADModePln; }},
        {"MODE right at PLN", kModeKnob.centerX + kOuterOffset, kModeKnob.centerY, [](DataYAD&) {}},
        {"MODE left", kModeKnob.centerX - kOuterOffset, kModeKnob.centerY, [](DataYAD& d) { d.mode = kYADModeMap; }},
        {"MODE push (CTR)", kModeKnob.centerX, kModeKnob.centerY, [](DataYAD& d) { d.ctr = 1; }},
        {"RANGE right", kRangeKnob.centerX + kOuterOffset, kRangeKnob.centerY, [](DataYAD& d) { d.range = 40; }},
        {"RANGE left", kRangeKnob.centerX - kOuterOffset, kRangeKnob.centerY, [](DataYAD& d) { d.range = 20; }},
        {"RANGE left", kRangeKnob.centerX - kOuterOffset, kRangeKnob.centerY + 0.1f, [](DataYAD& d) { d.range = 10; }},
        {"RANGE push (TFC)", kRangeKnob.centerX, kRangeKnob.centerY, [](DataYAD& d) { d.tfc = 0; }},
        {"WXR", MapButtonX(0), kMapRowY, [](DataYAD& d) { d.wxr = 1, d.terr = 0; }},
        {"STA", MapButtonX(1), kMapRowY, [](DataYAD& d) { d.sta = 1; }},
        {"WPT", MapButtonX(2), kMapRowY, [](DataYAD& d) { d.wpt = 1; }},
        {"ARPT", MapButtonX(3), kMapRowY, [](DataYAD& d) { d.arpt = 0; }},
        {"DATA", MapButtonX(4), kMapRowY, [](DataYAD& d) { d.waypointData = 0; }},
        {"sixth button", MapButtonX(5), kMapRowY, [](DataYAD&) {}},
        {"TERR", MapButtonX(6), kMapRowY, [](DataYAD& d) { d.terr = 1, d.wxr = 0; }},
        {"VSD", kVsdButton.x + 0.09f, kVsdButton.y + 0.05f, [](DataYAD& d) { d.vsd = 0; }},
        {"VOR/ADF 1 up at the top", SwitchX(kPointerSwitch1), SwitchUpper(kPointerSwitch1), [](DataYAD&) {}},
        {"VOR/ADF 1 down (off)", SwitchX(kPointerSwitch1), SwitchLower(kPointerSwitch1),
         [](DataYAD& d) { d.vor1 = 0, d.adf1 = 0; }},
        {"VOR/ADF 1 down (ADF)", SwitchX(kPointerSwitch1), SwitchLower(kPointerSwitch1),
         [](DataYAD& d) { d.adf1 = 1; }},
        {"VOR/ADF 1 down at the bottom", SwitchX(kPointerSwitch1), SwitchLower(kPointerSwitch1), [](DataYAD&) {}},
        {"VOR/ADF 1 up (off)", SwitchX(kPointerSwitch1), SwitchUpper(kPointerSwitch1), [](DataYAD& d) { d.adf1 = 0; }},
        {"VOR/ADF 1 up (VOR)", SwitchX(kPointerSwitch1), SwitchUpper(kPointerSwitch1), [](DataYAD& d) { d.vor1 = 1; }},
        {"VOR/ADF 2 down (off)", SwitchX(kPointerSwitch2), SwitchLower(kPointerSwitch2),
         [](DataYAD& d) { d.vor2 = 0, d.adf2 = 0; }},
        {"panel background", 0.8f, 0.48f, [](DataYAD&) {}},
    };
    DataYAD* captain = Block(kDataYADCaptain);
    DataYAD* firstOfficer = Block(kDataYADFirstOfficer);
    ASSERT_TRUE(captain && firstOfficer);
    // Starts from a default record; each case's change is applied to it before the click, and the
    // captain's block must then match it field for field.
    DataYAD expected;
    // The recorded barometric writes follow from the table. Each panel sends 1013 when made. Then
    // three turns send 1014, 1013 and 1012. STD on sends 1013. A turn under STD sends the
    // unchanged active 1013 while only the preselect moves. STD off sends 1014. The unit changes
    // send nothing.
    for (const ControlCase& c : cases) {
        c.change(expected);
        Click(kCaptain, c.x, c.y);
        EXPECT_EQ(YadTest::Differences(*captain, expected), "") << c.control;
    }
    EXPECT_EQ(YadTest::Differences(*firstOfficer, DataYAD()), "") << "the other side never moved";

    // Every barometric operation sent the active setting; each panel sent 1013 when it was made.
    EXPECT_EQ(writes->Baro(), (std::vector<float>{1013, 1013, 1014, 1013, 1012, 1013, 1013, 1014}));

    // The first officer's panel is its own.
    Click(kFirstOfficer, kFpvButton.centerX, kFpvButton.centerY);
    // From the first officer's default, one step left on the mode knob gives VOR, and the
    // captain's record stays as the table left it.
    Click(kFirstOfficer, kModeKnob.centerX - kOuterOffset, kModeKnob.centerY);
    DataYAD officerExpected;
    officerExpected.fpv = 1;
    officerExpected.mode = kYADModeVor;
    EXPECT_EQ(YadTest::Differences(*firstOfficer, officerExpected), "");
    EXPECT_EQ(YadTest::Differences(*captain, expected), "");

    // The display select panel: each button once, in order.
    for (int i = 0; i < 5; ++i)
        Click(kSelect, kSelectButtonX[i] + kSelectButtonWidth / 2.0f, kSelectButtonY[i] + kSelectButtonHeight / 2.0f);
    // After the five select buttons, in order, write 1 to 5, a click on the bezel must add no
    // sixth write.
    Click(kSelect, 0.4f, 0.1f);  // the bezel
    EXPECT_EQ(writes->Select(), (std::vector<int>{1, 2, 3, 4, 5}));
    Screenshot("yad_panels_after_clicks");
}

TEST_F(PanelClicks, HeldInnerKnobRepeatsAndAPressInTheBezelFiresNothingLater) {
    Start(false);
    DataYAD* captain = Block(kDataYADCaptain);
    ASSERT_TRUE(captain);
    // A press on the bezel, then the pointer slides onto a knob: no click reaches it.
    Click(kCaptain, 0.9f, 0.05f);
    // The same pixel conversion as MoveTo, for a move with no click.
    const int px = static_cast<int>(std::lround(kCaptain.x + Yad::kRangeKnob.centerX * kCaptain.height));
    const int py = static_cast<int>(
        std::lround(kWindowHeight - kCaptain.y - kCaptain.height + Yad::kRangeKnob.centerY * kCaptain.height));
    x->MoveTo(window, px, py);
    WaitFrames(3);
    EXPECT_EQ(captain->tfc, 1);

    // Held on the minimums knob's inner right half for a little over 1 s: at once, then again
    // after 1 s (the 50 ms repeats follow; their timing is the widgets' tests').
    Click(kCaptain, Yad::kMinimumsKnob.centerX + kInnerOffset, Yad::kMinimumsKnob.centerY);
    // One click gives a single step, 700 to 710. Holding must reach 740, three steps more, within
    // Eventually's roughly 10 s.
    ASSERT_EQ(captain->minimums, 710.0f);
    x->MouseButton(1, true);
    ASSERT_TRUE(Eventually([&] { return captain->minimums >= 740.0f; })) << captain->minimums;
    x->MouseButton(1, false);
    WaitFrames(3);
    // Once released, ten more frames must leave the value where the release put it.
    const float released = captain->minimums;
    WaitFrames(10);
    EXPECT_EQ(captain->minimums, released) << "release ends the repeat";
}

TEST_F(PanelClicks, AMovedAndResizedPanelIsHitAtItsNewPlace) {
    Start(false);
    DataYAD* captain = Block(kDataYADCaptain);
    ASSERT_TRUE(captain);
    // The first display of the first window is the captain panel. It is moved and resized, and its
    // new height of 150 now scales every unit point.
    auto& display = system->Windows()[0]->Displays()[0];
    const Rect moved{200, 40, 248, 150};
    display->Set({static_cast<float>(moved.x), static_cast<float>(moved.y), static_cast<float>(moved.width),
                  static_cast<float>(moved.height)});
    WaitFrames(3);
    EXPECT_TRUE(capture.Contains("ResizeUIContainer"));
    Click(moved, Yad::kFpvButton.centerX, Yad::kFpvButton.centerY);
    EXPECT_EQ(captain->fpv, 1);
    Click(moved, Yad::kRangeKnob.centerX + kOuterOffset, Yad::kRangeKnob.centerY);
    EXPECT_EQ(captain->range, 40.0f);
    // The old place is empty now.
    Click(kCaptain, Yad::kFpvButton.centerX, Yad::kFpvButton.centerY);
    EXPECT_EQ(captain->fpv, 1);
}

TEST_F(PanelClicks, OutlineSettingDrawsTheHitAreasOverThePictures) {
    Start(true);
    // An amber outline pixel on the left edge of the WXR button.
    const int px = static_cast<int>(std::lround(kCaptain.x + Yad::kMapButtonX[0] * kCaptain.height));
    const int py = static_cast<int>(
        std::lround(kWindowHeight - kCaptain.y - kCaptain.height + (Yad::kMapButtonRowY + 0.05f) * kCaptain.height));
    x->MoveTo(window, 5, 5);
    bool amber = false;
    // Three pixels across the edge are checked to allow for rounding. Amber here means red above
    // 0xc0, green from 0x81 to 0xcf and blue below 0x40.
    for (int dx = -1; dx <= 1; ++dx) {
        uint32_t pixel = x->PixelAt(window, px + dx, py);
        amber |= (pixel >> 16) > 0xc0 && ((pixel >> 8) & 0xff) > 0x80 && ((pixel >> 8) & 0xff) < 0xd0 &&
                 (pixel & 0xff) < 0x40;
    }
    EXPECT_TRUE(amber);
    Screenshot("yad_panels_outlined");
}

// Two windows, each with one panel: a press in one window must not fire the control under the
// pointer the other window saw last.
TEST_F(PanelClicks, APressInOneWindowNeverFiresAControlInAnother) {
    // The right window is 300 high, so its panel's top is at 300 - 60 - 180 = 60 from the window's
    // top, and kSecondHeight replaces kWindowHeight in its conversions.
    constexpr int kSecondHeight = 300;
    constexpr Rect kSecondPanel{20, 60, 298, 180};
    char text[1024];
    snprintf(text, sizeof(text), R"(class Settings
{
  vSync = 0;
  limitFPS = 200;
  class Windows
  {
    class Left { x = 0; y = 0; width = %d; height = %d; class Displays {
        class Captain { type = "CYAD"; x = %d; y = %d; width = %d; height = %d; } } }
    class Right { x = 700; y = 0; width = 340; height = %d; class Displays {
        class FirstOfficer { type = "FOYAD"; x = %d; y = %d; width = %d; height = %d; } } }
  }
}
)",
             kWindowWidth / 2, kWindowHeight, kCaptain.x, kCaptain.y, kCaptain.width, kCaptain.height, kSecondHeight,
             kSecondPanel.x, kSecondPanel.y, kSecondPanel.width, kSecondPanel.height);
    Start(std::string(text));
    unsigned long right = 0;
    ASSERT_TRUE(Eventually([&] { return (right = x->FindWindow("Orvanta Varnel 1.0", 700)) != 0; }));
    DataYAD* captain = Block(kDataYADCaptain);
    DataYAD* firstOfficer = Block(kDataYADFirstOfficer);
    ASSERT_TRUE(captain && firstOfficer);

    // The right window last saw the pointer over its FPV button; then the pointer goes left and
    // presses on the bezel for a few frames, then clicks FPV of the left panel.
    MoveTo(right, kSecondHeight, kSecondPanel, Yad::kFpvButton.centerX, Yad::kFpvButton.centerY);
    WaitFrames(3);
    // The press and release happen on the left panel's bezel with frames between them. Until a new
    // move over the right window, that window's last pointer position stays over its FPV button.
    MoveTo(window, kWindowHeight, kCaptain, 0.9f, 0.05f);
    x->MouseButton(1, true);
    WaitFrames(3);
    x->MouseButton(1, false);
    WaitFrames(3);
    EXPECT_EQ(firstOfficer->fpv, 0) << "the press belonged to the left window";
    Click(kCaptain, Yad::kFpvButton.centerX, Yad::kFpvButton.centerY);
    EXPECT_EQ(captain->fpv, 1);
    EXPECT_EQ(firstOfficer->fpv, 0);

    // Clicking FPV in the right window must set only the first officer's fpv.
    Click(right, kSecondHeight, kSecondPanel, Yad::kFpvButton.centerX, Yad::kFpvButton.centerY);
    EXPECT_EQ(firstOfficer->fpv, 1) << "a click in its own window";
    EXPECT_EQ(captain->fpv, 1);
}
