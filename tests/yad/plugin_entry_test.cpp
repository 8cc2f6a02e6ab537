// YAD's entry points as the host calls them: blocks and commands answer only once their panel
// has been drawn, each side by its own identifiers; other identifiers and display types are
// not YAD's.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "tests/support/gl_test_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/null_system.h"
#include "varnel/data_yad.h"
#include "varnel/data_yad_command.h"
#include "varnel/plugin_api.h"

namespace {

// The host's side: its log sink, which the plug-in adopts.
class LoggingHost : public TestSupport::NullSystem {
public:
    // The plug-in's log messages reach this capture, which the first test searches for the
    // activation line.
    IDebug* GetDebug() override { return &capture; }
    TestSupport::LogCapture capture;
};

// Each test gets the plug-in freshly loaded from YAD_PLUGIN and started with OnLoad; TearDown
// unloads and closes it, with guards because SetUp may stop before its entry points are found.
class LoadedYad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ok());
        // RTLD_NOW resolves every symbol at load, so a missing one fails here and not at a later
        // call.
        library = dlopen(YAD_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        onLoad = reinterpret_cast<OnLoadFn>(dlsym(library, "OnLoad"));
        onUnload = reinterpret_cast<OnUnloadFn>(dlsym(library, "OnUnload"));
        onDraw = reinterpret_cast<OnDrawFn>(dlsym(library, "OnDraw"));
        getData = reinterpret_cast<GetDataFn>(dlsym(library, "GetData"));
        setData = reinterpret_cast<SetDataFn>(dlsym(library, "SetData"));
        ASSERT_TRUE(onLoad && onUnload && onDraw && getData && setData);
        onLoad(&host);
    }
    void TearDown() override {
        if (onUnload) onUnload();
        if (library) dlclose(library);
    }
    // Draws one display of the given type on a 298 by 180 area; drawing a YAD type is what makes
    // that side's record and command handling answer.
    void Draw(int32_t type) {
        DisplayInfo info{type, 0, 0, 298, 180};
        onDraw(&info);
    }
    // Returns whether the plug-in took the command for that identifier.
    bool Command(int32_t id, int32_t command) {
        DataYADCommand payload;
        payload.command = command;
        return setData(id, &payload);
    }
    DataYAD* Block(int32_t id) {
        void* out = nullptr;
        return getData(id, &out) ? static_cast<DataYAD*>(out) : nullptr;
    }

    TestSupport::GlTestContext gl{320, 200};
    LoggingHost host;
    void* library = nullptr;
    OnLoadFn onLoad = nullptr;
    OnUnloadFn onUnload = nullptr;
    OnDrawFn onDraw = nullptr;
    GetDataFn getData = nullptr;
    SetDataFn setData = nullptr;
};

}  // namespace

TEST_F(LoadedYad, EachSideAnswersFromItsFirstDrawOn) {
    EXPECT_TRUE(host.capture.Contains(std::string("Module '") + YAD_PLUGIN + "' activated"));
    for (int32_t id : {39, 40}) {
        // A null out pointer only asks whether the identifier is offered: 39 and 40 are, but they
        // yield no record until drawn, and commands on 17 and 18 are refused meanwhile.
        EXPECT_TRUE(getData(id, nullptr)) << "offered from the start: " << id;
        EXPECT_EQ(Block(id), nullptr) << id;
    }
    EXPECT_FALSE(Command(17, kYADFpv));
    EXPECT_FALSE(Command(18, kYADFpv));

    Draw(kDisplayCYAD);
    DataYAD* captain = Block(39);
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(Block(40), nullptr) << "the first officer's panel is not drawn yet";
    EXPECT_TRUE(Command(17, kYADFpv));
    EXPECT_EQ(captain->fpv, 1);
    EXPECT_FALSE(Command(18, kYADFpv));
    // Code 99 lies outside the command range; it is accepted and leaves the record unchanged.
    EXPECT_TRUE(Command(17, 99)) << "unknown codes are accepted and do nothing";
    EXPECT_EQ(captain->fpv, 1);

    Draw(kDisplayFOYAD);
    DataYAD* firstOfficer = Block(40);
    ASSERT_NE(firstOfficer, nullptr);
    EXPECT_NE(firstOfficer, captain);
    EXPECT_TRUE(Command(18, kYADSetModePln));
    EXPECT_EQ(firstOfficer->mode, kYADModePln);
    // The two sides keep separate records: PLN on 18 leaves the captain's mode at MAP.
    EXPECT_EQ(captain->mode, kYADModeMap);
    EXPECT_EQ(Block(39), captain) << "the same record every time";
}

TEST_F(LoadedYad, OtherIdentifiersAndDisplaysAreNotYads) {
    // None of these display types makes a record, and these identifiers are refused by both
    // GetData and SetData, even with a payload.
    for (int32_t type : {1, 7, 10, 12, 99}) Draw(type);  // CODU, MCP, WEKO, GEAR, unknown
    EXPECT_EQ(Block(39), nullptr);
    for (int32_t id : {0, 15, 16, 19, 33, 41, 66}) {
        EXPECT_FALSE(getData(id, nullptr)) << id;
        DataYADCommand payload;
        EXPECT_FALSE(setData(id, &payload)) << id;
    }
    Draw(kDisplayDSP);
    EXPECT_EQ(Block(39), nullptr) << "the display select panel has no block";
}
