// Settings from Config.txt: where the file is found, the host's switches, windows and displays
// with their messages, and saving back.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/config/config_data.h"
#include "host/settings/settings.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using TestSupport::LogCapture;

namespace {

// Every switch is set. limitFPS 60.9 must read as 60. Nd has no width or height, and Second has a
// negative x, no fullscreen and an empty Displays class. navDataPath is not read into a field
// here, but a save must keep it.
const char* const kFullFile = R"(class Settings
{
  vSync = 0;
  limitFPS = 60.9;
  sound = 1;
  showFPS = 1;
  mcpComPort = 3;
  navDataPath = "data/navdata";
  class Windows
  {
    class Main
    {
      name = "Main panel";
      x = 10; y = 20; width = 800; height = 600;
      fullscreen = 1;
      class Displays
      {
        class Pfd { type = "CODU"; x = 0; y = 0; width = 400; height = 400; }
        class Nd { type = "CIDU"; x = 400; y = 0; }
      }
    }
    class Second
    {
      x = -5; y = 0; width = 640; height = 480;
      class Displays { }
    }
  }
}
)";

// Loaded classes stay registered between loads, so the registry is cleared around every test and
// before every further load, keeping one load from seeing another's classes.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        Config::ClearRegistry();
        shipped = folder / "Config.txt";
    }
    void TearDown() override { Config::ClearRegistry(); }

    // The text becomes the shipped copy. A user copy under home.UserFolder() takes precedence over
    // it once one exists, as FirstSaveCreatesTheUserCopyWhichThenWins shows.
    bool Load(const std::string& text, Settings* settings) {
        TestSupport::WriteTextFile(shipped, text);
        return LoadSettings(settings, shipped);
    }

    TestSupport::TempHome home;
    TestSupport::TempFolder folder;
    std::string shipped;
};

// A Settings text with one window whose body is given.
std::string OneWindow(const std::string& window) {
    // The window is always named W, which the expected messages quote.
    return "class Settings { class Windows { class W { " + window + " } } }";
}

}  // namespace

// A complete file gives no message at all; display types read as codes, CODU as 1 and CIDU as 2.
TEST_F(SettingsFile, ReadsSwitchesWindowsAndDisplays) {
    Settings settings;
    LogCapture capture;
    ASSERT_TRUE(Load(kFullFile, &settings));
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(settings.vSync, 0);
    EXPECT_EQ(settings.limitFPS, 60) << "truncated toward zero";
    EXPECT_TRUE(settings.sound);
    EXPECT_TRUE(settings.showFPS);
    EXPECT_EQ(settings.mcpComPort, 3);
    ASSERT_EQ(settings.windows.size(), 2u);

    const WindowEntry& main = settings.windows[0];
    EXPECT_EQ(main.name, "Main panel");
    EXPECT_EQ((std::vector<int>{main.x, main.y, main.width, main.height}), (std::vector<int>{10, 20, 800, 600}));
    EXPECT_TRUE(main.fullscreen);
    ASSERT_EQ(main.displays.size(), 2u);
    EXPECT_EQ(main.displays[0].type, 1);
    EXPECT_EQ(main.displays[1].type, 2);
    EXPECT_EQ(main.displays[1].x, 400);
    EXPECT_EQ(main.displays[1].width, 0) << "width and height default to 0";

    const WindowEntry& second = settings.windows[1];
    EXPECT_FALSE(second.fullscreen) << "windowed without the key";
    EXPECT_EQ(second.x, -5);
    EXPECT_TRUE(second.displays.empty()) << "an empty Displays class opens a window with nothing";
}

// Defaults for absent keys: vSync 2, limitFPS 100, sound and showFPS off, multisample -1.
TEST_F(SettingsFile, AbsentKeysKeepTheDefaults) {
    Settings settings;
    ASSERT_TRUE(Load("class Settings { class Windows { } }", &settings));
    EXPECT_EQ(settings.vSync, 2);
    EXPECT_EQ(settings.limitFPS, 100);
    EXPECT_FALSE(settings.sound);
    EXPECT_FALSE(settings.showFPS);
    EXPECT_EQ(settings.multisample, -1) << "auto";
    EXPECT_TRUE(settings.windows.empty());
}

