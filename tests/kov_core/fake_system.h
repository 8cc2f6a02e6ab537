// A host stand-in for core tests: settings built in code, blocks 2, 39, 40, 48, 50 and 53 the
// test fills, a block-64 request that can be held back to keep the core starting, a manual clock.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "varnel/config.h"
#include "varnel/data_air_data.h"
#include "varnel/data_flaps.h"
#include "varnel/data_fuel.h"
#include "varnel/data_position.h"
#include "varnel/data_yad.h"
#include "tests/support/null_system.h"
#include "varnel/i_system.h"

namespace KovTest {

class FakeSystem : public TestSupport::NullSystem {
public:
    FakeSystem();

    bool GetData(int32_t id, void** out) override;
    std::shared_ptr<Config::Class> GetSettings() override { return settings; }
    IDebug* GetDebug() override;

    void SetString(const std::string& name, const std::string& text);
    void SetNumber(const std::string& name, double value);

    /// Block 64 requests wait until Release; the start-up thread stays inside the load.
    void HoldStartup();
    void ReleaseStartup();

    std::shared_ptr<Config::Class> settings;
    DataPosition position;
    DataFlaps flaps;
    bool providePosition = true;
    bool provideFlaps = true;
    DataFuel fuel;
    DataAirData airData;
    bool provideFuel = false;
    bool provideAirData = false;
    /// Blocks 39 and 40, captain's first.
    DataYAD displayPanels[2];
    bool provideDisplayPanels = false;
    double now = 1000.0;

private:
    std::mutex lock;
    std::condition_variable released;
    bool holding = false;
};

}  // namespace KovTest
