// A unit on a fake core that also answers the wind block, the vertical targets and the pilot's
// own database, and the screen as 24-column rows with the two side layers of the centre column
// placed where the unit draws them.
#pragma once

#include <string>
#include <vector>

#include "plugins/kov/pages/vnav_state.h"
#include "tests/kov_pages/pex_fixture.h"
#include "varnel/data_air_data.h"

namespace pex_test {

class FlightPagesCore : public FakeCore {
public:
    DataAirData airData;  ///< valid 0: no block
    PEX::VnavState vnav;
    NavigationDatabaseImpl* supplemental = nullptr;
    bool positionKnown = true;

    bool PositionKnown() override { return positionKnown; }
    const DataAirData* AirData() override { return airData.valid ? &airData : nullptr; }
    PEX::VnavState* Vnav() override { return &vnav; }
    NavigationDatabaseImpl* SupplementalDatabaseImpl() override { return supplemental; }
};

/// Types the script one key per step, then steps once more: a key that opens a page switches at
/// the next step, as in the running suite, where steps never stop.
void Type(PEXUnit& unit, const std::vector<std::string>& script);

/// As ScreenLines, with centre layers 2 and 3 centred five columns left and right of the middle
/// (the unit draws them 0.25 screen heights off centre, five of its columns).
std::vector<std::string> LayeredScreenLines(const DataPEX& screen);

class FlightPagesTest : public ::testing::Test {
protected:
    FlightPagesCore core;
    PEXUnit unit{0, &core};

    void SetUp() override { unit.Step(); }
    DataPEX Copy() {
        DataPEX screen;
        unit.CopyScreen(&screen);
        return screen;
    }
    std::vector<std::string> Screen() { return LayeredScreenLines(Copy()); }
    std::string Scratchpad() { return Copy().scratchpad; }
};

}  // namespace pex_test
