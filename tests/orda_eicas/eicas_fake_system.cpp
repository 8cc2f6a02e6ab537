// Blocks of a twin-jet on the ground and at take-off, and a display unit's region set-up.
#include "tests/orda_eicas/eicas_fake_system.h"

#include <GL/gl.h>

#include "varnel/data_ids.h"

namespace EicasTest {

// A new system starts in the idle state, with all four blocks valid and provided.
FakeSystem::FakeSystem() { SetIdle(*this); }

// Every call is counted, including unknown ids and withdrawn blocks. The pointer goes to the live
// record, so whatever a test writes is seen on the next fetch. A null out only asks whether the
// block is there.
bool FakeSystem::GetData(int32_t id, void** out) {
    ++getDataCalls;
    void* block = nullptr;
    switch (id) {
        case kDataAirData: block = airDataProvided ? &airData : nullptr; break;
        case kDataEngines: block = enginesProvided ? &engines : nullptr; break;
        case kDataFlaps: block = flapsProvided ? &flaps : nullptr; break;
        case kDataFuel: block = fuelProvided ? &fuel : nullptr; break;
        default: break;
    }
    if (!block) return false;
    if (out) *out = block;
    return true;
}

namespace {

// Fields not set here keep EngineRecord's defaults.
EngineRecord Idle() {
    EngineRecord e;
    e.throttleLever = 0.0f;
    e.throttleAxisN1 = 0.25f;
    e.throttleLeverN1 = 0.25f;
    e.n1 = 0.214f;
    e.egt = 482.0f;
    e.n2 = 0.605f;
    e.fuelFlow = 1650.0f;
    e.oilPressure = 38.0f;
    e.oilTemperature = 71.0f;
    e.oilQuantity = 0.86f;
    e.vibration = 0.3f;
    return e;
}

EngineRecord TakeOff() {
    EngineRecord e;
    e.throttleLever = 0.95f;
    e.throttleAxisN1 = 0.983f;
    e.throttleLeverN1 = 0.983f;
    e.n1 = 0.979f;
    e.egt = 874.0f;
    e.n2 = 0.978f;
    e.fuelFlow = 10600.0f;
    e.oilPressure = 61.0f;
    e.oilTemperature = 104.0f;
    e.oilQuantity = 0.82f;
    e.vibration = 0.8f;
    return e;
}

// Flaps are reset to defaults first, so no field from an earlier state lingers. Fuel is not reset:
// only the six fields below are overwritten, so a quantity a test set before is lost. The provided
// flags are left as they are.
void SetCommon(FakeSystem& s) {
    s.airData.valid = 1;
    s.airData.totalAirTemperature = 17.4f;
    s.engines.valid = 1;
    s.flaps = DataFlaps{};
    s.flaps.valid = 1;
    s.flaps.leadingEdgeIndication = 0.5f;
    s.flaps.leadingEdgeSelection = 0.5f;
    s.flaps.trailingEdgeAngle = 5.0f;
    s.flaps.flapDetent = 5.0f;
    s.fuel.valid = 1;
    s.fuel.leftCapacity = 8630.0f;
    s.fuel.rightCapacity = 8630.0f;
    s.fuel.centreCapacity = 28800.0f;
    s.fuel.leftQuantity = 8600.0f;
    s.fuel.rightQuantity = 8600.0f;
    s.fuel.centreQuantity = 11500.0f;
}

}  // namespace

// Engine 2's N1 and EGT differ slightly, so the two sides never draw identical values.
void SetIdle(FakeSystem& s) {
    SetCommon(s);
    s.engines.engine[0] = Idle();
    s.engines.engine[1] = Idle();
    s.engines.engine[1].n1 = 0.212f;
    s.engines.engine[1].egt = 476.0f;
}

void SetTakeOff(FakeSystem& s) {
    SetCommon(s);
    s.airData.totalAirTemperature = 19.0f;
    s.engines.engine[0] = TakeOff();
    s.engines.engine[1] = TakeOff();
    s.engines.engine[1].n1 = 0.981f;
    s.engines.engine[1].egt = 869.0f;
    s.fuel.leftQuantity = 8420.0f;
    s.fuel.rightQuantity = 8410.0f;
}

// Builds on take-off, so engine 1 and engine 2's throttle and oil quantity keep take-off values.
// An oil pressure of 4 is below the 13 at which the low oil box lights.
void SetEngineFailed(FakeSystem& s) {
    SetTakeOff(s);
    EngineRecord& e = s.engines.engine[1];
    e.n1 = 0.062f;
    e.egt = 312.0f;
    e.n2 = 0.118f;
    e.fuelFlow = 0.0f;
    e.oilPressure = 4.0f;
    e.oilTemperature = 96.0f;
    e.vibration = 0.1f;
}

// The projection puts y down over the region's pixels, and the scale makes one page unit equal the
// display's height. With a 512-wide region on a 1024 x 768 display, aspect = 0.5 * 1.3333 =
// 0.6667, the fixture's R().
void DrawInRegion(MultiFunctionDisplayScreen& screen, const PixelRect& region, const PixelRect& display) {
    glViewport(region.x, region.y, region.width, region.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, region.width, region.height, 0.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(static_cast<float>(display.height), static_cast<float>(display.height), 1.0f);
    glLineWidth(2.0f);
    const float aspect = (static_cast<float>(region.width) / display.width) *
                         (static_cast<float>(display.width) / display.height);
    // The exact float compare holds from frame to frame because the same expression gives the same
    // value, so the bounds and pixel rect are set only on the first draw or after a change.
    if (screen.Left() != 0.0f || screen.Right() != aspect || screen.Top() != 0.0f || screen.Bottom() != 1.0f) {
        screen.SetBounds(0.0f, aspect, 0.0f, 1.0f);
        screen.SetPixelRect(region.x, region.y, region.width, region.height);
    }
    screen.Draw();
}

}  // namespace EicasTest
