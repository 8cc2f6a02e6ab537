// ORDA loaded by the host's plug-in list as the host loads it: it provides no block and accepts
// only display select pushes, every button, one per step.
#include <gtest/gtest.h>

#include <string>

#include "host/plugins/plugin_list.h"
#include "tests/support/null_system.h"
#include "tests/support/temp_folder.h"
#include "varnel/data_display_select.h"
#include "varnel/data_ids.h"
#include "varnel/i_debug.h"

namespace {

// The host always hands its log sink over; without one the plug-in would open its own, which is
// never freed and shows as a leak once the library is unmapped.
class HostWithSink : public TestSupport::NullSystem {
public:
    class Sink : public IDebug {
    public:
        void Write(const char* line) override { text += line; }
        std::string text;
    };
    IDebug* GetDebug() override { return &sink; }
    Sink sink;
};

}  // namespace

TEST(OrdaPlugin, AcceptsOnlyDisplaySelectPushes) {
    TestSupport::TempFolder folder;
    TestSupport::MakeFolders(folder / "Plugins");
    TestSupport::CopyFile(ORDA_PLUGIN, folder / "Plugins/ORDA.so");
    HostWithSink host;
    Plugins::PluginList plugins;
    plugins.Load(&host, folder / "Plugins");
    ASSERT_EQ(plugins.Count(), 1u);
    EXPECT_NE(host.sink.text.find("ORDA.so' activated"), std::string::npos) << host.sink.text;

    for (int32_t id = 0; id < kDataIdCount; ++id) EXPECT_EQ(plugins.ProviderOf(id), -1) << id;
    DataDisplaySelect push;
    for (int32_t button = 1; button <= 5; ++button) {
        push.button = button;
        EXPECT_TRUE(plugins.SetData(kDataDisplaySelect, &push)) << button;
        plugins.SimulationStep(0.01f);
    }
    push.button = 2;
    for (int32_t other : {kDataYADCommandCaptain, kDataYADCommandFirstOfficer, kDataBaroSet, kDataSetClock})
        EXPECT_FALSE(plugins.SetData(other, &push)) << other;
    plugins.Unload();
}
