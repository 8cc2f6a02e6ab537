// A host that provides the engine display's blocks from records a test writes, each of which can
// be withdrawn, plus engine states a pilot knows (idle, take-off, one engine failed) and the
// display unit's way of drawing one screen in a region. Shared by the tests, the screenshots and
// the benchmark.
#pragma once

#include <memory>

#include "plugins/orda/multi_function_display_screen.h"
#include "tests/support/null_system.h"
#include "varnel/data_air_data.h"
#include "varnel/data_engines.h"
#include "varnel/data_flaps.h"
#include "varnel/data_fuel.h"

namespace EicasTest {

class FakeSystem : public TestSupport::NullSystem {
public:
    FakeSystem();
    std::shared_ptr<Font> GetFont(int32_t index) override { return index == 0 ? font : nullptr; }
    bool GetData(int32_t id, void** out) override;

    DataAirData airData;
    DataEngines engines;
    DataFlaps flaps;
    DataFuel fuel;
    /// Whether blocks 48, 49, 50 and 53 are provided at all.
    bool airDataProvided = true;
    bool enginesProvided = true;
    bool flapsProvided = true;
    bool fuelProvided = true;
    std::shared_ptr<Font> font;
    int getDataCalls = 0;
};

/// Both engines at ground idle, flaps 5 with the leading edge extended, tanks full for a short
/// sector.
void SetIdle(FakeSystem& system);
/// Both engines at take-off thrust, flaps 5.
void SetTakeOff(FakeSystem& system);
/// Take-off thrust with engine 2 failed: spooled down, no fuel flow, no oil pressure.
void SetEngineFailed(FakeSystem& system);

/// A pixel rectangle, origin bottom left as OpenGL has it.
struct PixelRect {
    int x, y, width, height;
};

/// Draws one screen in a region of a display unit as the display unit does: viewport on the
/// region, projection over its pixels, modelview scaled by the display's height, line width 2,
/// bounds (0, aspect, 0, 1) set when they changed, then Draw.
void DrawInRegion(MultiFunctionDisplayScreen& screen, const PixelRect& region, const PixelRect& display);

}  // namespace EicasTest
