// Drawing the display units allocates nothing once every screen has been laid out: frames run at
// the window's rate on render threads, where the heap is a shared lock. Counts the program's own
// C++ allocations (the OpenGL driver's are not).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "plugins/orda/framework/multi_function_displays.h"
#include "tests/draw/test_font.h"
#include "tests/orda/fake_bus.h"
#include "tests/support/gl_test_context.h"
#include "varnel/config.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_hydraulics.h"
#include "varnel/data_landing_gear.h"
#include "varnel/data_yad.h"
#include "varnel/display_info.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

namespace {

void* CountedAllocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every form the program uses, so allocation and release always pair (the sanitizers check).
void* operator new(std::size_t size) {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(FrameAllocations, DrawingEveryUnitAllocatesNothing) {
    TestSupport::GlTestContext gl(1024, 768);
    ASSERT_TRUE(gl.Ok());
    OrdaTest::FakeBus bus;
    bus.font = DrawTest::MakeTestFont();
    // A settings class with the frame on, so the lookup runs every frame too.
    bus.settings = std::make_shared<Config::Class>();
    auto windows = std::make_shared<Config::Class>();
    windows->name = "Windows";
    auto drawFrame = std::make_shared<Config::ValueNumber>();
    drawFrame->name = "drawFrame";
    drawFrame->value = 1.0;
    windows->AddValue(drawFrame);
    bus.settings->AddClass(windows);
    DataHydraulics hydraulics{1, 0.9f, 3000.0f, 0.9f, 3000.0f};
    DataLandingGear gear;
    gear.valid = 1;
    DataFlightControls controls;
    controls.valid = 1;
    DataYAD yad;
    bus.Provide(kDataHydraulics, &hydraulics);
    bus.Provide(kDataLandingGear, &gear);
    bus.Provide(kDataFlightControls, &controls);
    bus.Provide(kDataYADCaptain, &yad);

    MultiFunctionDisplays displays(&bus);
    displays.Select(2);
    displays.Simulate(0.01f);
    auto drawAll = [&] {
        for (int32_t type = kDisplayCODU; type <= kDisplayFOODU; ++type) {
            DisplayInfo info{type, 0, 0, 800, 600};
            displays.Draw(info);
        }
    };
    drawAll();  // first layout of every screen
    glFinish();

    const long before = allocations.load();
    ASSERT_GT(before, 0);  // the counter does see this program's allocations
    for (int frame = 0; frame < 10; ++frame) drawAll();
    const long during = allocations.load() - before;
    glFinish();
    EXPECT_EQ(during, 0);
}
