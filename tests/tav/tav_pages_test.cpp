// The plug-in serving the stored pages the build makes in data/html: the waiting page comes back
// exactly as written in the page sources, whatever was asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <regex>
#include <thread>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "tests/tav/tav_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

// TAV is the only plug-in loaded. Port 0 lets the server take any free port and log it, and the
// expression reads the trailing digits after an optional address.
TEST(TavPages, TheBuildsStoredPagesAreServed) {
    Config::ClearRegistry();
    TestSupport::TempFolder folder;
    TestSupport::MakeFolders(folder / "Plugins");
    TestSupport::CopyFile(TAV_PLUGIN, folder / "Plugins/TAV.so");
    std::string text = "class Settings\n{\n  TAVServerPort = 0;\n}\n";
    Config::Data data("Config.txt");
    ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(BUILD_DIR), 0);  // where data/html is, as for the program

    TestSupport::LogCapture log;
    System system;
    system.LoadPlugins(folder / "Plugins");
    int port = 0;
    std::regex running("TAV Server is running \\((?:.*:)?(\\d+)\\)\\.");
    // Up to 6000 tries, 10 ms apart, so about a minute passes before the test gives up.
    for (int attempt = 0; attempt < 6000 && port == 0; ++attempt) {
        for (const std::string& line : log.Messages()) {
            std::smatch match;
            if (std::regex_search(line, match, running)) port = std::atoi(match[1].str().c_str());
        }
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(port, 0);
    std::string waiting = TestSupport::ReadTextFile(std::string(WEB_SOURCE_DIR) + "/default.html");
    // Every path gets the waiting page with text/html, even the one ending in .svg.
    for (const char* path : {"/", "/index.html", "/aircraft.svg"}) {
        TavTest::HttpReply reply = TavTest::Get(port, path);
        EXPECT_EQ(reply.status, "200 OK") << path;
        EXPECT_EQ(reply.headers["Content-Type"], "text/html") << path;
        EXPECT_EQ(reply.body, waiting) << path;
    }
    // A path that leaves the web root is refused with 404.
    EXPECT_EQ(TavTest::Get(port, "/../Config.txt").status, "404 Not Found");
    // The plug-ins are unloaded before the working folder and the settings registry are restored.
    system.GetPlugins().Unload();
    EXPECT_EQ(chdir(previous), 0);
    Config::ClearRegistry();
}

}  // namespace
