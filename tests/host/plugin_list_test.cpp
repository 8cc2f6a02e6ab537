// Loading plug-ins from a folder, the capability scan, routed reads, broadcast writes and
// unloading, with the test plug-ins built beside this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "tests/host/plugins/test_block.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using TestSupport::LogCapture;

namespace {

class PluginFolder : public ::testing::Test {
protected:
    // Each test gets a fresh Plugins folder inside its own temporary folder.
    void SetUp() override { TestSupport::MakeFolders(plugins()); }

    std::string plugins() const { return folder / "Plugins"; }
    // Copies a built library under a chosen name, so the name alone decides ordering and whether
    // the extension is accepted.
    void Put(const char* library, const std::string& name) { TestSupport::CopyFile(library, plugins() + "/" + name); }

    static bool Has(const std::vector<std::string>& messages, const std::string& message) {
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
    static size_t IndexOf(const std::vector<std::string>& messages, const std::string& message) {
        // A missing message gets index messages.size(), which is past every found one.
        return std::find(messages.begin(), messages.end(), message) - messages.begin();
    }

    TestSupport::TempFolder folder;
};

}  // namespace

TEST_F(PluginFolder, LoadsLibrariesByExtensionInNameOrder) {
    Put(TEST_PLUGIN_1, "a_first.so");
    // The uppercase .SO is loaded. ".so.bak", a bare name and ".txt" are not even tried.
    Put(TEST_PLUGIN_2, "b_second.SO");
    Put(TEST_PLUGIN_1, "c_backup.so.bak");
    Put(TEST_PLUGIN_1, "noextension");
    TestSupport::WriteTextFile(plugins() + "/d_notes.txt", "not a library");
    LogCapture capture;
    System system;
    system.LoadPlugins(plugins());

    auto records = system.GetPlugins().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->path, plugins() + "/a_first.so");
    EXPECT_EQ(records[1]->path, plugins() + "/b_second.SO");
    auto messages = capture.Messages();
    for (const char* skipped : {"c_backup.so.bak", "noextension", "d_notes.txt"})
        EXPECT_FALSE(Has(messages, "info: Loading plugin - " + plugins() + "/" + skipped)) << skipped;

    // Each plug-in's own lines land in the host's sink in call order.
    size_t loadA = IndexOf(messages, "info: Loading plugin - " + plugins() + "/a_first.so");
    // For each library, the host's loading line comes first, then the plug-in's OnLoad line, then
    // the capability scan, all before the next library is loaded.
    size_t onLoadA = IndexOf(messages, "info: variant 1 loaded");
    size_t scanA = IndexOf(messages, "info: Reading plugin capabilities.");
    size_t loadB = IndexOf(messages, "info: Loading plugin - " + plugins() + "/b_second.SO");
    EXPECT_LT(loadA, onLoadA);
    EXPECT_LT(onLoadA, scanA);
    EXPECT_LT(scanA, loadB);
    EXPECT_TRUE(Has(messages, "info: Module '" + plugins() + "/a_first.so' activated"));
    // Unloads while the copied libraries still exist in the temporary folder.
    system.GetPlugins().Unload();
}

TEST_F(PluginFolder, LaterProviderTakesTheIdOverWithOneErrorLine) {
    Put(TEST_PLUGIN_1, "a.so");
    Put(TEST_PLUGIN_2, "b.so");
    LogCapture capture;
    System system;
    system.LoadPlugins(plugins());

    const std::string twice =
        "error: Two plugins with same capability. - '" + plugins() + "/b.so' - '" + plugins() + "/a.so'";
    auto messages = capture.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), twice), 1);

    struct Read {
        int32_t id;
        bool answered;
        int32_t variant;
    };
    // ID 2 is answered by variant 1. IDs 5 and 7 are answered by variant 2, which took 5 over. IDs
    // 3 and 0 have no provider.
    const Read reads[] = {{2, true, 1}, {5, true, 2}, {7, true, 2}, {3, false, 0}, {0, false, 0}};
    for (const Read& read : reads) {
        void* out = nullptr;
        EXPECT_EQ(system.GetData(read.id, &out), read.answered) << read.id;
        if (read.answered) {
            EXPECT_EQ(static_cast<TestBlock*>(out)->variant, read.variant) << read.id;
        }
    }
    // 1 is the record index of b.so, the second library loaded.
    EXPECT_EQ(system.GetPlugins().ProviderOf(5), 1);
    system.GetPlugins().Unload();
}

TEST_F(PluginFolder, OutOfRangeReadsLeaveTheOutPointerAlone) {
    Put(TEST_PLUGIN_1, "a.so");
    LogCapture capture;
    System system;
    system.LoadPlugins(plugins());
    for (int32_t id : {-1, 67, 70}) {
        // Set to a non-null, recognisable value so that any write to it would show.
        void* out = &system;
        // -1 lies below the table, and 67 and 70 lie beyond what is answered.
        EXPECT_FALSE(system.GetData(id, &out)) << id;
        EXPECT_EQ(out, &system) << id;
    }
    system.GetPlugins().Unload();
}

