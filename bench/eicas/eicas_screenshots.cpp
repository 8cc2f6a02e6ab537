// Pictures of the engine display on the captain's inboard unit (1024 x 768, the page in its
// right half, as at start-up) with engine states a pilot knows, to look at by eye:
// eicas_screenshots OUTDIR writes eicas-idle.png, eicas-takeoff.png, eicas-engine-failed.png,
// eicas-no-data.png and eicas-takeoff-primary-only.png.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "tests/orda_eicas/eicas_window_setup.h"
#include "host/resources/screenshot.h"
#include "plugins/orda/eicas/eicas_screen.h"
#include "tests/orda_eicas/eicas_fake_system.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

bool Shoot(EicasTest::FakeSystem& system, const std::string& path, bool secondary = true) {
    EicasScreen screen(&system);
    if (!secondary) screen.ToggleSecondaryData();
    screen.Simulate(0.01f);
    EicasTest::ClearWindow(kWidth, kHeight);
    // Two frames: the fuel latches settle on the first.
    for (int i = 0; i < 2; ++i)
        EicasTest::DrawInRegion(screen, {kWidth / 2, 0, kWidth / 2, kHeight}, {0, 0, kWidth, kHeight});
    glFinish();
    return Resources::WriteScreenshot(path, 0, 0, kWidth, kHeight);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: eicas_screenshots OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    TestSupport::GlTestContext gl(kWidth, kHeight);
    if (!gl.Ok()) return 1;
    EicasTest::SetUpWindowState();
    EicasTest::FakeSystem system;
    system.font = EicasTest::BuildTextFont();
    if (!system.font) return 1;
    bool ok = true;
    EicasTest::SetIdle(system);
    ok &= Shoot(system, dir + "/eicas-idle.png");
    EicasTest::SetTakeOff(system);
    ok &= Shoot(system, dir + "/eicas-takeoff.png");
    ok &= Shoot(system, dir + "/eicas-takeoff-primary-only.png", false);
    EicasTest::SetEngineFailed(system);
    system.flaps.trailingEdgeAngle = 3.0f;  // retracting from 5 to 1
    system.flaps.leadingEdgeSelection = 0.0f;
    system.fuel.leftQuantity = 1800.0f;     // low on the left, out of balance
    system.fuel.rightQuantity = 4100.0f;
    ok &= Shoot(system, dir + "/eicas-engine-failed.png");
    system.airDataProvided = system.enginesProvided = system.flapsProvided = system.fuelProvided = false;
    ok &= Shoot(system, dir + "/eicas-no-data.png");
    system.font.reset();
    return ok ? 0 : 1;
}
