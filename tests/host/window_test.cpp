// Windows on a private X server: frames drawn per window and display, black frames without
// displays, closing and minimising, mouse positions, and display configuration with F1, F2 and
// the arrows.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "host/window/display_configurator.h"
#include "host/window/window.h"
#include "shared/draw/palette.h"
#include "shared/file/file.h"
#include "tests/host/plugins/test_block.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"

namespace {

// Two windows: the first with a red and a green display, the second with none.
const char* const kTwoWindows = R"(class Settings
{
  vSync = 0;
  limitFPS = 200;
  showFPS = 1;
  class Windows
  {
    class First { x = 0; y = 0; width = 200; height = 100; class Displays {
        class Left { type = "CODU"; x = 0; y = 0; width = 100; height = 100; }
        class Right { type = "CIDU"; x = 100; y = 0; width = 100; height = 100; } } }
    class Second { x = 300; y = 0; width = 120; height = 80; class Displays { } }
  }
}
)";

// Waits for a condition the render threads bring about; generous so a loaded machine passes.
bool Eventually(const std::function<bool()>& condition) {
    // Polls up to 1000 times with a 10 ms sleep between tries, so a condition gets about ten
    // seconds; one last check after the final sleep lets a change made during that sleep still
    // count.
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// Each test gets its own X server, work folder and log capture. It starts a System that loads one
// test plugin copied into the work folder, keeps the block that plugin hands out for data id 2,
// and opens an X client that looks at the windows from outside the program.
class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        // DISPLAY has to name the private server before Initialize, because the windows are made
        // during start-up.
        setenv("DISPLAY", server.Name().c_str(), 1);
        // Clearing the config registry keeps settings read by an earlier test out of this one;
        // TearDown clears it again.
        Config::ClearRegistry();
        TestSupport::MakeFolders(work / "Plugins");
        TestSupport::CopyFile(TEST_PLUGIN_1, work / "Plugins/a.so");
        TestSupport::WriteTextFile(work / "Config.txt", ConfigText());
        system = std::make_unique<System>();
        // Both paths must be set before Initialize, which reads the settings file and loads the
        // plugins from them.
        system->shippedConfigPath = work / "Config.txt";
        system->pluginFolder = work / "Plugins";
        ASSERT_TRUE(system->Initialize());
        void* out = nullptr;
        // The block the tests read for draw counts and mouse positions; the cast relies on the
        // plugin answering id 2 with a TestBlock.
        ASSERT_TRUE(system->GetData(2, &out));
        block = static_cast<TestBlock*>(out);
        x = std::make_unique<TestSupport::XClient>(server.Name());
        ASSERT_TRUE(x->Ok());
    }

    void TearDown() override {
        // A test that already shut the system down resets the pointer, and this skips the stop
        // sequence then.
        if (system) {
            // RequestStop comes before Run so that Run ends its loop instead of running on;
            // Shutdown only follows once Run has returned.
            system->RequestStop();
            system->Run();
            system->Shutdown();
            system.reset();
        }
        x.reset();
        unsetenv("DISPLAY");
        Config::ClearRegistry();
    }

    // Virtual so a derived fixture can change the settings text before SetUp writes it to
    // Config.txt.
    virtual std::string ConfigText() const { return kTwoWindows; }

    // The window is shown by its render thread a little after start-up returns.
    unsigned long FindWindow(int left) {
        unsigned long found = 0;
        // Matches by title and left edge: 0 for the first window and 300 for the second, as in
        // kTwoWindows. Gives 0 if the window never shows up.
        Eventually([&] { return (found = x->FindWindow("Orvanta Varnel 1.0", left)) != 0; });
        return found;
    }

    // Each test its own user folder: a shut-down saves Config.txt there, and a later start reads
    // that copy instead of the fixture's settings.
    TestSupport::TempHome home;
    TestSupport::XvfbServer server;
    TestSupport::TempFolder work;
    TestSupport::LogCapture capture;
    std::unique_ptr<System> system;
    // Points into data the running system hands out, so it is read only while system exists.
    TestBlock* block = nullptr;
    std::unique_ptr<TestSupport::XClient> x;
};

}  // namespace

