// The captain's control display unit in the running host on a private X server, with KOV and
// Gleanix on the sample region: keys clicked through XTest at the pixel each key's unit position
// gives (x = display x + unit x * h, y = window height - display y - h + unit y * h), one key per
// simulation step as a pilot types, checked through the screen of query 10 and the window's
// pixels. With PEX_SCREENSHOTS set to a folder the window is saved there as PNGs.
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
#include "plugins/pex/keypad_layout.h"
#include "shared/file/file.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"

namespace {

constexpr int kWindowWidth = 900;
constexpr int kWindowHeight = 700;

struct Rect {
    int x, y, width, height;
};
constexpr Rect kCaptain{40, 50, 391, 600};

bool Eventually(const std::function<bool()>& condition, int limitMs = 120000) {
    for (int i = 0; i < limitMs / 10; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// The unit point of a key: its centre, looked up by name.
void KeyPoint(const std::string& name, float* x, float* y) {
    for (const Pex::KeyPlace& key : Pex::Keypad())
        if (name == key.name) return Pex::KeyCentre(key, x, y);
    ADD_FAILURE() << "no key " << name;
}

class CduInHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        setenv("DISPLAY", server.Name().c_str(), 1);
        ASSERT_NE(getcwd(previousFolder, sizeof(previousFolder)), nullptr);
        ASSERT_EQ(chdir(VARNEL_BUILD_DIR), 0);  // the bezel and fonts come from the build tree's data/
        Config::ClearRegistry();
        unlink((GetUserFolder() + "/Config.txt").c_str());
        TestSupport::MakeFolders(work / "Plugins");
        TestSupport::CopyFile(PEX_PLUGIN, work / "Plugins/PEX.so");
        TestSupport::CopyFile(KOV_PLUGIN, work / "Plugins/KOV.so");
        TestSupport::CopyFile(GLEANIX_PLUGIN, work / "Plugins/Gleanix.so");
        const std::string data = std::string(VARNEL_BUILD_DIR) + "/data";
        char text[1024];
        snprintf(text, sizeof(text), R"(class Settings
{
  vSync = 0;
  limitFPS = 200;
  navDataPathPrimary = "%s/scenery/";
  navDataPath = "%s/navdata/";
  class Windows
  {
    class Deck { x = 0; y = 0; width = %d; height = %d; class Displays {
        class Captain { type = "CPEX"; x = %d; y = %d; width = %d; height = %d; } } }
  }
}
)",
                 data.c_str(), data.c_str(), kWindowWidth, kWindowHeight, kCaptain.x, kCaptain.y, kCaptain.width,
                 kCaptain.height);
        TestSupport::WriteTextFile(work / "Config.txt", text);
        system = std::make_unique<System>();
        system->shippedConfigPath = ConfigPath();
        system->pluginFolder = work / "Plugins";
        ASSERT_TRUE(system->Initialize());
        x = std::make_unique<TestSupport::XClient>(server.Name());
        ASSERT_TRUE(x->Ok());
        ASSERT_TRUE(Eventually([&] { return (window = x->FindWindow("Orvanta Varnel 1.0", 0)) != 0; }));
        int shownWidth = 0;
        ASSERT_FALSE(x->Capture(window, &shownWidth, &windowHeight).empty());
        void* database = nullptr;
        ASSERT_TRUE(Eventually([&] { return system->GetData(kDataNavDatabase, &database); }));
        // The units show IDENT from the first step after start-up.
        Step();
        ASSERT_TRUE(Eventually([&] { return Screen().titleLine.text.find("IDENT") != std::string::npos; }));
        WaitFrames(3);
    }

    virtual std::string ConfigPath() { return work / "Config.txt"; }