TEST_F(SettingsFile, MultisampleIsAutoOrASampleCount) {
    struct Case {
        const char* value;
        int32_t expected;
        bool complains;
    };
    // "auto" gives -1, and a number is truncated, 2.7 giving 2. An unknown word or a negative
    // count complains and leaves -1.
    const Case cases[] = {
        {"\"auto\"", -1, false}, {"0", 0, false}, {"4", 4, false}, {"2.7", 2, false},
        {"\"fast\"", -1, true},  {"-2", -1, true},
    };
    for (const Case& c : cases) {
        Config::ClearRegistry();
        LogCapture capture;
        Settings settings;
        ASSERT_TRUE(Load(std::string("class Settings { multisample = ") + c.value + "; class Windows { } }", &settings));
        EXPECT_EQ(settings.multisample, c.expected) << c.value;
        EXPECT_EQ(capture.Contains("Unknown multisample value", true), c.complains) << c.value;
    }
}

TEST_F(SettingsFile, BrokenWindowsAndDisplaysAreSkippedWithTheirMessage) {
    struct Case {
        std::string window;
        std::string message;
        size_t windows;
        size_t displays;
    };
    const std::string rect = "x = 0; y = 0; width = 100; height = 100; ";
    // Each case breaks one thing and expects exactly its one error. A window missing a coordinate
    // or its Displays class is dropped whole, while a broken display is dropped alone and its
    // window kept. A numeric type counts as missing, and "codu" is unknown because names are
    // case-sensitive. In the last case D is dropped and E still read.
    const Case cases[] = {
        {"y = 0; width = 1; height = 1; class Displays { }", "Missing yxconfig value for window 'W'.", 0, 0},
        {"x = 0; width = 1; height = 1; class Displays { }", "Missing y config value for window 'W'.", 0, 0},
        {"x = 0; y = 0; height = 1; class Displays { }", "Missing width config value for window 'W'.", 0, 0},
        {"x = 0; y = 0; width = 1; class Displays { }", "Missing height config value for window 'W'.", 0, 0},
        {rect, "Missing Displays class for window 'W'.", 0, 0},
        {rect + "class Displays { class D { x = 0; y = 0; } }", "Missing type config value for display 'D'.", 1, 0},
        {rect + "class Displays { class D { type = \"codu\"; x = 0; y = 0; } }",
         "Unknown display type 'codu' for display 'D'.", 1, 0},
        {rect + "class Displays { class D { type = 5; x = 0; y = 0; } }", "Missing type config value for display 'D'.",
         1, 0},
        {rect + "class Displays { class D { type = \"GEAR\"; y = 0; } }", "Missing x config value for display 'D'.", 1,
         0},
        {rect + "class Displays { class D { type = \"GEAR\"; x = 0; } }", "Missing y config value for display 'D'.", 1,
         0},
        {rect + "class Displays { class D { type = \"GEAR\"; x = 0; } class E { type = \"STAB_TRIM\"; x = 1; y = 2; } }",
         "Missing y config value for display 'D'.", 1, 1},
    };
    for (const Case& c : cases) {
        Config::ClearRegistry();
        Settings settings;
        LogCapture capture;
        ASSERT_TRUE(Load(OneWindow(c.window), &settings)) << c.message;
        // capture is created fresh in each round, so this list holds only the current case's
        // message.
        EXPECT_EQ(capture.Messages(), std::vector<std::string>{"error: " + c.message});
        ASSERT_EQ(settings.windows.size(), c.windows) << c.message;
        if (c.windows) {
            EXPECT_EQ(settings.windows[0].displays.size(), c.displays) << c.message;
        }
    }
}

