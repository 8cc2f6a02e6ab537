// The plug-in start-up helper on its own: which sink the line goes to, the path it names, the
// system it keeps and the thread it remembers.
#include "shared/plugin/plugin_start.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shared/debug/debug.h"
#include "tests/support/log_capture.h"
#include "tests/support/null_system.h"

namespace {

// The host's sink as a plug-in sees it: it collects lines without installing itself.
class HostSink : public IDebug {
public:
    // Lines may arrive from several threads, so both writing and copying hold the lock.
    // StripLogLine turns each line into the level-and-message form the tests compare.
    void Write(const char* line) override {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(TestSupport::StripLogLine(line));
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> guard(lock);
        return lines;
    }

private:
    std::mutex lock;
    std::vector<std::string> lines;
};

// A host whose GetDebug hands out its own sink, giving Begin a sink to adopt.
class HostWithSink : public TestSupport::NullSystem {
public:
    IDebug* GetDebug() override { return &sink; }
    HostSink sink;
};

// Resolves links, so two spellings of one file compare equal. A path that cannot be resolved gives
// an empty string, which the test asserts against.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// TearDown ends each start-up, so the next test begins with no system kept. ownSink is the sink in
// force whenever no host offers one, as the tests below check.
class PluginStartTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogFolding(); }
    void TearDown() override { PluginStart::End(); }

    TestSupport::LogCapture ownSink;
};

// The helper is linked into this test program, so the file holding its code is the test executable
// itself.
TEST_F(PluginStartTest, OwnPathIsTheFileThatHoldsTheCode) {
    std::string own = RealPath(PluginStart::OwnPath());
    ASSERT_FALSE(own.empty()) << PluginStart::OwnPath();
    EXPECT_EQ(own, RealPath("/proc/self/exe"));
}

TEST_F(PluginStartTest, AdoptsTheHostsSinkAndAnnouncesItselfThere) {
    HostWithSink host;
    PluginStart::Begin(&host);
    // Begin switches the process-wide sink to the host's and keeps the system pointer that System
    // returns.
    EXPECT_EQ(GetDebugSink(), &host.sink);
    EXPECT_EQ(PluginStart::System(), &host);
    const std::string line = "info: Module '" + std::string(PluginStart::OwnPath()) + "' activated";
    EXPECT_EQ(host.sink.Lines(), std::vector<std::string>{line});
    // The activation line goes only to the adopted sink.
    EXPECT_TRUE(ownSink.Messages().empty()) << "nothing through the plug-in's own sink";

    Log(kLogInfo, "Test", "after start-up");
    EXPECT_EQ(host.sink.Lines().back(), "info: after start-up");
    // End forgets the system, so System answers null afterwards.
    PluginStart::End();
    EXPECT_EQ(PluginStart::System(), nullptr);
    // The host's sink is destroyed at the end of this test, so the sink is set back to ownSink
    // first.
    SetDebugSink(&ownSink);  // the host's sink goes with this test
}

TEST_F(PluginStartTest, HostWithoutSinkLeavesTheOwnOne) {
    // There is nothing to adopt, so the own sink stays in force.
    TestSupport::NullSystem host;  // GetDebug answers null
    PluginStart::Begin(&host);
    EXPECT_EQ(GetDebugSink(), &ownSink);
    EXPECT_TRUE(ownSink.Contains("Module '" + std::string(PluginStart::OwnPath()) + "' activated"));
}

TEST_F(PluginStartTest, NullSystemKeepsTheOwnSinkAndStillAnnounces) {
    PluginStart::Begin(nullptr);
    EXPECT_EQ(GetDebugSink(), &ownSink);
    EXPECT_EQ(PluginStart::System(), nullptr);
    EXPECT_EQ(ownSink.Messages(),
              std::vector<std::string>{"info: Module '" + std::string(PluginStart::OwnPath()) + "' activated"});
    // Calling Begin from this thread makes it the remembered main thread.
    EXPECT_TRUE(PluginStart::OnMainThread());
}

TEST_F(PluginStartTest, RemembersTheThreadThatLoadedIt) {
    std::thread::id loader;
    bool onMainInside = false;
    // Run on another thread, Begin remembers that thread as the main one, so the test's own thread
    // no longer counts as main.
    std::thread([&] {
        loader = std::this_thread::get_id();
        PluginStart::Begin(nullptr);
        onMainInside = PluginStart::OnMainThread();
    }).join();
    EXPECT_EQ(PluginStart::MainThread(), loader);
    EXPECT_TRUE(onMainInside);
    EXPECT_FALSE(PluginStart::OnMainThread()) << "the test's thread did not load it";

    // A second Begin replaces the remembered thread with the caller's.
    PluginStart::Begin(nullptr);
    EXPECT_EQ(PluginStart::MainThread(), std::this_thread::get_id()) << "a reload remembers the new thread";
}

}  // namespace