    void TearDown() override {
        if (system) {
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

    void Step() { system->SimulationStep(0.01f); }

    DataPEX Screen() {
        DataPEX screen;
        DataPEXScreenRequest request{0, &screen};
        system->GetData(kDataPEXScreenCaptain, reinterpret_cast<void**>(&request));
        return screen;
    }

    void WaitFrames(uint64_t count) {
        for (auto& each : system->Windows()) {
            const uint64_t start = each->FramesDrawn();
            ASSERT_TRUE(Eventually([&] { return each->FramesDrawn() >= start + count; }));
        }
    }

    void MoveTo(const Rect& display, float ux, float uy) {
        const int px = static_cast<int>(std::lround(display.x + ux * display.height));
        const int py = static_cast<int>(std::lround(windowHeight - display.y - display.height + uy * display.height));
        x->MoveTo(window, px, py);
    }

    // One key as a pilot presses it: a click on the bezel, then the simulation step that takes
    // it, then one more so the unit has copied the rebuilt screen.
    void Press(const std::string& name, const Rect& display = kCaptain) {
        float ux = 0, uy = 0;
        KeyPoint(name, &ux, &uy);
        MoveTo(display, ux, uy);
        x->MouseButton(1, true);
        x->MouseButton(1, false);
        WaitFrames(3);
        Step();
        Step();
    }
    void Type(const std::string& word, const Rect& display = kCaptain) {
        for (char c : word) Press(std::string(1, c), display);
    }

    void Screenshot(const std::string& name) {
        const char* folder = getenv("PEX_SCREENSHOTS");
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

    // Counts bright connected shapes in a window rectangle (rows top-down) and how many of them
    // are hollow (their middle pixel dark).
    void CountShapes(int left, int top, int width, int height, int* shapes, int* hollow) {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = x->Capture(window, &w, &h);
        ASSERT_EQ(w, kWindowWidth);
        auto bright = [&](int px, int py) {
            const uint32_t p = pixels[static_cast<size_t>(py) * w + px];
            return ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) > 3 * 0x70;
        };
        std::vector<int> seen(static_cast<size_t>(width) * height, 0);
        *shapes = *hollow = 0;
        for (int sy = 0; sy < height; ++sy)
            for (int sx = 0; sx < width; ++sx) {
                if (seen[sy * width + sx] || !bright(left + sx, top + sy)) continue;
                int minX = sx, maxX = sx, minY = sy, maxY = sy;
                std::vector<std::pair<int, int>> todo{{sx, sy}};
                seen[sy * width + sx] = 1;
                while (!todo.empty()) {
                    auto [cx, cy] = todo.back();
                    todo.pop_back();
                    minX = std::min(minX, cx), maxX = std::max(maxX, cx), minY = std::min(minY, cy), maxY = std::max(maxY, cy);
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = cx + dx, ny = cy + dy;
                            if (nx < 0 || ny < 0 || nx >= width || ny >= height || seen[ny * width + nx]) continue;
                            if (!bright(left + nx, top + ny)) continue;
                            seen[ny * width + nx] = 1;
                            todo.push_back({nx, ny});
                        }
                }
                ++*shapes;
                if (maxX - minX >= 3 && maxY - minY >= 3 && !bright(left + (minX + maxX) / 2, top + (minY + maxY) / 2))
                    ++*hollow;
            }
    }

    int windowHeight = kWindowHeight;
    TestSupport::XvfbServer server{1920, 1080};
    TestSupport::TempFolder work;
    TestSupport::LogCapture capture;
    std::unique_ptr<System> system;
    std::unique_ptr<TestSupport::XClient> x;
    unsigned long window = 0;
    char previousFolder[4096] = {};
};

}  // namespace

TEST_F(CduInHost, ClickedAirportAndLineSelectEnterTheOrigin) {
    Screenshot("pex_ident");
    Press("RTE");
    ASSERT_NE(Screen().titleLine.text.find("RTE"), std::string::npos) << Screen().titleLine.text;
    Type("KJFK");
    EXPECT_EQ(Screen().scratchpad, "KJFK");
    Screenshot("pex_route_typed");
    Press("1L");
    EXPECT_EQ(Screen().lines[0].text, "KJFK") << "the origin";
    EXPECT_EQ(Screen().scratchpad, "");
    Screenshot("pex_route_origin");
}