TEST_F(SettingsFile, EveryDisplayTypeNameHasItsCode) {
    const char* names[] = {"Empty", "CODU", "CIDU", "FOIDU", "FOODU", "CYAD", "FOYAD",
                           "MCP", "CPEX", "FOPEX", "WEKO", "DSP", "GEAR", "STAB_TRIM"};
    // Codes 0 to 13 follow the table order both ways, so WEKO is 10; an unknown name, even one
    // differing only in case, gives -1.
    for (int code = 0; code < 14; ++code) {
        EXPECT_EQ(DisplayTypeFromName(names[code]), code);
        EXPECT_STREQ(DisplayTypeName(code), names[code]);
    }
    EXPECT_EQ(DisplayTypeFromName("Codu"), -1);
}

TEST_F(SettingsFile, MissingSettingsOrWindowsFailsTheLoad) {
    Settings settings;
    LogCapture capture;
    // No Settings class fails silently, while a Settings class without Windows fails with one
    // message. capture is not cleared between them, so the list only holds the second message
    // because the first load logged nothing.
    EXPECT_FALSE(Load("class Other { }", &settings));
    EXPECT_TRUE(capture.Messages().empty());

    Config::ClearRegistry();
    EXPECT_FALSE(Load("class Settings { vSync = 1; }", &settings));
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"error: Missing Windows class."});

    Config::ClearRegistry();
    capture.Clear();
    // Neither a shipped file nor a user copy exists here.
    EXPECT_FALSE(LoadSettings(&settings, folder / "absent.txt")) << "no file anywhere";
}

TEST_F(SettingsFile, SyntaxErrorKeepsWhatCameBefore) {
    Settings settings;
    LogCapture capture;
    // The stray ";" after the Settings class is a syntax error, yet the load succeeds with the
    // window read before it and one "Unexpected symbol." message.
    ASSERT_TRUE(Load(OneWindow("x = 0; y = 0; width = 1; height = 1; class Displays { } ") + " ;", &settings));
    EXPECT_EQ(settings.windows.size(), 1u);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_NE(capture.Messages()[0].find("Unexpected symbol."), std::string::npos);
}

TEST_F(SettingsFile, FirstSaveCreatesTheUserCopyWhichThenWins) {
    Settings settings;
    ASSERT_TRUE(Load(kFullFile, &settings));
    ASSERT_FALSE(TestSupport::FileExists(home.UserFolder())) << "no Documents folder on a fresh desktop";
    // The save creates the missing user folder. Nesting indents two spaces a level, so the keys of
    // the display Pfd, five levels deep under Settings, Windows, Main and Displays, start at 10
    // spaces.
    ASSERT_TRUE(SaveSettings());
    std::string saved = TestSupport::ReadTextFile(home.UserFolder() + "/Config.txt");
    EXPECT_NE(saved.find("  limitFPS = 60.900000;\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("  navDataPath = \"data/navdata\";\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("          type = \"CODU\";\r\n"), std::string::npos) << saved;

    // From now on the user copy is the one chosen, so the shipped limitFPS 5 is ignored and 60 is
    // read.
    EXPECT_EQ(ChooseConfigPath(shipped), home.UserFolder() + "/Config.txt");
    TestSupport::WriteTextFile(shipped, "class Settings { limitFPS = 5; class Windows { } }");
    Config::ClearRegistry();
    Settings again;
    ASSERT_TRUE(LoadSettings(&again, shipped));
    EXPECT_EQ(again.limitFPS, 60) << "the user copy shadows the shipped one";
    EXPECT_EQ(again.windows.size(), 2u);
}

TEST_F(SettingsFile, SaveWritesOnlyTheSettingsClass) {
    Settings settings;
    ASSERT_TRUE(Load(std::string("class Extra { a = 1; }\n") + kFullFile, &settings));
    ASSERT_TRUE(SaveSettings());
    std::string saved = TestSupport::ReadTextFile(home.UserFolder() + "/Config.txt");
    // Only the Settings class is written: the file starts with it and Extra is gone.
    EXPECT_EQ(saved.rfind("class Settings\r\n{\r\n", 0), 0u);
    EXPECT_EQ(saved.find("Extra"), std::string::npos);
}

