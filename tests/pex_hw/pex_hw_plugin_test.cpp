// PEX_HW loaded as the host loads it: both sides are made at the first step and stepped from the
// second; the one line goes to the captain's side; keys reach KOV's captain queue; the unit is
// powered off before the line closes at unload.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <string>
#include <thread>

#include "plugins/pex_hw/sentence.h"
#include "tests/serial/fake_bus.h"
#include "tests/serial/pty_peer.h"
#include "tests/support/log_capture.h"
#include "varnel/plugin_api.h"

using PexHw::FrameSentence;

namespace {

class LoggingBus : public SerialTest::FakeBus {
public:
    IDebug* GetDebug() override { return &capture; }
    TestSupport::LogCapture capture;
};

}  // namespace

TEST(LoadedPexHw, DrivesTheUnitFromTheStep) {
    SerialTest::PtyPeer unit;
    ASSERT_TRUE(unit.Ok());
    LoggingBus bus;
    bus.SetPortText("pexComPort", unit.Path());
    bus.screens[0].titleLine.text = "IDENT";
    bus.screens[1].titleLine.text = "MENU";

    void* library = dlopen(PEX_HW_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto onLoad = reinterpret_cast<OnLoadFn>(dlsym(library, "OnLoad"));
    auto onUnload = reinterpret_cast<OnUnloadFn>(dlsym(library, "OnUnload"));
    auto onStep = reinterpret_cast<OnSimulationStepFn>(dlsym(library, "OnSimulationStep"));
    auto onDraw = reinterpret_cast<OnDrawFn>(dlsym(library, "OnDraw"));
    auto getData = reinterpret_cast<GetDataFn>(dlsym(library, "GetData"));
    auto setData = reinterpret_cast<SetDataFn>(dlsym(library, "SetData"));
    ASSERT_TRUE(onLoad && onUnload && onStep && onDraw && getData && setData);

    onLoad(&bus);
    EXPECT_TRUE(bus.capture.Contains(std::string("Module '") + PEX_HW_PLUGIN + "' activated"));
    for (int32_t id : {10, 11, 12, 13}) {
        EXPECT_FALSE(getData(id, nullptr)) << id;
        int32_t key = 'A';
        EXPECT_FALSE(setData(id, &key)) << id;
    }
    DisplayInfo info{kDisplayCPEX, 0, 0, 400, 600};
    onDraw(&info);

    onStep(0.0f);
    std::string powerOn = FrameSentence("PPEXSID,POWER,1") + FrameSentence("PPEXCLS");
    EXPECT_EQ(unit.ReadUntil(powerOn), powerOn);
    EXPECT_EQ(bus.screenQueries[0], 0) << "the first step only makes the devices";

    onStep(0.01f);
    std::string page = FrameSentence("PPEXTIT,F3,B,0,IDENT") + FrameSentence("PPEXPGE,F1,S,0,1/1");
    EXPECT_EQ(unit.ReadUntil(page), page) << "the captain's screen only: the line has one owner";
    EXPECT_EQ(bus.screenQueries[1], 1) << "the first officer's screen is still copied";

    unit.Send("$PPEXKEY,COMM12*00\r\n");
    std::vector<SerialTest::BusWrite> got;
    for (int i = 0; i < 3000 && got.empty(); ++i) {
        onStep(0.01f);
        got = bus.TakeWrites();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], SerialTest::KeyWrite(12, 9)) << "ROUTE to the captain's unit";

    onUnload();
    EXPECT_TRUE(unit.WaitForClose());
    EXPECT_EQ(unit.Take(), FrameSentence("PPEXSID,POWER,0"));
    dlclose(library);
}

TEST(PexHwWithoutHost, StartsStepsAndUnloadsWithNoSystem) {
    void* library = dlopen(PEX_HW_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto onLoad = reinterpret_cast<OnLoadFn>(dlsym(library, "OnLoad"));
    auto onUnload = reinterpret_cast<OnUnloadFn>(dlsym(library, "OnUnload"));
    auto onStep = reinterpret_cast<OnSimulationStepFn>(dlsym(library, "OnSimulationStep"));
    ASSERT_TRUE(onLoad && onUnload && onStep);
    onLoad(nullptr);
    for (int i = 0; i < 3; ++i) onStep(0.01f);
    onUnload();
    // Not closed: with no host the plug-in logs through its own sink, which is never freed (lines
    // may come from other threads while a process exits) and would show as a leak once unmapped.
}