TEST_F(CduInHost, LampsFollowTheMessageAndTheModifiedRoute) {
    // Window pixel of a panel unit point.
    auto pixel = [&](float ux, float uy) {
        return x->PixelAt(window, static_cast<int>(kCaptain.x + ux * kCaptain.height),
                          static_cast<int>(windowHeight - kCaptain.y - kCaptain.height + uy * kCaptain.height));
    };
    auto execLit = [&] {
        const uint32_t p = pixel((Pex::kExecLampLeft + Pex::kExecLampRight) / 2,
                                 (Pex::kExecLampTop + Pex::kExecLampBottom) / 2);
        return ((p >> 8) & 0xff) > 0xa0 && (p >> 16) < 0x60;
    };
    auto messageLit = [&] {
        int lit = 0;
        for (float uy = 0.695f; uy < 0.745f; uy += 0.002f)
            for (float ux = Pex::kMessageLampX - 0.008f; ux <= Pex::kMessageLampX + 0.008f; ux += 0.002f)
                lit += (pixel(ux, uy) & 0xff) > 0xc0;
        return lit > 3;
    };
    MoveTo(kCaptain, 0.3f, 0.03f);
    Press("RTE");
    WaitFrames(3);
    EXPECT_FALSE(execLit());
    EXPECT_FALSE(messageLit());
    Type("ZZZZ");
    Press("1R");  // DEST: not in the sample region
    ASSERT_EQ(Screen().messageLight, 1) << Screen().scratchpad;
    WaitFrames(3);
    EXPECT_TRUE(messageLit());
    Screenshot("pex_message");
    // The first CLR takes the message away and brings the typed text back; four more clear it.
    for (int i = 0; i < 5; ++i) Press("CLR");
    ASSERT_EQ(Screen().scratchpad, "");
    WaitFrames(3);
    EXPECT_FALSE(messageLit());
    Type("KJFK");
    Press("1L");
    Type("KLGA");
    Press("1R");
    Press("6R");  // ACTIVATE
    ASSERT_EQ(Screen().execLight, 1) << Screen().lines[11].text;
    WaitFrames(3);
    EXPECT_TRUE(execLit());
    Screenshot("pex_exec");
    Press("EXEC");
    ASSERT_EQ(Screen().execLight, 0);
    WaitFrames(3);
    EXPECT_FALSE(execLit());
}

TEST_F(CduInHost, BoxPromptShowsFiveEmptyBoxes) {
    Press("RTE");
    ASSERT_EQ(Screen().lines[6].text, "@@@@@") << "DEST on the ROUTE page";
    WaitFrames(3);
    Screenshot("pex_route_boxes");
    // Row 1's data, right half of the screen: from just under the DEST label to the baseline.
    const int screenLeft = kCaptain.x + static_cast<int>(Pex::kScreenLeft * kCaptain.width);
    const int screenWidth = static_cast<int>(Pex::kScreenWidth * kCaptain.width);
    const int screenHeight = static_cast<int>(Pex::kScreenHeight * kCaptain.height);
    const int screenTop = kWindowHeight - kCaptain.y - static_cast<int>(Pex::kScreenBottom * kCaptain.height) - screenHeight;
    const int top = screenTop + static_cast<int>(0.16f * screenHeight);
    const int bottom = screenTop + static_cast<int>(0.215f * screenHeight);
    int shapes = 0, hollow = 0;
    CountShapes(screenLeft + screenWidth / 2, top, screenWidth / 2, bottom - top, &shapes, &hollow);
    EXPECT_EQ(shapes, 5);
    EXPECT_EQ(hollow, 5);
}

TEST_F(CduInHost, ClearHeldOnTheKeyClearsTheWholeScratchpad) {
    Type("KJFK");
    ASSERT_EQ(Screen().scratchpad, "KJFK");
    float ux = 0, uy = 0;
    KeyPoint("CLR", &ux, &uy);
    MoveTo(kCaptain, ux, uy);
    x->MouseButton(1, true);
    WaitFrames(3);
    Step();
    Step();
    // The press clears one character at once; the rest goes once the key has been held two seconds.
    const std::string afterPress = Screen().scratchpad;
    EXPECT_TRUE(afterPress == "KJF" || afterPress.empty()) << afterPress;
    EXPECT_TRUE(Eventually([&] {
        Step();
        return Screen().scratchpad.empty();
    }));
    x->MouseButton(1, false);
    WaitFrames(3);
    Step();
}

