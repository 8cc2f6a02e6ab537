// The display units in the running suite: Varnel with the simulator link, the flight-management
// computer, ORDA and a display select stand-in, against simhost in fast time through an engine
// start and a take-off roll. The window is captured at each stage into PNG files next to the test
// (flight-*.png) for a person to look at; the checks are on colours each screen must show.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/resources/png_writer.h"
#include "tests/support/simhost_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"

namespace {

// One 1024 x 768 window: CODU and CIDU above, FOIDU and FOODU below, each 512 x 384.
const char* const kConfig = R"(class Settings
{
  limitFPS = 100;
  sound = 0;
  multisample = 0;
  navDataPath = "data/navdata/";
  class Windows
  {
    class Deck
    {
      name = "Deck";
      x = 0; y = 0; width = 1024; height = 768; fullscreen = 0;
      class Displays
      {
        class A { type = "CODU"; x = 0; y = 384; width = 512; height = 384; }
        class B { type = "CIDU"; x = 512; y = 384; width = 512; height = 384; }
        class C { type = "FOIDU"; x = 0; y = 0; width = 512; height = 384; }
        class D { type = "FOODU"; x = 512; y = 0; width = 512; height = 384; }
      }
    }
  }
}
)";

constexpr DWORD kFirstEvent = 100;

class FlightScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(xvfb.Running());
        TestSupport::MakeFolders(work / "Plugins");
        TestSupport::MakeFolders(home / "Documents/Varnel");
        TestSupport::WriteTextFile(work / "Config.txt", kConfig);
        for (const char* plugin : {ZEL_PLUGIN, KOV_PLUGIN, ORDA_PLUGIN, PUSHER_PLUGIN}) {
            const std::string name = std::string(plugin).substr(std::string(plugin).rfind('/') + 1);
            TestSupport::CopyFile(plugin, work / ("Plugins/" + name));
        }
        ASSERT_EQ(symlink(VARNEL_BUILD_DATA_DIR, (work / "data").c_str()), 0);
    }

    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGTERM);
            for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    }

    void StartVarnel() {
        std::vector<std::string> env = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + (home / ".config"),
                                        "PATH=/usr/bin:/bin", "DISPLAY=" + xvfb.Name(),
                                        "SIMCONNECT_ADDR=" + simhost.Address()};
        for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = getenv(keep)) env.push_back(std::string(keep) + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = VARNEL_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        const std::string folder = work.Path(), errors = work / "stderr.txt";
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) dup2(fd, STDERR_FILENO);
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
    }

    void Transmit(const char* event, int32_t data) {
        const DWORD id = nextEvent++;
        SimConnect_MapClientEventToSimEvent(client.Handle(), id, event);
        SimConnect_TransmitClientEvent(client.Handle(), SIMCONNECT_OBJECT_ID_USER, id, static_cast<DWORD>(data),
                                       1900000000, SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
        client.Dispatch();
    }

    // One variable of the aircraft as simhost has it, or -1e9 when no answer comes.
    float Read(const char* name, const char* unit) {
        const DWORD definition = nextEvent++, request = nextEvent++;
        SimConnect_AddToDataDefinition(client.Handle(), definition, name, unit, SIMCONNECT_DATATYPE_FLOAT32, 0.0f, 0);
        SimConnect_RequestDataOnSimObject(client.Handle(), request, definition, SIMCONNECT_OBJECT_ID_USER,
                                          SIMCONNECT_PERIOD_ONCE, SIMCONNECT_DATA_REQUEST_FLAG_TAGGED);
        const SimLinkTest::Message* reply = client.WaitFor([request](const SimLinkTest::Message& m) {
            return m.Id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA &&
                   m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwRequestID == request;
        });
        if (reply == nullptr) return -1e9f;
        const auto values = SimLinkTest::TaggedFloats(reply->As<SIMCONNECT_RECV_SIMOBJECT_DATA>());
        return values.empty() ? -1e9f : values[0].second;
    }

    // Waits (up to 120 s) until simhost's variable passes the value.
    bool WaitUntil(const char* name, const char* unit, const std::function<bool(float)>& reached) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < end) {
            const float v = Read(name, unit);
            if (reached(v)) return true;
            Wait(0.25);
        }
        return false;
    }

    // Display select pushes, taken one per step by the stand-in panel.
    void Push(const std::string& buttons) {
        TestSupport::WriteTextFile(work / "push.new", buttons);
        ASSERT_EQ(std::rename((work / "push.new").c_str(), (work / "push.txt").c_str()), 0);
        for (int i = 0; i < 200 && access((work / "push.txt").c_str(), F_OK) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few frames to draw it
    }

    void Wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            client.Dispatch();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void FindDeck() {
        for (int i = 0; i < 600 && window == 0; ++i) {
            window = x.FindWindow("Orvanta Varnel 1.0", 0);
            if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(window, 0u) << TestSupport::ReadTextFile(work / "stderr.txt");
    }

    // Captures the window into flight-NAME.png and keeps the pixels for the checks.
    void Capture(const std::string& name, int expectedWidth = 1024, int expectedHeight = 768) {
        int width = 0, height = 0;
        pixels = x.Capture(window, &width, &height);
        ASSERT_EQ(width, expectedWidth);
        ASSERT_EQ(height, expectedHeight);
        captureWidth = width;
        std::vector<uint8_t> rgb;
        rgb.reserve(pixels.size() * 3);
        for (uint32_t p : pixels) {
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
        EXPECT_TRUE(Resources::WritePngRgb("flight-" + name + ".png", width, height, rgb));
    }

    // Captures until the picture shows what the check wants: the suite's pace under load decides
    // when a push or a start shows, so the bound is generous. The last capture is kept.
    bool CaptureUntil(const std::string& name, const std::function<bool()>& shows, int expectedWidth = 1024,
                      int expectedHeight = 768) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        for (;;) {
            Capture(name, expectedWidth, expectedHeight);
            if (shows()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            Wait(0.25);
        }
    }

    // Pixels of one colour inside a window rectangle (x, y from the top left).
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& is) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * captureWidth + x];
                count += is(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF) ? 1 : 0;
            }
        return count;
    }
    static bool Cyan(int r, int g, int b) { return r < 40 && g > 200 && b > 200; }
    static bool Amber(int r, int g, int b) { return r > 220 && g > 150 && g < 200 && b < 40; }
    static bool White(int r, int g, int b) { return r > 220 && g > 220 && b > 220; }
    static bool Grey(int r, int g, int b) { return r == g && g == b && r > 70 && r < 90; }
    static bool Green(int r, int g, int b) { return r < 60 && g > 200 && b < 60; }

    TestSupport::XvfbServer xvfb{1920, 1080};
    SimLinkTest::SimhostProcess simhost{{"--rate", "10", "--navdata", VARNEL_BUILD_DATA_DIR "/navdata", "--airports",
                                         SAMPLE_AIRPORTS, "--start", "KJFK/04L"}};
    TestSupport::TempFolder work;
    TestSupport::TempFolder home;
    TestSupport::XClient x{xvfb.Name()};
    SimLinkTest::Client client;
    unsigned long window = 0;
    pid_t pid = -1;
    DWORD nextEvent = kFirstEvent;
    std::vector<uint32_t> pixels;
    int captureWidth = 1024;
};

}  // namespace