TEST_F(SettingsFile, StoreLayoutWritesRectanglesBackToTheirDisplays) {
    Settings settings;
    // The first window is skipped, so positions in the file and in the settings differ.
    ASSERT_TRUE(Load(R"(class Settings { class Windows {
        class Broken { y = 0; width = 1; height = 1; class Displays { } }
        class Good { x = 0; y = 0; width = 800; height = 600; class Displays {
            class Bad { type = "nope"; x = 0; y = 0; }
            class A { type = "CODU"; x = 1; y = 2; width = 3; height = 4; }
            class B { type = "WEKO"; x = 5; y = 6; } } } } })",
                     &settings));
    // Broken and Bad are skipped, so settings hold Good's A and B at indexes 0 and 1, while the
    // file has them as the second window's second and third displays.
    ASSERT_EQ(settings.windows.size(), 1u);
    ASSERT_EQ(settings.windows[0].displays.size(), 2u);
    settings.windows[0].displays[0].x = 100;
    // B's entry is rebuilt with B's own source, and the reload shows the rectangle written onto B,
    // including the width and height it lacked.
    settings.windows[0].displays[1] = DisplayEntry{10, 50, 60, 70, 80, settings.windows[0].displays[1].source};
    ASSERT_TRUE(StoreLayout(settings));

    Config::ClearRegistry();
    Settings back;
    ASSERT_TRUE(LoadSettings(&back, shipped));
    ASSERT_EQ(back.windows.size(), 1u);
    ASSERT_EQ(back.windows[0].displays.size(), 2u);
    const DisplayEntry& a = back.windows[0].displays[0];
    const DisplayEntry& b = back.windows[0].displays[1];
    EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height}), (std::vector<int>{100, 2, 3, 4}));
    EXPECT_EQ((std::vector<int>{b.x, b.y, b.width, b.height}), (std::vector<int>{50, 60, 70, 80}))
        << "missing width and height are added";
}

// A user copy torn or emptied by a crash during a save, or otherwise unreadable, is kept aside as
// Config.txt.bad with a message, and the shipped copy is read; the next save writes a whole one.
TEST_F(SettingsFile, UnreadableUserCopyIsKeptAsideAndTheShippedOneUsed) {
    const std::string full = kFullFile;
    struct Case {
        const char* why;
        std::string text;
    };
    // Each case writes a bad user copy. The load falls back to the shipped text, which has 2
    // windows and limitFPS 60, and moves the bad copy byte for byte to Config.txt.bad. The
    // explicit length of 4 keeps the zero byte in the last case.
    const Case cases[] = {
        {"empty after a crash between truncating and writing", ""},
        {"cut in the middle of the windows", full.substr(0, full.find("class Second"))},
        {"cut inside a string", full.substr(0, full.find("Main panel") + 4)},
        {"Settings without its Windows", "class Settings { limitFPS = 30; }"},
        {"no Settings at all", "class Other { }"},
        {"not text", std::string("\x7f\x01\x00\xff", 4)},
    };
    home.CreateUserFolder();
    const std::string user = home.UserFolder() + "/Config.txt";
    for (const Case& c : cases) {
        Config::ClearRegistry();
        // The .bad file of the previous case is removed, so its check reads only this case's copy.
        unlink((user + ".bad").c_str());
        TestSupport::WriteTextFile(user, c.text);
        LogCapture capture;
        Settings settings;
        ASSERT_TRUE(Load(kFullFile, &settings)) << c.why;
        EXPECT_EQ(settings.windows.size(), 2u) << c.why;
        EXPECT_EQ(settings.limitFPS, 60) << c.why;
        EXPECT_TRUE(capture.Contains("The settings file \"" + user + "\" can not be read; it is kept as \"" + user +
                                     ".bad\" and the shipped settings are used."))
            << c.why;
        EXPECT_FALSE(TestSupport::FileExists(user)) << c.why;
        EXPECT_EQ(TestSupport::ReadTextFile(user + ".bad"), c.text) << c.why;
        ASSERT_TRUE(SaveSettings()) << c.why;
        Config::ClearRegistry();
        Settings again;
        LogCapture quiet;
        // With the shipped path absent, the load must succeed from the freshly saved user copy
        // alone, and without a "can not be read" message.
        ASSERT_TRUE(LoadSettings(&again, folder / "absent.txt")) << c.why << ": the new user copy is whole";
        EXPECT_EQ(again.windows.size(), 2u) << c.why;
        for (const std::string& message : quiet.Messages())
            EXPECT_EQ(message.find("can not be read"), std::string::npos) << c.why << ": " << message;
    }
}