// draws counts draw calls by display type: the first window's two displays drive entries 1 and 2,
// and entry 0 must stay at zero.
TEST_F(Windows, EveryDisplayIsDrawnAndAWindowWithoutDisplaysStaysBlack) {
    ASSERT_EQ(system->Windows().size(), 2u);
    ASSERT_TRUE(Eventually([&] { return block->draws[1] > 3 && block->draws[2] > 3; }));
    EXPECT_EQ(block->draws[0], 0) << "nothing asks for type 0";
    // The second window has no displays, so its progress can only be seen in FramesDrawn and not
    // in the plugin's counters.
    ASSERT_TRUE(Eventually([&] { return system->Windows()[1]->FramesDrawn() > 3; }));

    unsigned long first = FindWindow(0), second = FindWindow(300);
    ASSERT_TRUE(first && second);
    // y in X counts from the top; the displays fill the whole first window.
    EXPECT_TRUE(Eventually([&] { return x->PixelAt(first, 10, 50) == 0xff0000; })) << std::hex << x->PixelAt(first, 10, 50);
    EXPECT_EQ(x->PixelAt(first, 150, 50), 0x00ff00u);
    // (110,5) is near the top of the 120x80 second window, away from the overlay text.
    EXPECT_EQ(x->PixelAt(second, 110, 5), 0x000000u) << "a window without displays draws black frames";

    // The frame-rate overlay of the second window prints with glyph lists the first window made.
    float green[4];
    // Turns palette colour 6 into 0xRRGGBB by scaling each channel from 0..1 to 0..255 with
    // rounding; 1.0 gives 255 and 0.5 gives 128.
    ASSERT_TRUE(DrawFuncs::paletteColor(6, green));
    uint32_t textColour = (uint32_t(green[0] * 255 + 0.5f) << 16) | (uint32_t(green[1] * 255 + 0.5f) << 8) |
                          uint32_t(green[2] * 255 + 0.5f);
    EXPECT_TRUE(Eventually([&] {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels = x->Capture(second, &width, &height);
        // More than 20 pixels of exactly that colour is taken as proof that text was drawn.
        return std::count(pixels.begin(), pixels.end(), textColour) > 20;
    })) << "text in palette colour 6";
    EXPECT_TRUE(capture.Contains("Window created"));
    EXPECT_TRUE(capture.Contains("AA ENABLED"));
}

TEST_F(Windows, SoftwareRendererGetsNoMultisamplingByDefault) {
    // Xvfb renders with Mesa's llvmpipe.
    EXPECT_TRUE(capture.Contains("No MSAA on software renderer '", true));
    EXPECT_FALSE(capture.Contains("Supported ", true));
    // With no multisample setting, every window reports a sample count of 0.
    for (const auto& window : system->Windows()) EXPECT_EQ(window->MultisampleCount(), 0);
}

namespace {

class MultisampledWindows : public Windows {
protected:
    std::string ConfigText() const override {
        std::string text = kTwoWindows;
        // Puts "multisample = 2;" in front of the first "  vSync", which is inside class Settings.
        text.insert(text.find("  vSync"), "  multisample = 2;\n");
        return text;
    }
};

}  // namespace

