// WELM beside the real simulator link ZEL, loaded by the host against a running simhost: block 42
// shows the traffic simhost places around the aircraft, aircraft for aircraft, classified.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/system/system.h"
#include "tests/support/log_capture.h"
#include "tests/support/simhost_process.h"
#include "tests/support/temp_folder.h"
#include "plugins/welm/traffic_classifier.h"
#include "varnel/data_altitude.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_ids.h"
#include "varnel/data_position.h"
#include "varnel/data_traffic.h"

namespace {

// One aircraft as the observer read it: latitude and longitude in degrees and altitude in feet, in
// the order Read adds them to the data definition, which is the order memcpy unpacks them.
struct Seen {
    double latitude, longitude, altitude;
};

// Client-chosen IDs that tie SimConnect replies back to the calls below; the pause event and the
// pause subscription take different values so a received event can be told apart by its uEventID.
constexpr DWORD kTrafficDefinition = 1;
constexpr DWORD kTrafficRequest = 1;
constexpr DWORD kPauseEvent = 1;
constexpr DWORD kPauseSubscription = 2;

// simhost's own traffic as a client of its own sees it, the user aircraft left out.
class TrafficObserver {
public:
    // Open succeeds when the client returns a non-negative result.
    bool Open() { return client.Open("WelmObserver") >= 0; }

