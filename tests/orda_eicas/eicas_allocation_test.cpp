// Steps and frames of the engine display allocate nothing once the page exists: every operator
// new of this program is counted while a step and a frame run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/orda_eicas/eicas_draw_fixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

}  // namespace

// The replacements pair malloc with free themselves; gcc cannot see that they are the pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

void* Allocate(std::size_t size) {
    if (counting.load()) ++allocations;
    return std::malloc(size ? size : 1);
}

}  // namespace

// The whole unaligned family, so every pointer freed here was allocated here (the GL driver's
// own C++ allocates too, and a sanitizer checks that the pairs match).
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using EicasAllocation = EicasTest::EicasDraw;

TEST_F(EicasAllocation, StepAndFrameAllocateNothing) {
    for (auto set : {EicasTest::SetIdle, EicasTest::SetTakeOff, EicasTest::SetEngineFailed}) {
        set(system);
        system.fuel.leftQuantity = 1500.0f;  // an alert text too
        Step();
        // Two frames first: the driver compiles a shader variant when a state first meets the
        // state the frame before left, and that is the driver's allocation, not the page's.
        for (int frame = 0; frame < 2; ++frame) EicasTest::DrawInRegion(*screen, kRegion, kDisplay);
        allocations = 0;
        counting = true;
        Step();
        EicasTest::DrawInRegion(*screen, kRegion, kDisplay);
        screen->ToggleSecondaryData();
        counting = false;
        EXPECT_EQ(allocations.load(), 0);
    }
}

}  // namespace
