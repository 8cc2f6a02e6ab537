// TOVA loaded by the host: its blocks through the bus, panel commands through ID 16 reaching a
// stand-in simulator link as ID 21, and a step with and without that link.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "host/system/system.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "varnel/data_fma.h"
#include "varnel/data_flight_director.h"
#include "varnel/data_ids.h"
#include "varnel/data_mcp.h"
#include "varnel/data_mcp_command.h"
#include "varnel/mcp_command.h"

namespace {

class TovaPlugin : public ::testing::Test {
protected:
    // Builds a Plugins folder inside the temp folder holding TOVA.so and, only when asked, the
    // link copied as A_LINK.so, then loads every plugin found there into a new System.
    void Load(bool withLink) {
        std::string plugins = folder / "Plugins";
        TestSupport::MakeFolders(plugins);
        if (withLink) TestSupport::CopyFile(FAKE_SIM_LINK, plugins + "/A_LINK.so");
        TestSupport::CopyFile(TOVA_PLUGIN, plugins + "/TOVA.so");
        tovaPath = plugins + "/TOVA.so";
        system = std::make_unique<System>();
        system->LoadPlugins(plugins);
    }
    // Plugins are unloaded while the System still exists, then the System is destroyed; system is
    // null if Load never ran.
    void TearDown() override {
        if (system) system->GetPlugins().Unload();
        system.reset();
    }
    template <typename T>
    T* Block(int32_t id) {
        void* out = nullptr;
        return system->GetData(id, &out) ? static_cast<T*>(out) : nullptr;
    }
    // Returns whether the System accepted the ID 16 write.
    bool Send(int32_t command, float value = 0.0f) {
        DataMcpCommand c{command, value};
        return system->SetData(kDataMcpCommand, &c);
    }
    /// The stand-in link's line for one ID 21 command it accepted.
    static std::string Forwarded(int32_t command, const char* value) {
        return "autopilot command " + std::to_string(command) + " " + value;
    }
    // Matches a whole captured line with the "info: " prefix, not a substring.
    bool Logged(const std::string& message) const {
        auto messages = log.Messages();
        return std::find(messages.begin(), messages.end(), "info: " + message) != messages.end();
    }

    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    std::unique_ptr<System> system;
    std::string tovaPath;
};

}  // namespace

TEST_F(TovaPlugin, ProvidesItsBlocksWithTheStartValues) {
    Load(false);
    EXPECT_TRUE(Logged("Module '" + tovaPath + "' activated"));
    DataMcp* mcp = Block<DataMcp>(kDataMcp);
    ASSERT_NE(mcp, nullptr);
    EXPECT_EQ(mcp->valid, 1);
    EXPECT_EQ(mcp->speed, 200.0f);
    EXPECT_EQ(mcp->altitude, 10000.0f);
    EXPECT_EQ(mcp->bankLimit, 30);
    EXPECT_EQ(mcp->flightDirectorLeft, 1);
    DataFma* fma = Block<DataFma>(kDataFma);
    ASSERT_NE(fma, nullptr);
    EXPECT_STREQ(fma->statusText, "FD");
    ASSERT_NE(Block<DataFlightDirector>(kDataFlightDirector), nullptr);
    EXPECT_EQ(Block<void>(kDataMcpCommand), nullptr) << "16 is a write";
}

// Without the link, steps compute nothing, yet an ID 16 command still lights ALT HOLD.
TEST_F(TovaPlugin, StepWithoutTheSimulatorLinkDoesNothing) {
    Load(false);
    system->SimulationStep(0.0f);
    system->SimulationStep(0.01f);
    EXPECT_EQ(Block<DataFlightDirector>(kDataFlightDirector)->computed, 0);
    EXPECT_TRUE(Send(kMcpAltitudeHold)) << "ID 16 is accepted";
    EXPECT_EQ(Block<DataMcp>(kDataMcp)->altitudeHold, 1);
    DataMcpCommand other{kMcpSpeedSet, 250.0f};
    EXPECT_FALSE(system->SetData(kDataAutopilotCommand, &other)) << "TOVA does not take ID 21";
}

// Commands are forwarded as soon as they are handled, before any step.
TEST_F(TovaPlugin, PanelCommandsReachTheSimulatorLink) {
    Load(true);
    EXPECT_TRUE(Send(kMcpCommandA));
    EXPECT_TRUE(Logged(Forwarded(kMcpMasterToggle, "0")));
    EXPECT_EQ(Block<DataMcp>(kDataMcp)->commandA, 1);
    EXPECT_STREQ(Block<DataFma>(kDataFma)->statusText, "FD") << "block 35 shows what the last step judged";

    EXPECT_TRUE(Send(kMcpHeadingSelect));
    EXPECT_TRUE(Logged(Forwarded(kMcpHeadingSelect, "0")));
    Send(kMcpHeadingSet, 120.0f);
    EXPECT_TRUE(Logged(Forwarded(kMcpHeadingSet, "120")));

    // The first step reads the link's blocks: it forwards heading hold on, replaces the panel's
    // bank limit of 30 with the link's 25, computes the roll bar and updates the FMA to HDG SEL
    // and CMD.
    system->SimulationStep(0.0f);
    EXPECT_TRUE(Logged(Forwarded(kMcpHeadingHoldOn, "0"))) << "heading hold kept on by the step";
    EXPECT_EQ(Block<DataMcp>(kDataMcp)->bankLimit, 25) << "the simulator's limit";
    const DataFlightDirector* fd = Block<DataFlightDirector>(kDataFlightDirector);
    EXPECT_EQ(fd->computed, 1);
    EXPECT_EQ(fd->rollBarVisible, 1);
    EXPECT_LT(fd->rollCommand, 0.0f) << "a right turn from 90 toward 120";
    EXPECT_STREQ(Block<DataFma>(kDataFma)->rollText, "HDG SEL");
    EXPECT_STREQ(Block<DataFma>(kDataFma)->statusText, "CMD");
}
