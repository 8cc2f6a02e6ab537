// The direct-link fixture.
#include "tests/zel_caches/direct_link.h"

#include <chrono>
#include <thread>

#include "plugins/zel/flight_variables.h"

namespace ZelCacheTest {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every registered request is handed each dispatched message; the context is the fixture's request
// list.
void DispatchTo(SIMCONNECT_RECV* message, DWORD size, void* context) {
    auto* requests = static_cast<std::vector<std::shared_ptr<Zel::DataRequestBase>>*>(context);
    for (auto& r : *requests) r->Receive(message, size);
}

}  // namespace

// A port of 0 means simhost did not start, so no client is opened.
void DirectLink::SetUp() {
    ASSERT_NE(simhost.Port(), 0);
    ASSERT_GE(SimConnect_Open(&handle, "ZelCacheTest", nullptr, 0, nullptr, 0), 0);
}

// Requests are released before the client handle closes.
void DirectLink::TearDown() {
    requests.clear();
    if (handle != nullptr) SimConnect_Close(handle);
    handle = nullptr;
}

// The record holds radians as floats. userObjectId 1 stands for the first reply.
void DirectLink::Place(double latitudeDeg, double longitudeDeg, float altitudeFt) {
    record.Set(Zel::kPlaneLatitude, static_cast<float>(latitudeDeg * kPi / 180.0));
    record.Set(Zel::kPlaneLongitude, static_cast<float>(longitudeDeg * kPi / 180.0));
    record.Set(Zel::kPlaneAltitude, altitudeFt);
    record.userObjectId.store(1);
}

// Messages are dispatched first, then the clock moves by dt, then every request's Update runs.
void DirectLink::Pump(double dt) {
    ASSERT_GE(SimConnect_CallDispatch(handle, &DispatchTo, &requests), 0);
    now += dt;
    for (auto& r : requests) r->Update();
}

bool DirectLink::PumpUntil(const std::function<bool()>& predicate, double dt) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        Pump(dt);
        if (predicate()) return true;
        // A pause of 0.5 ms between rounds lets simhost answer.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

// Converting from the float record gives the same degrees the requests see, not the doubles given
// to Place.
double RecordDegrees(const Zel::FlightDataRecord& record, int row) {
    return record.Get(row) * (180.0 / kPi);
}

}  // namespace ZelCacheTest
