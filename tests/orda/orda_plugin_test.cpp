// ORDA loaded by the host's plug-in list as the host loads it: it provides no block and accepts
// only display select pushes, every button, one per step.
#include <gtest/gtest.h>

#include "host/plugins/plugin_list.h"
#include "tests/support/null_system.h"
#include "tests/support/temp_folder.h"
#include "varnel/data_display_select.h"
#include "varnel/data_ids.h"

TEST(OrdaPlugin, AcceptsOnlyDisplaySelectPushes) {
    TestSupport::TempFolder folder;
    TestSupport::MakeFolders(folder / "Plugins");
    TestSupport::CopyFile(ORDA_PLUGIN, folder / "Plugins/ORDA.so");
    TestSupport::NullSystem host;
    Plugins::PluginList plugins;
    plugins.Load(&host, folder / "Plugins");
    ASSERT_EQ(plugins.Count(), 1u);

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