    /// Pauses simhost, so the crowd stands still while it is compared.
    bool Pause() {
        // The subscription is made before PAUSE_ON is sent so the confirming Pause event cannot be
        // missed; only an event with dwData 1, meaning paused, counts, and a null result from
        // WaitFor makes Pause fail.
        HANDLE h = client.Handle();
        SimConnect_SubscribeToSystemEvent(h, kPauseSubscription, "Pause");
        SimConnect_MapClientEventToSimEvent(h, kPauseEvent, "PAUSE_ON");
        SimConnect_TransmitClientEvent(h, SIMCONNECT_OBJECT_ID_USER, kPauseEvent, 0, 1900000000,
                                       SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
        return client.WaitFor([](const SimLinkTest::Message& m) {
                   return m.Id() == SIMCONNECT_RECV_ID_EVENT &&
                          m.As<SIMCONNECT_RECV_EVENT>().uEventID == kPauseSubscription &&
                          m.As<SIMCONNECT_RECV_EVENT>().dwData == 1;
               }) != nullptr;
    }

    // Read fills out with one request's worth of aircraft. It adds the three fields to the
    // definition, asks for every aircraft within 200000 m, then takes SIMOBJECT_DATA_BYTYPE
    // messages one at a time until the last entry of the batch. It returns false on a null message
    // or one too short to hold the three doubles; out is cleared first, so a failed Read leaves a
    // partial list.
    bool Read(std::vector<Seen>* out) {
        HANDLE h = client.Handle();
        for (const char* name : {"Plane Latitude", "Plane Longitude"})
            SimConnect_AddToDataDefinition(h, kTrafficDefinition, name, "degrees");
        SimConnect_AddToDataDefinition(h, kTrafficDefinition, "Plane Altitude", "feet");
        SimConnect_RequestDataOnSimObjectType(h, kTrafficRequest, kTrafficDefinition, 200000,
                                              SIMCONNECT_SIMOBJECT_TYPE_AIRCRAFT);
        out->clear();
        for (;;) {
            const SimLinkTest::Message* m = client.WaitFor([](const SimLinkTest::Message& message) {
                return message.Id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA_BYTYPE;
            });
            if (m == nullptr) return false;
            const auto& data = m->As<SIMCONNECT_RECV_SIMOBJECT_DATA>();
            // The received struct ends in one DWORD that stands for the start of the data, so a
            // full entry is the struct less that DWORD plus three doubles.
            if (m->bytes.size() < sizeof(SIMCONNECT_RECV_SIMOBJECT_DATA) - sizeof(DWORD) + 3 * sizeof(double))
                return false;
            double values[3];
            std::memcpy(values, &data.dwData, sizeof values);
            // An entry is dropped if it carries the user object ID or if its entry number is 1.
            if (data.dwObjectID != SIMCONNECT_OBJECT_ID_USER && data.dwentrynumber != 1)
                out->push_back({values[0], values[1], values[2]});
            // Entries are numbered 1 to dwoutof; reaching dwoutof ends the batch.
            if (data.dwentrynumber >= data.dwoutof) return true;
        }
    }

private:
    SimLinkTest::Client client;
};

class WelmWithZel : public ::testing::Test {
protected:
    // Plugins are unloaded while the System still exists, then the System itself is destroyed.
    void TearDown() override {
        if (system) system->GetPlugins().Unload();
        system.reset();
    }
    template <typename T>
    T* Block(int32_t id) {
        void* out = nullptr;
        return system->GetData(id, &out) ? static_cast<T*>(out) : nullptr;
    }

    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    std::unique_ptr<System> system;
};

// The crowd is read and frozen first, then the host with PositionRelay, WELM and ZEL is started
// against the same simhost. Block 42 must end up holding exactly the observed aircraft, each
// classified as WELM's classifier would classify it from the host's own position and altitude.
TEST_F(WelmWithZel, Block42ShowsTheSimulatorsTraffic) {
    // The fixed seed makes simhost place the same traffic on each run; a zero port means it did
    // not start, and its error output is shown.
    SimLinkTest::SimhostProcess simhost({"--seed", "7"});
    ASSERT_NE(simhost.Port(), 0) << simhost.ErrorOutput();
    TrafficObserver observer;
    ASSERT_TRUE(observer.Open());
    ASSERT_TRUE(observer.Pause());
    std::vector<Seen> seen;
    ASSERT_TRUE(observer.Read(&seen));
    ASSERT_GT(seen.size(), 0u) << "simhost places traffic around the aircraft";

    std::string plugins = folder / "Plugins";
    TestSupport::MakeFolders(plugins);
    TestSupport::CopyFile(POSITION_RELAY_PLUGIN, plugins + "/PositionRelay.so");
    TestSupport::CopyFile(WELM_PLUGIN, plugins + "/WELM.so");
    TestSupport::CopyFile(ZEL_PLUGIN, plugins + "/ZEL.so");
    system = std::make_unique<System>();
    system->LoadPlugins(plugins);

    // ZEL asks for the crowd once a second; step until WELM has copied a whole list.
    DataTraffic* traffic = nullptr;
    // Each pass steps the host 10 ms and sleeps 5 ms, for at most 60 s of wall time. The loop
    // stops early only when the block is valid and its count equals the observed count. A partial
    // list keeps it waiting, and the asserts below report a timeout.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit) {
        system->SimulationStep(0.01f);
        traffic = Block<DataTraffic>(kDataTraffic);
        if (traffic && traffic->valid == 1 && traffic->count == static_cast<int32_t>(seen.size())) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(traffic, nullptr);
    ASSERT_EQ(traffic->valid, 1);
    ASSERT_EQ(traffic->count, static_cast<int32_t>(seen.size()));

    auto* management = Block<DataFlightManagement>(kDataFlightManagement);
    auto* altitude = Block<DataAltitude>(kDataAltitude);
    auto* radioAltitude = Block<DataRadioAltitude>(kDataRadioAltitude);
    auto* position = Block<DataPosition>(kDataPosition);
    ASSERT_NE(management, nullptr);
    ASSERT_NE(altitude, nullptr);
    ASSERT_NE(radioAltitude, nullptr);
    ASSERT_NE(position, nullptr);
    ASSERT_EQ(position->onGround, 1) << "simhost starts on a runway";
    // Simhost is paused, so the radio altitude and the inhibitions it gives hold for every target
    // and are worked out once.
    Welm::Inhibitions inhibitions = Welm::InhibitionsAt(radioAltitude->radioAltitude, true);
    for (const Seen& s : seen) {
        const TrafficTarget* match = nullptr;
        for (int32_t i = 0; i < traffic->count; ++i) {
            const TrafficTarget& t = traffic->targets[i];
            // Positions must agree to 1e-9 degrees, so the block must carry simhost's values
            // unchanged. If two targets matched, the last one would be taken.
            if (std::fabs(t.latitude - s.latitude) < 1e-9 && std::fabs(t.longitude - s.longitude) < 1e-9) match = &t;
        }
        ASSERT_NE(match, nullptr) << s.latitude << " " << s.longitude;
        EXPECT_NEAR(match->altitude, s.altitude, 0.5);
        double distanceNm = Welm::GreatCircleDistanceNm(management->latitude, management->longitude, s.latitude,
                                                        s.longitude);
        // Both true altitudes: the indicated one differs by the altimeter setting.
        double differenceFt = std::fabs(altitude->altitude - match->altitude);
        // Distance from the flight management position and true-altitude difference give the raw
        // class. InhibitedClass then lowers it for a target on the ground and for the current
        // inhibitions.
        int32_t expected = Welm::InhibitedClass(Welm::ClassifyTarget(distanceNm, differenceFt, kThreatOther),
                                                match->onGround != 0, inhibitions);
        EXPECT_EQ(match->threatClass, expected) << distanceNm << " NM, " << differenceFt << " ft";
        // On the runway nothing is a resolution, and nothing taxiing is even a traffic advisory.
        EXPECT_NE(match->threatClass, kThreatResolutionAdvisory);
        if (match->onGround) {
            EXPECT_LE(match->threatClass, kThreatProximate);
        }
    }
    // No target on the runway may raise the block's resolution advisory flag.
    EXPECT_EQ(traffic->resolutionAdvisory, 0);
}

}  // namespace
