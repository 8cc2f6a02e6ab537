// The panels in the running program: the host loads WEKO, DUV and a stand-in for the simulator
// link, draws a window with the standby display, the gear lights and the trim indicator on its
// render thread, and the main thread changes the blocks between simulation steps as the
// simulator link does. What the window shows is read back from the X server.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/config/config_data.h"
#include "host/resources/png_writer.h"
#include "host/settings/settings.h"
#include "host/system/system.h"
#include "tests/panels/plugins/flight_blocks.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"
#include "varnel/data_ids.h"

namespace {

constexpr int kWindowWidth = 830;
constexpr int kWindowHeight = 340;

// Standby 320 x 320 at the left, gear lights 336 x 160 top middle, trim 128 x 320 at the right.
const char* const kConfig = R"(class Settings
{
  vSync = 0;
  limitFPS = 100;
  class Windows
  {
    class Panel { x = 0; y = 0; width = 830; height = 340; class Displays {
        class Standby { type = "WEKO"; x = 10; y = 10; width = 320; height = 320; }
        class Gear { type = "GEAR"; x = 340; y = 170; width = 336; height = 160; }
        class StabiliserTrim { type = "STAB_TRIM"; x = 690; y = 10; width = 128; height = 320; } } }
  }
}
)";

bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class PanelsInHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        setenv("DISPLAY", server.Name().c_str(), 1);
        // The trim picture is found as the program finds it, relative to its working folder.
        ASSERT_NE(getcwd(previousFolder, sizeof(previousFolder)), nullptr);
        ASSERT_EQ(chdir(VARNEL_BUILD_DIR), 0);
        Config::ClearRegistry();
        TestSupport::MakeFolders(work / "Plugins");
        TestSupport::CopyFile(WEKO_PLUGIN, work / "Plugins/WEKO.so");
        TestSupport::CopyFile(DUV_PLUGIN, work / "Plugins/DUV.so");
        TestSupport::CopyFile(FLIGHT_BLOCKS_PLUGIN, work / "Plugins/flight_blocks.so");
        TestSupport::WriteTextFile(work / "Config.txt", kConfig);
        system = std::make_unique<System>();
        system->shippedConfigPath = work / "Config.txt";
        system->pluginFolder = work / "Plugins";
        ASSERT_TRUE(system->Initialize());
        void* out = nullptr;
        ASSERT_TRUE(system->GetData(kDataAttitude, &out));
        blocks = reinterpret_cast<FlightBlocks*>(static_cast<char*>(out) - offsetof(FlightBlocks, attitude));
        x = std::make_unique<TestSupport::XClient>(server.Name());
        ASSERT_TRUE(x->Ok());
        ASSERT_TRUE(Eventually([&] { return (window = x->FindWindow("Orvanta Varnel 1.0", 0)) != 0; }));
    }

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

    // Steps the simulation (the main thread's part) until the render thread has drawn what
    // `shows` looks for, or gives up.
    bool StepUntil(const std::function<bool()>& shows) {
        return Eventually([&] {
            system->SimulationStep(0.01f);
            int w = 0, h = 0;
            picture = x->Capture(window, &w, &h);
            return w == kWindowWidth && h == kWindowHeight && shows();
        });
    }

    // Pixel of a display at its own unit coordinates (one unit = its height, y down).
    uint32_t At(int left, int bottom, int height, float ux, float uy) const {
        const int column = left + static_cast<int>(ux * height);
        const int row = kWindowHeight - bottom - height + static_cast<int>(uy * height);
        return picture[static_cast<size_t>(row) * kWindowWidth + column];
    }
    uint32_t Standby(float ux, float uy) const { return At(10, 10, 320, ux, uy); }
    uint32_t Gear(float ux, float uy) const { return At(340, 170, 160, ux, uy); }
    uint32_t Trim(float ux, float uy) const { return At(690, 10, 320, ux, uy); }

    int CountIn(uint32_t colour, int left, int bottom, int height, float x0, float y0, float x1, float y1) const {
        int count = 0;
        for (float uy = y0; uy < y1; uy += 1.0f / height)
            for (float ux = x0; ux < x1; ux += 1.0f / height)
                if (At(left, bottom, height, ux, uy) == colour) ++count;
        return count;
    }

    void SavePicture(const std::string& name) const {
        const char* folder = getenv("VARNEL_PANEL_SHOTS");
        if (!folder) return;
        std::vector<uint8_t> rgb;
        for (uint32_t p : picture) {
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
        Resources::WritePngRgb(std::string(folder) + "/" + name, kWindowWidth, kWindowHeight, rgb);
    }

    TestSupport::XvfbServer server{1024, 768};
    TestSupport::TempFolder work;
    TestSupport::LogCapture capture;
    char previousFolder[4096] = "";
    std::unique_ptr<System> system;
    FlightBlocks* blocks = nullptr;
    std::unique_ptr<TestSupport::XClient> x;
    unsigned long window = 0;
    std::vector<uint32_t> picture;
};

constexpr uint32_t kSky = 0x0065cc;
constexpr uint32_t kGround = 0x653300;
constexpr uint32_t kAmber = 0xffb300;
constexpr uint32_t kGreen = 0x00ff00;
constexpr uint32_t kRed = 0xff0000;
constexpr uint32_t kLightGrey = 0xd9d9d9;

// The sphere's centre of the standby display, in its units.
constexpr float kCentreX = 0.171f + 0.415f * 0.708f;
constexpr float kCentreY = 0.146f + 0.564f * 0.708f;

