// The cache requests driven directly against a real simhost: the test plays the receiver thread
// with a clock of its own, so a whole fill takes only as long as simhost needs to answer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "plugins/zel/data_request.h"
#include "plugins/zel/flight_data_record.h"
#include "tests/support/simhost_process.h"
#include "plugins/zel/terrain_data_request.h"
#include "plugins/zel/world_caches.h"

namespace ZelCacheTest {

class DirectLink : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Puts the aircraft there in the raw record (degrees, feet) and marks the first reply seen.
    void Place(double latitudeDeg, double longitudeDeg, float altitudeFt = 3000.0f);
    /// Registers the request and hands it every dispatched message from now on.
    template <typename T>
    std::shared_ptr<T> Add(std::shared_ptr<T> request) {
        request->Register();
        requests.push_back(request);
        return request;
    }
    /// One receiver round: dispatch, then every request's Update after the clock moved by dt.
    void Pump(double dt);
    /// Pumps until the predicate holds; false after 60 s of wall time.
    bool PumpUntil(const std::function<bool()>& predicate, double dt);
    Zel::RequestClock Clock() {
        return [this] { return now; };
    }

    SimLinkTest::SimhostProcess simhost;
    HANDLE handle = nullptr;
    Zel::FlightDataRecord record;
    Zel::WorldCaches caches;
    double now = 0.0;
    std::vector<std::shared_ptr<Zel::DataRequestBase>> requests;
};

/// The aircraft position the record gives, in degrees, as the requests compute it.
double RecordDegrees(const Zel::FlightDataRecord& record, int row);

}  // namespace ZelCacheTest
