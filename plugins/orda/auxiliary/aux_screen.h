// The auxiliary page: flight number, transponder code, call sign, tail number, the UTC clock
// and date, and the time since lift-off. The step keeps the last values of valid blocks; the
// draw reads a copy of them taken under a lock, as the texts change on the simulation thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>

#include "plugins/orda/multi_function_display_screen.h"
#include "varnel/data_routes.h"

struct DataFlightManagement;

class AuxScreen : public MultiFunctionDisplayScreen {
public:
    /// What the page shows besides the clock; texts are cut to fit.
    struct Values {
        char flightNumber[16] = {};
        int32_t transponderCode = 0;
        char callSign[40] = {};
        char tailNumber[40] = {};
    };
    using Clock = std::function<std::time_t()>;

    explicit AuxScreen(ISystem* system);
    /// With a clock of its own, for tests; it is called on the render thread.
    AuxScreen(ISystem* system, Clock clock);

    void Draw() override;
    void Simulate(float dt) override;

    /// A copy of the kept values; any thread.
    Values GetValues() const;

private:
    Clock clock_;
    mutable std::mutex valuesLock_;
    Values values_;  // guarded by valuesLock_
    std::atomic<const DataFlightManagement*> flightManagement_{nullptr};
    // Route buffers of the query; simulation thread only, kept so their storage is reused.
    RouteImage modified_;
    RouteImage active_;
};