TEST_F(PluginFolder, WritesReachEveryPluginThatAccepts) {
    Put(TEST_PLUGIN_1, "a.so");
    Put(TEST_PLUGIN_2, "b.so");
    Put(TEST_PLUGIN_3, "c.so");
    LogCapture capture;
    System system;
    system.LoadPlugins(plugins());
    void* a = nullptr;
    void* b = nullptr;
    // a is variant 1's block (ID 2) and b is variant 2's (ID 7), so each shows the writes that
    // reached it.
    ASSERT_TRUE(system.GetData(2, &a));
    ASSERT_TRUE(system.GetData(7, &b));

    int32_t value = 77;
    EXPECT_TRUE(system.SetData(21, &value)) << "both accept 21";
    EXPECT_EQ(static_cast<TestBlock*>(a)->lastWrite, 77);
    EXPECT_EQ(static_cast<TestBlock*>(b)->lastWrite, 77);

    value = 5;
    EXPECT_TRUE(system.SetData(30, &value)) << "only the first accepts 30";
    EXPECT_EQ(static_cast<TestBlock*>(a)->lastWrite, 5);
    // b still counts one write: only the write to 21 reached it.
    EXPECT_EQ(static_cast<TestBlock*>(b)->writes, 1);

    EXPECT_FALSE(system.SetData(99, &value)) << "nobody accepts 99, IDs beyond the table included";
    system.GetPlugins().Unload();
}

TEST_F(PluginFolder, MissingExportsAreInfoAndBrokenLibrariesAreSkipped) {
    Put(TEST_EMPTY_LIBRARY, "a_empty.so");
    Put(TEST_PLUGIN_3, "b_partial.so");
    // A text file with a library extension fails to open. It is logged as a warning and skipped.
    TestSupport::WriteTextFile(plugins() + "/c_broken.so", "this is not an ELF file");
    Put(TEST_PLUGIN_1, "d_good.so");
    LogCapture capture;
    System system;
    system.LoadPlugins(plugins());

    auto messages = capture.Messages();
    // Each of the six entry points, missing from the empty library, is reported at info level.
    for (const char* callback : {"OnLoad", "OnUnload", "OnSimulationStep", "OnDraw", "GetData", "SetData"})
        EXPECT_TRUE(Has(messages, std::string("info: ") + callback + " callback not registered")) << callback;
    EXPECT_TRUE(Has(messages, "warning: Failed to load plugin - " + plugins() + "/c_broken.so"));
    auto records = system.GetPlugins().Records();
    // The three records are a_empty, b_partial and d_good. With c_broken absent, d_good is at
    // index 2.
    ASSERT_EQ(records.size(), 3u) << "a library without any entry point still loads";
    EXPECT_EQ(records[0]->path, plugins() + "/a_empty.so");
    EXPECT_EQ(records[2]->path, plugins() + "/d_good.so");

    // A step and a draw must run over libraries that lack those callbacks. Only d_good logs its
    // step.
    system.SimulationStep(0.0f);
    DisplayInfo info{1, 0, 0, 10, 10};
    system.GetPlugins().Draw(&info);
    EXPECT_TRUE(Has(capture.Messages(), "info: variant 1 step 1 dt zero"));
    system.GetPlugins().Unload();
}

TEST_F(PluginFolder, EmptyOrMissingFolderGivesAHostWithoutPlugins) {
    LogCapture capture;
    System system;
    system.LoadPlugins(folder / "absent");
    // The missing folder yields that one warning. The second load, from an existing but empty
    // folder, adds no plug-ins.
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"warning: Can not list directory : " + (folder / "absent")});
    system.LoadPlugins(plugins());
    EXPECT_EQ(system.GetPlugins().Count(), 0u);
    void* out = nullptr;
    EXPECT_FALSE(system.GetData(2, &out));
    int32_t value = 1;
    EXPECT_FALSE(system.SetData(21, &value));
    // On a host with no plug-ins, every call returns without effect.
    system.SimulationStep(0.0f);
    system.GetPlugins().Unload();
}

TEST_F(PluginFolder, UnloadingTakesEachPluginOffTheBusBeforeItIsFreed) {
    Put(TEST_PLUGIN_1, "a.so");
    Put(TEST_PLUGIN_2, "b.so");
    LogCapture capture;
    System system;
    system.LoadPlugins(plugins());
    // Drops the loading messages, so only the unload lines are compared.
    capture.Clear();
    system.GetPlugins().Unload();

    // In load order, each plug-in's own line comes before the host's "Plugin unloaded" line for
    // that library.
    const std::vector<std::string> expected = {
        "info: variant 1 unloading, block 2 gone",
        "info: Plugin unloaded - " + plugins() + "/a.so",
        "info: variant 2 unloading, block 2 gone",
        "info: Plugin unloaded - " + plugins() + "/b.so",
    };
    EXPECT_EQ(capture.Messages(), expected);
    EXPECT_EQ(system.GetPlugins().Count(), 0u);
    void* out = nullptr;
    // After unloading, no ID is answered any more.
    EXPECT_FALSE(system.GetData(5, &out));
}