// A save replaces the file in one step: a process killed at any moment of saving leaves the old
// settings or the new ones, never a cut file.
TEST_F(SettingsFile, SaveKilledAtAnyMomentLeavesAWholeFile) {
    Settings settings;
    // A large Settings class, so that a write takes a while.
    std::string big = "class Settings {\n";
    // 4000 keys of about 56 bytes each make some 220 KB, so a save lasts long enough to be
    // interrupted.
    for (int i = 0; i < 4000; ++i) big += "  key" + std::to_string(i) + " = \"" + std::string(40, 'v') + "\";\n";
    big += "  class Windows { }\n}\n";
    ASSERT_TRUE(Load(big, &settings));
    ASSERT_TRUE(SaveSettings());
    const std::string user = home.UserFolder() + "/Config.txt";
    const std::string before = TestSupport::ReadTextFile(user);
    // Each round's child saves in an endless loop until killed after 2 ms plus 1.5 ms a round,
    // from 2 to 18.5 ms, so kills land at different points of a save. The settings never change,
    // so every whole save equals before.
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) SaveSettings();
        }
        usleep(static_cast<useconds_t>(2000 + round * 1500));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        EXPECT_EQ(TestSupport::ReadTextFile(user), before) << "round " << round;
    }
}

// Strings have no escapes in Config.txt: a value that would not read back is refused and the
// file on disk stays as it was.
TEST_F(SettingsFile, StringsThatWouldNotReadBackAreNotSaved) {
    Settings settings;
    ASSERT_TRUE(Load(kFullFile, &settings));
    ASSERT_TRUE(SaveSettings());
    const std::string user = home.UserFolder() + "/Config.txt";
    const std::string before = TestSupport::ReadTextFile(user);
    for (const char* text : {"C:\\say \"hello\"", "two\nlines"}) {
        // The value is changed in the registered class that SaveSettings writes from. Each refusal
        // must log the message and leave the file unchanged.
        auto root = Config::FindRegisteredClass("Settings");
        root->FindValue("navDataPath")->SetString(text);
        LogCapture capture;
        EXPECT_FALSE(SaveSettings()) << text;
        EXPECT_TRUE(capture.Contains(
            "Config value \"navDataPath\" can not be saved: its text holds a double quote or a line break."))
            << text;
        EXPECT_EQ(TestSupport::ReadTextFile(user), before) << text;
    }
    // A tab and a carriage return read back as they are.
    Config::FindRegisteredClass("Settings")->FindValue("navDataPath")->SetString("a\tb\rc");
    ASSERT_TRUE(SaveSettings());
    Config::ClearRegistry();
    Settings back;
    ASSERT_TRUE(LoadSettings(&back, shipped));
    std::string path;
    ASSERT_TRUE(Config::FindRegisteredClass("Settings")->GetString("navDataPath", &path));
    EXPECT_EQ(path, "a\tb\rc");
}

TEST(TruncateToInt32, SaturatesInsteadOfOverflowing) {
    // Values truncate toward zero and saturate at the int32 limits, and NaN gives 0. The minimum
    // is written as -2147483647 - 1 because 2147483648 does not fit an int.
    EXPECT_EQ(TruncateToInt32(-2.9), -2);
    EXPECT_EQ(TruncateToInt32(1e300), 2147483647);
    EXPECT_EQ(TruncateToInt32(-1e300), -2147483647 - 1);
    EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
}