TEST_F(FlightScreens, EngineStartAndTakeOffOnEveryUnit) {
    ASSERT_NE(simhost.Port(), 0);
    StartVarnel();
    FindDeck();
    ASSERT_GE(client.Open("OrdaScenario"), 0);

    // Cold and dark: no display select panel is loaded, so the pilots' displays say so.
    EXPECT_TRUE(CaptureUntil("1-cold", [&] {
        return Count(0, 0, 1024, 768, Amber) > 200 &&    // "Missing YAD connection"
               Count(0, 0, 170, 60, Grey) > 5000 &&      // AUX two's band, top left of CODU
               Count(853, 384, 1024, 430, Grey) > 5000;  // AUX one's band, right of FOODU
    }));

    // The systems page beside the first officer's map (FOIDU, bottom left) as the engines start.
    Push("2");
    Transmit("ENGINE_AUTO_START", 0);
    EXPECT_TRUE(CaptureUntil("2-engine-start", [&] {
        return Count(0, 384, 256, 768, Cyan) > 500 &&   // frames, labels and wheel boxes
               Count(0, 384, 256, 768, White) > 100;    // hydraulic and wheel values, pointers
    }));
    EXPECT_TRUE(WaitUntil("TURB ENG N1:2", "Percent over 100", [](float n1) { return n1 > 0.18f; }));
    Capture("2-engine-start");

    // Take-off: flaps 5 (detent 2 of 8), full thrust, rotate at 150 kt, capture once in the air.
    Transmit("BRAKES_OFF", 0);
    Transmit("FLAPS_SET", 16383 / 8 * 2);
    Transmit("AUTO_THROTTLE_TO_GA", 0);  // the armed autothrottle would pull a lever pushed by hand back
    EXPECT_TRUE(WaitUntil("GENERAL ENG THROTTLE LEVER POSITION:1", "Percent over 100", [](float t) { return t > 0.9f; }));
    EXPECT_TRUE(WaitUntil("AIRSPEED INDICATED", "knots", [](float kt) { return kt > 150.0f; }));
    Transmit("AXIS_ELEVATOR_SET", -6000);
    EXPECT_TRUE(WaitUntil("SIM ON GROUND", "Bool", [](float onGround) { return onGround == 0.0f; }));
    Wait(2.0);
    Capture("3-take-off");
    EXPECT_GT(Count(0, 384, 256, 768, Cyan), 500);

    // The engine display moves to the first officer's side, the systems page to the captain's.
    Push("5 2");
    EXPECT_TRUE(CaptureUntil("4-moved", [&] {
        return Count(768, 0, 1024, 384, Cyan) > 500 &&  // SYS in CIDU's right half
               Count(768, 0, 1024, 384, Green) == 0 &&  // and no engine display there
               Count(0, 384, 256, 768, Green) > 500;    // the engine display (its green flaps
                                                        // annunciator) now left on FOIDU
    }));
}

// The Config.txt the suite ships (the one make run starts with) puts the four units side by side
// along the top of the flight-deck window, 480 x 360 each.
TEST_F(FlightScreens, ShippedConfigShowsTheFourUnits) {
    ASSERT_NE(simhost.Port(), 0);
    TestSupport::CopyFile(SHIPPED_CONFIG, work / "Config.txt");
    StartVarnel();
    FindDeck();
    ASSERT_GE(client.Open("OrdaScenario"), 0);
    // Window rows count from the top: the units fill rows 20 to 379.
    EXPECT_TRUE(CaptureUntil(
        "shipped-config",
        [&] {
            return Count(0, 20, 160, 60, Grey) > 4000 &&       // CODU: AUX two, its left third
                   Count(160, 20, 480, 380, Amber) > 100 &&    // CODU: captain's PFD
                   Count(480, 20, 720, 380, Amber) > 100 &&    // CIDU: captain's map, left half
                   Count(960, 20, 1440, 380, Amber) > 100 &&   // FOIDU: first officer's map
                   Count(1440, 20, 1760, 380, Amber) > 100 &&  // FOODU: first officer's PFD
                   Count(1760, 20, 1920, 60, Grey) > 4000;     // FOODU: AUX one, its right third
        },
        1920, 1080));
}
