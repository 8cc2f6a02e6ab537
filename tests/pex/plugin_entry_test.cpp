// PEX's entry points as the host calls them: it announces itself, provides no block and accepts
// no write, makes each side's unit at its first draw of CPEX or FOPEX (and none for other
// types), and from then on copies that side's screen every step.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "tests/support/gl_test_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/null_system.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/display_info.h"
#include "varnel/plugin_api.h"

namespace {

// The host's side: its log sink, and the screen queries counted per side.
class CountingHost : public TestSupport::NullSystem {
public:
    IDebug* GetDebug() override { return &capture; }
    bool GetData(int32_t id, void**) override {
        if (id == kDataPEXScreenCaptain) ++asked[0];
        if (id == kDataPEXScreenFirstOfficer) ++asked[1];
        return false;
    }
    TestSupport::LogCapture capture;
    int asked[2] = {0, 0};
};

class LoadedPex : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ok());
        library = dlopen(PEX_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        onLoad = reinterpret_cast<OnLoadFn>(dlsym(library, "OnLoad"));
        onUnload = reinterpret_cast<OnUnloadFn>(dlsym(library, "OnUnload"));
        onStep = reinterpret_cast<OnSimulationStepFn>(dlsym(library, "OnSimulationStep"));
        onDraw = reinterpret_cast<OnDrawFn>(dlsym(library, "OnDraw"));
        getData = reinterpret_cast<GetDataFn>(dlsym(library, "GetData"));
        setData = reinterpret_cast<SetDataFn>(dlsym(library, "SetData"));
        ASSERT_TRUE(onLoad && onUnload && onStep && onDraw && getData && setData);
        onLoad(&host);
    }
    void TearDown() override {
        if (onUnload) onUnload();
        if (library) dlclose(library);
    }
    void Draw(int32_t type) {
        DisplayInfo info{type, 0, 0, 196, 300};
        onDraw(&info);
    }

    TestSupport::GlTestContext gl{200, 310};
    CountingHost host;
    void* library = nullptr;
    OnLoadFn onLoad = nullptr;
    OnUnloadFn onUnload = nullptr;
    OnSimulationStepFn onStep = nullptr;
    OnDrawFn onDraw = nullptr;
    GetDataFn getData = nullptr;
    SetDataFn setData = nullptr;
};

}  // namespace

TEST_F(LoadedPex, ProvidesNothingAndStepsOnlyTheUnitsDrawn) {
    EXPECT_TRUE(host.capture.Contains(std::string("Module '") + PEX_PLUGIN + "' activated"));
    int32_t key = 65;
    for (int32_t id = 0; id <= 66; ++id) {
        EXPECT_FALSE(getData(id, nullptr)) << id;
        EXPECT_FALSE(setData(id, &key)) << id;
    }
    onStep(0.01f);
    EXPECT_EQ(host.asked[0] + host.asked[1], 0) << "no unit before its first draw";
    for (int32_t type : {int32_t{kDisplayCODU}, int32_t{kDisplayCYAD}, int32_t{kDisplayWEKO}, int32_t{kDisplayTypeCount}, int32_t{-1}})
        Draw(type);
    onStep(0.01f);
    EXPECT_EQ(host.asked[0] + host.asked[1], 0) << "other display types make no unit";

    Draw(kDisplayFOPEX);
    onStep(0.01f);
    EXPECT_EQ(host.asked[0], 0);
    EXPECT_EQ(host.asked[1], 1);
    Draw(kDisplayCPEX);
    Draw(kDisplayCPEX);
    onStep(0.01f);
    EXPECT_EQ(host.asked[0], 1);
    EXPECT_EQ(host.asked[1], 2);
    onDraw(nullptr);
}
