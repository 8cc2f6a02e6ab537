// Every plug-in of the build starting up: loaded by the host's loader it names its own library
// in the "activated" line, also next to all the others; loaded as the host loads it and handed
// no system at all it starts, steps and unloads without a crash, announcing itself through its
// own sink in Log.txt.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "varnel/data_ids.h"
#include "varnel/plugin_api.h"

namespace {

std::vector<std::string> PluginNames() {
    std::vector<std::string> names;
    std::stringstream list(VARNEL_PLUGIN_NAMES);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

std::string BuiltPlugin(const std::string& name) {
    return std::string(VARNEL_PLUGIN_DIR) + "/" + name + ".so";
}

// A loopback port bound but never listening: the simulator link's connection attempts are
// refused at once, and no other process can take the port meanwhile.
class RefusingPort {
public:
    RefusingPort() {
        socketFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (socketFd >= 0 && bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~RefusingPort() {
        if (socketFd >= 0) close(socketFd);
    }
    int port = 0;

private:
    int socketFd = -1;
};

// The suite around the plug-ins: settings that keep every one of them on its own (an instructor
// port of the system's choosing, empty navigation data), no simulator, a fresh user folder.
class PluginStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(refusing.port, 0);
        setenv("SIMCONNECT_ADDR", ("127.0.0.1:" + std::to_string(refusing.port)).c_str(), 1);
        Config::ClearRegistry();
        TestSupport::MakeFolders(folder / "Plugins");
        TestSupport::MakeFolders(folder / "navdata");
        std::string text = "class Settings\n{\n  navDataPathPrimary = \"" + folder / "navdata/" +
                           "\";\n  navDataPath = \"" + folder / "navdata/" + "\";\n  TAVServerPort = 0;\n}\n";
        Config::Data data("Config.txt");
        ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);
    }
    void TearDown() override {
        Config::ClearRegistry();
        unsetenv("SIMCONNECT_ADDR");
    }

    std::string Install(const std::string& name) {
        std::string path = folder / ("Plugins/" + name + ".so");
        TestSupport::CopyFile(BuiltPlugin(name), path);
        return path;
    }
    /// How many lines announce the library at path.
    int Announcements(const TestSupport::LogCapture& log, const std::string& path) const {
        int count = 0;
        for (const std::string& message : log.Messages())
            if (message == "info: Module '" + path + "' activated") ++count;
        return count;
    }

    RefusingPort refusing;
    TestSupport::TempFolder folder;
};

class EachPlugin : public PluginStartUp, public ::testing::WithParamInterface<std::string> {};

TEST_P(EachPlugin, HostLoaderSeesItNameItsOwnLibrary) {
    std::string path = Install(GetParam());
    TestSupport::LogCapture log;
    System system;
    system.LoadPlugins(folder / "Plugins");
    ASSERT_EQ(system.GetPlugins().Count(), 1u);
    EXPECT_EQ(Announcements(log, path), 1);
    system.GetPlugins().Unload();
}

TEST_P(EachPlugin, NullSystemIsAccepted) {
    // The plug-in's own sink writes to Log.txt in the user folder, which must exist for that.
    TestSupport::TempHome home;
    home.CreateUserFolder();
    std::string path = Install(GetParam());
    // Relative paths a plug-in falls back to without settings stay inside the test's folder.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);

    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto onLoad = reinterpret_cast<OnLoadFn>(dlsym(library, "OnLoad"));
    auto onUnload = reinterpret_cast<OnUnloadFn>(dlsym(library, "OnUnload"));
    auto onStep = reinterpret_cast<OnSimulationStepFn>(dlsym(library, "OnSimulationStep"));
    auto getData = reinterpret_cast<GetDataFn>(dlsym(library, "GetData"));
    ASSERT_TRUE(onLoad && onUnload && onStep && getData);

    // The host's order: load, capability scan, the first step with dt 0, more steps, unload.
    onLoad(nullptr);
    for (int32_t id = 0; id < kDataIdCount; ++id) getData(id, nullptr);
    onStep(0.0f);
    onStep(0.01f);
    onUnload();
    // Not closed: the plug-in's own log sink, used here for want of a host, is never freed (lines
    // may come from other threads while a process exits), and would show as a leak once unmapped.
    ASSERT_EQ(chdir(previous), 0);

    std::string logText = TestSupport::ReadTextFile(home.UserFolder() + "/Log.txt");
    EXPECT_NE(logText.find(") - (info) - Module '" + path + "' activated\r\n"), std::string::npos) << logText;
}

INSTANTIATE_TEST_SUITE_P(Built, EachPlugin, ::testing::ValuesIn(PluginNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(PluginStartUp, TogetherEachNamesItselfOnce) {
    std::vector<std::string> paths;
    for (const std::string& name : PluginNames()) paths.push_back(Install(name));
    TestSupport::LogCapture log;
    System system;
    system.LoadPlugins(folder / "Plugins");
    ASSERT_EQ(system.GetPlugins().Count(), paths.size());
    for (const std::string& path : paths) EXPECT_EQ(Announcements(log, path), 1) << path;
    system.GetPlugins().Unload();
}

}  // namespace