TEST_F(MultisampledWindows, ASampleCountInTheSettingsIsAskedForEvenOnSoftware) {
    EXPECT_TRUE(capture.Contains("Supported 2x MSAA"));
    ASSERT_EQ(system->Windows().size(), 2u);
    // The setting is global, so both windows, including the one without displays, get 2 samples.
    for (const auto& window : system->Windows()) EXPECT_EQ(window->MultisampleCount(), 2) << "every window alike";
    ASSERT_TRUE(Eventually([&] { return block->draws[1] > 3 && system->Windows()[1]->FramesDrawn() > 3; }));
    unsigned long first = FindWindow(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(Eventually([&] { return x->PixelAt(first, 10, 50) == 0xff0000; }));
}

TEST_F(Windows, MousePositionBelongsToTheDrawingThreadWithYFromTheBottom) {
    unsigned long first = FindWindow(0);
    ASSERT_TRUE(first);
    // X places the pointer 20 pixels below the top. The plugin should see y = 100 - 20 = 80, since
    // the first window is 100 high and its y counts from the bottom.
    x->WarpPointer(first, 30, 20);
    EXPECT_TRUE(Eventually([&] { return block->mouseX == 30 && block->mouseY == 100 - 20; }))
        << block->mouseX << "," << block->mouseY;
    int32_t mx = -1, my = -1;
    // Asked from the test's own thread, which draws no window, the position reads 0,0: each
    // drawing thread has its own mouse position.
    system->GetInput()->GetMousePosition(&mx, &my);
    EXPECT_EQ(mx, 0) << "the main thread owns no window";
    EXPECT_EQ(my, 0);
}

TEST_F(Windows, MinimisingStopsOnlyThatWindowsDrawing) {
    unsigned long first = FindWindow(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(Eventually([&] { return block->draws[1] > 0; }));
    x->Unmap(first);
    ASSERT_TRUE(Eventually([&] { return system->Windows()[0]->Minimised(); }));
    // Taken only after the window reports itself minimised, so later draws can be compared with
    // it.
    int32_t drawsWhenMinimised = block->draws[1];
    uint64_t secondFrames = system->Windows()[1]->FramesDrawn();
    // Ten more frames in the second window show that time has passed and that the other window
    // keeps drawing.
    ASSERT_TRUE(Eventually([&] { return system->Windows()[1]->FramesDrawn() > secondFrames + 10; }));
    EXPECT_LE(block->draws[1], drawsWhenMinimised + 1) << "at most the frame already under way";

    x->Map(first);
    EXPECT_TRUE(Eventually([&] { return block->draws[1] > drawsWhenMinimised + 3; })) << "drawing resumes";
}

TEST_F(Windows, ClosingAnyWindowEndsTheProgram) {
    unsigned long second = FindWindow(300);
    ASSERT_TRUE(second);
    // Closing the second window, the one without displays, is enough to end the program.
    x->SendClose(second);
    EXPECT_TRUE(Eventually([&] { return !system->IsRunning(); }));
    system->Run();  // returns at once and ends the other window's thread
    system->Shutdown();
    EXPECT_TRUE(capture.Contains("Plugin unloaded - " + (work / "Plugins/a.so")));
    // Frame and step figures, one line per window by its class name, then the steps.
    EXPECT_TRUE(capture.Contains("Window 'First': ", true));
    EXPECT_TRUE(capture.Contains("Window 'Second': ", true));
    EXPECT_TRUE(capture.Contains("Simulation step: median ", true));
    // Shutdown has already run, so resetting here makes TearDown skip its stop sequence.
    system.reset();
}

// F1 steps through one display at a time. Past a window's last display it stores the layout and
// moves to the next window; past the last window the mode ends, and a further press starts again.
TEST_F(Windows, F1StepsThroughDisplaysAndStoresTheMovedLayout) {
    Input& input = system->GetHostInput();
    auto pressF1 = [&] {
        input.SetKey(kKeyF1, true);
        // Hot keys act only when HandleHotKeys is called; the key set on the host input is read
        // there.
        system->HandleHotKeys();
    };
    pressF1();  // first window, display 0
    input.SetKey(kKeyUp, true);
    auto& display = system->Windows()[0]->Displays()[0];
    // Up held over several frames moves the display's y up to at least 1.
    EXPECT_TRUE(Eventually([&] { return display->Get().y >= 1.0f; })) << "held Up moves the display up";
    input.SetKey(kKeyUp, false);
    pressF1();  // display 1
    pressF1();  // past the last display: store, then the second window, which has none
    // The first window's configurator is gone now, so the rectangle no longer moves.
    float movedY = display->Get().y;
    ASSERT_GE(movedY, 1.0f);
    std::string userConfig = GetUserFolder() + "/Config.txt";
    std::string text = TestSupport::ReadTextFile(userConfig);
    char expected[64];
    // Builds the line the saved settings should contain; a movedY of 3.0 gives "y = 3.000000;".
    snprintf(expected, sizeof(expected), "y = %d.000000;", static_cast<int>(movedY));
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    pressF1();  // second window stored, mode ends
    pressF1();  // starts again at the first window's first display
}

TEST_F(Windows, PrintScreenWritesThePngOfTheWindowInFront) {
    unsigned long first = FindWindow(0);
    ASSERT_TRUE(first);
    // Print goes to the window with focus, so the first window is given focus and the test waits
    // until it reports being in front.
    x->Focus(first);
    ASSERT_TRUE(Eventually([&] { return system->Windows()[0]->Foreground(); }));
    ASSERT_TRUE(x->TapKey("Print"));
    std::string screens = GetUserFolder() + "/Screens";
    std::vector<std::string> files;
    // The key takes effect only through HandleHotKeys, so each poll calls it. The file counts only
    // after the log names it, so the PNG is not read before the screenshot is reported.
    ASSERT_TRUE(Eventually([&] {
        system->HandleHotKeys();
        files.clear();
        ListFiles(screens, &files, false);
        return !files.empty() && capture.Contains("Created screenshot '" + files[0] + "' in ", true);
    }));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find("/Screens/host_window_tests-1.0.0-"), std::string::npos) << files[0];
    TestSupport::PngImage png = TestSupport::ReadPng(files[0]);
    // The image matches the first window's 200x100 size.
    EXPECT_EQ(png.width, 200);
    EXPECT_EQ(png.height, 100);
    // Three bytes per pixel with no alpha: 200 × 100 × 3 = 60000.
    ASSERT_EQ(png.rgb.size(), 200u * 100u * 3u);
    // Top row, left: the red display (the overlay text sits at the bottom left).
    EXPECT_EQ(png.rgb[0], 255);
    EXPECT_EQ(png.rgb[1], 0);
    EXPECT_EQ(png.rgb[2], 0);
    // Top row, right: the green display.
    size_t topRight = (200 - 1) * 3;
    EXPECT_EQ(png.rgb[topRight + 1], 255);
}

TEST(DisplayConfigurator, ArrowsMoveAndScaleAtTheirRatesAndF2SwitchesEveryWindow) {
    // WasKeyPressed clears its flag, so a press is reported once, the same way the real input
    // reports a new key press.
    struct FakeInput : IInput {
        bool down[kKeyCount] = {};
        bool pressed[kKeyCount] = {};
        void GetMousePosition(int32_t* mx, int32_t* my) override { *mx = *my = 0; }
        bool IsKeyDown(uint32_t key) override { return down[key]; }
        bool WasKeyPressed(uint32_t key) override {
            bool was = pressed[key];
            pressed[key] = false;
            return was;
        }
    } input;
    auto display = std::make_shared<Host::Display>();
    display->Set({10.0f, 10.0f, 100.0f, 50.0f});
    Host::DisplayConfigurator::SetMode(Host::DisplayConfigurator::kPosition);
    Host::DisplayConfigurator configurator(display);
    Host::DisplayConfigurator other(display);

    input.down[kKeyUp] = true;
    input.down[kKeyRight] = true;
    // Ten updates of 0.1 s with Up and Right held add one second of movement at 20 pixels per
    // second, so y and x each go from 10 to 30; Up makes y larger.
    for (int i = 0; i < 10; ++i) configurator.Update(&input, 0.1f);
    EXPECT_NEAR(display->Get().y, 30.0f, 1e-3) << "20 pixels per second";
    EXPECT_NEAR(display->Get().x, 30.0f, 1e-3);

    input.pressed[kKeyF2] = true;
    input.down[kKeyRight] = false;
    // The switch to scale mode takes effect within the same Update: Up held for 1 s scales 100x50
    // by 1.03 to 103x51.5.
    configurator.Update(&input, 1.0f);
    EXPECT_EQ(Host::DisplayConfigurator::CurrentMode(), Host::DisplayConfigurator::kScale) << "one mode for all";
    EXPECT_NEAR(display->Get().width, 103.0f, 1e-3) << "3 percent per second";
    EXPECT_NEAR(display->Get().height, 51.5f, 1e-3);
    input.down[kKeyUp] = false;
    input.down[kKeyDown] = true;
    // The second configurator sees the mode set through the first. Down for 1 s shrinks by 3 %, so
    // 103 becomes 99.91.
    other.Update(&input, 1.0f);
    EXPECT_NEAR(display->Get().width, 103.0f * 0.97f, 1e-3);
    // The mode is shared by all configurators and would otherwise carry over into later tests.
    Host::DisplayConfigurator::SetMode(Host::DisplayConfigurator::kPosition);
}

TEST(DisplayConfigurator, HighlightPulsesBetweenZeroAndOne) {
    struct NoInput : IInput {
        void GetMousePosition(int32_t* mx, int32_t* my) override { *mx = *my = 0; }
        bool IsKeyDown(uint32_t) override { return false; }
        bool WasKeyPressed(uint32_t) override { return false; }
    } input;
    auto display = std::make_shared<Host::Display>();
    Host::DisplayConfigurator configurator(display);
    // Alpha starts at 0.5 and each Update advances it by the step in seconds. The expected values
    // stay between 0 and 1 and reach both ends.
    const float expected[] = {1.0f, 0.75f, 0.25f, 0.0f, 0.5f};
    const float steps[] = {0.75f, 0.25f, 0.5f, 0.75f, 0.5f};
    EXPECT_FLOAT_EQ(configurator.HighlightAlpha(), 0.5f);
    for (int i = 0; i < 5; ++i) {
        configurator.Update(&input, steps[i]);
        EXPECT_FLOAT_EQ(configurator.HighlightAlpha(), expected[i]) << i;
    }
}