TEST_F(CduInHost, ClearReleasedOffTheKeyClearsOnlyOne) {
    Type("KJFK");
    float ux = 0, uy = 0;
    KeyPoint("CLR", &ux, &uy);
    MoveTo(kCaptain, ux, uy);
    x->MouseButton(1, true);
    WaitFrames(3);
    const auto pressed = std::chrono::steady_clock::now();
    MoveTo(kCaptain, 0.3f, 0.03f);  // the bare bezel above the screen
    WaitFrames(2);
    x->MouseButton(1, false);
    // Well past the two-second mark, with frames drawn after it.
    std::this_thread::sleep_until(pressed + std::chrono::milliseconds(3000));
    WaitFrames(5);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(Screen().scratchpad, "KJF");
    Type("A");
    WaitFrames(5);
    Step();
    EXPECT_EQ(Screen().scratchpad, "KJFA") << "nothing clears what is typed afterwards";
}

TEST_F(CduInHost, AResizedUnitIsHitAtItsNewPlace) {
    auto& display = system->Windows()[0]->Displays()[0];
    const Rect moved{450, 20, 286, 440};
    // The unit logs "ResizeUIContainer" again here, but the log folds a repeat of its last line
    // until another line comes, so the keys themselves show the resize.
    display->Set({static_cast<float>(moved.x), static_cast<float>(moved.y), static_cast<float>(moved.width),
                  static_cast<float>(moved.height)});
    WaitFrames(3);
    Type("KLGA", moved);
    EXPECT_EQ(Screen().scratchpad, "KLGA");
    Screenshot("pex_resized");
    // The old place is bare window now.
    Press("CLR", kCaptain);
    EXPECT_EQ(Screen().scratchpad, "KLGA");
    Press("CLR", moved);
    EXPECT_EQ(Screen().scratchpad, "KLG");
}

// The shipped settings: one flight-deck window with both units in its bottom corners, each
// showing its own side's screen and sending to its own side.
class ShippedDeck : public CduInHost {
protected:
    std::string ConfigPath() override { return std::string(VARNEL_BUILD_DIR) + "/Config.txt"; }

    DataPEX FirstOfficerScreen() {
        DataPEX screen;
        DataPEXScreenRequest request{0, &screen};
        system->GetData(kDataPEXScreenFirstOfficer, reinterpret_cast<void**>(&request));
        return screen;
    }

    // Lit pixels of a unit's screen window.
    int LitOnScreen(const Rect& unit) {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = x->Capture(window, &w, &h);
        const int left = unit.x + static_cast<int>(Pex::kScreenLeft * unit.width);
        const int top = h - unit.y - static_cast<int>((Pex::kScreenBottom + Pex::kScreenHeight) * unit.height);
        int lit = 0;
        for (int py = top; py < top + static_cast<int>(Pex::kScreenHeight * unit.height); ++py)
            for (int px = left; px < left + static_cast<int>(Pex::kScreenWidth * unit.width); ++px)
                lit += (pixels[static_cast<size_t>(py) * w + px] & 0xff) > 0xa0;
        return lit;
    }
};

TEST_F(ShippedDeck, BothUnitsShowTheirSideAndTakeTheirKeys) {
    const auto& displays = system->Windows()[0]->Displays();
    Rect units[2] = {};
    int found = 0;
    for (const auto& display : displays) {
        const int type = display->type;
        if (type != kDisplayCPEX && type != kDisplayFOPEX) continue;
        const auto r = display->Get();
        units[type == kDisplayCPEX ? 0 : 1] = {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                              static_cast<int>(r.height)};
        ++found;
    }
    ASSERT_EQ(found, 2);
    // About the bezel artwork's proportions, so its keys are where they are hit.
    for (const Rect& unit : units) EXPECT_NEAR(static_cast<float>(unit.width) / unit.height, Pex::kPanelAspect, 0.01f);
    Step();
    WaitFrames(3);
    EXPECT_GT(LitOnScreen(units[0]), 50) << "captain's IDENT page";
    EXPECT_GT(LitOnScreen(units[1]), 50) << "first officer's IDENT page";
    Press("A", units[1]);
    EXPECT_EQ(FirstOfficerScreen().scratchpad, "A");
    EXPECT_EQ(Screen().scratchpad, "");
    Press("B", units[0]);
    EXPECT_EQ(Screen().scratchpad, "B");
    EXPECT_EQ(FirstOfficerScreen().scratchpad, "A");
    Screenshot("pex_shipped_deck");
}