TEST_F(PanelsInHost, BlocksChangedBetweenStepsShowInTheFollowingFrames) {
    // On final approach: nose 5 up, wings level, gear down, trim a little nose up.
    blocks->attitude = {1, 0.0f, -5.0f};
    blocks->airspeed.indicatedAirspeed = 140.0f;
    blocks->airspeed.valid = 1;
    blocks->altitude.indicatedAltitude = 800.0f;
    blocks->altitude.valid = 1;
    blocks->heading = {1, 43.0f, 30.0f};
    blocks->radio = {1, 700.0f};
    blocks->engines.valid = 1;
    blocks->engines.engine[0].throttleLever = blocks->engines.engine[1].throttleLever = 0.05f;
    blocks->gear.left.state = blocks->gear.centre.state = blocks->gear.right.state = kGearDown;
    blocks->gear.valid = 1;
    blocks->controls.elevatorTrim = 0.5f;
    blocks->controls.valid = 1;

    // 5 degrees nose up puts the horizon 0.082 below the centre: sky between.
    EXPECT_TRUE(StepUntil([&] {
        return Standby(kCentreX - 0.22f, kCentreY + 0.05f) == kSky &&
               Standby(kCentreX - 0.22f, kCentreY + 0.12f) == kGround;
    })) << std::hex << Standby(kCentreX - 0.22f, kCentreY + 0.05f);
    EXPECT_TRUE(StepUntil([&] {
        return CountIn(kGreen, 340, 170, 160, 0.07f, 0.72f, 0.689f, 1.0f) > 30 &&
               CountIn(kRed, 340, 170, 160, 0.0f, 0.0f, 2.1f, 1.0f) == 0;
    })) << "three green lights, no red";
    EXPECT_TRUE(StepUntil([&] { return Trim(0.06f, 0.709f - 0.01f) == kLightGrey; })) << std::hex << Trim(0.06f, 0.699f);
    SavePicture("panels_approach.png");

    // Gear up at idle, 500 ft: the red lights; the attitude source fails: the "ATT" flag; the
    // trim moves to full nose down.
    blocks->gear.left.state = blocks->gear.centre.state = blocks->gear.right.state = kGearUp;
    blocks->radio.radioAltitude = 500.0f;
    blocks->attitude.valid = 0;
    blocks->controls.elevatorTrim = -1.0f;
    EXPECT_TRUE(StepUntil([&] {
        return CountIn(kRed, 340, 170, 160, 0.07f, 0.4f, 0.689f, 0.7f) > 30 &&
               CountIn(kGreen, 340, 170, 160, 0.0f, 0.0f, 2.1f, 1.0f) == 0;
    })) << "red lights";
    EXPECT_TRUE(StepUntil([&] {
        return CountIn(kAmber, 10, 10, 320, kCentreX - 0.08f, kCentreY - 0.2f, kCentreX + 0.08f, kCentreY - 0.08f) > 10 &&
               CountIn(kSky, 10, 10, 320, 0.17f, 0.15f, 0.76f, 0.85f) == 0;
    })) << "ATT flag and no sphere";
    EXPECT_TRUE(StepUntil([&] { return Trim(0.06f, 0.414f - 0.01f) == kLightGrey && Trim(0.06f, 0.699f) != kLightGrey; }));
    SavePicture("panels_failed.png");
    EXPECT_TRUE(capture.Contains("Module '" + work / "Plugins/WEKO.so' activated"));
    EXPECT_TRUE(capture.Contains("Module '" + work / "Plugins/DUV.so' activated"));
}

// The shipped Config.txt gives each panel the proportions its drawing is laid out for, inside
// its window and clear of every other display.
TEST(ShippedLayout, PanelsHaveTheirProportionsAndRoom) {
    Config::ClearRegistry();
    Settings settings;
    ASSERT_TRUE(LoadSettings(&settings, VARNEL_SOURCE_DIR "/host/Config.txt"));
    struct Need {
        int32_t type;
        float minRatio, maxRatio;
        const char* why;
    };
    const Need needs[] = {
        {kDisplayWEKO, 1.0f, 1.35f, "the altitude tape clears the sphere, the heading card stays centred"},
        {kDisplayGEAR, 2.05f, 2.15f, "the right-hand lights end at 2.02 units"},
        {kDisplaySTAB_TRIM, 0.39f, 0.41f, "the picture and the pointer are drawn for 0.4"},
    };
    for (const Need& need : needs) {
        int found = 0;
        for (const WindowEntry& window : settings.windows)
            for (const DisplayEntry& d : window.displays) {
                if (d.type != need.type) continue;
                ++found;
                const float ratio = static_cast<float>(d.width) / static_cast<float>(d.height);
                EXPECT_GE(ratio, need.minRatio) << need.why;
                EXPECT_LE(ratio, need.maxRatio) << need.why;
                EXPECT_GE(d.x, 0);
                EXPECT_GE(d.y, 0);
                EXPECT_LE(d.x + d.width, window.width);
                EXPECT_LE(d.y + d.height, window.height);
                for (const DisplayEntry& other : window.displays) {
                    if (&other == &d) continue;
                    const bool apart = other.x >= d.x + d.width || d.x >= other.x + other.width ||
                                       other.y >= d.y + d.height || d.y >= other.y + other.height;
                    EXPECT_TRUE(apart) << DisplayTypeName(d.type) << " overlaps " << DisplayTypeName(other.type);
                }
            }
        EXPECT_EQ(found, 1) << DisplayTypeName(need.type);
    }
    Config::ClearRegistry();
}

}  // namespace
