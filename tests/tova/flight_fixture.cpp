// The closed-loop flight fixture.
#include "tests/tova/flight_fixture.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "varnel/data_ids.h"
#include "varnel/data_mcp_command.h"

namespace TovaFlight {

namespace {

// Three SimConnect data definition IDs: the position, the clock and the altimeter each have their
// own.
constexpr DWORD kPositionDefinition = 1;
constexpr DWORD kClockDefinition = 2;
constexpr DWORD kAltimeterDefinition = 3;
// Request ID given to the per-frame clock request; CollectClock ignores replies to any other
// request.
constexpr DWORD kClockRequest = 1;
// A wall-clock cap on each FlyUntil, so it also bounds waits that ask for 1e9 simulated seconds.
constexpr auto kWallLimit = std::chrono::seconds(120);

// Seven doubles in the same order that Place adds names to the position definition; the struct is
// sent whole with sizeof, so its layout must match that order.
struct PositionRecord {
    double latitude;
    double longitude;
    double altitude;
    double heading;
    double airspeed;
    double pitch;
    double bank;
};

/// Simulated time and sea-level pressure, as simhost reports them each frame.
struct Clock {
    // These defaults are not what Step relies on: Step seeds each Clock with the current values,
    // so a dispatch that brings no clock data leaves them unchanged.
    double seconds = 0.0;
    double seaLevelHpa = 0.0;
    double altimeterHpa = 0.0;
};

// Dispatch callback. sizeof counts dwData's own 4 bytes, and 20 more make the 24 bytes of three
// doubles; shorter messages are ignored.
void CollectClock(SIMCONNECT_RECV* data, DWORD size, void* context) {
    if (data->dwID != SIMCONNECT_RECV_ID_SIMOBJECT_DATA || size < sizeof(SIMCONNECT_RECV_SIMOBJECT_DATA) + 20) return;
    const auto* reply = reinterpret_cast<const SIMCONNECT_RECV_SIMOBJECT_DATA*>(data);
    if (reply->dwRequestID != kClockRequest) return;
    double values[3];
    // memcpy reads the doubles from the DWORD field without an aligned or type-punned load; their
    // order is that of the three clock definition entries.
    std::memcpy(values, &reply->dwData, sizeof(values));
    auto* clock = static_cast<Clock*>(context);
    clock->seconds = values[0];
    clock->seaLevelHpa = values[1];
    clock->altimeterHpa = values[2];
}

}  // namespace

// std::remainder returns a value in [-180, 180], so the result runs from 0 to 180: for 350 and 10,
// remainder(340, 360) is -20, giving 20.
double HeadingDifference(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

// Order of shutdown: plugins are unloaded before the host goes, then the client closes, and the
// simhost process ends last.
void Flight::TearDown() {
    if (system) system->GetPlugins().Unload();
    system.reset();
    if (handle) SimConnect_Close(handle);
    handle = nullptr;
    simhost.reset();
}

bool Flight::Start(const Placement& p) {
    simhost = std::make_unique<SimLinkTest::SimhostProcess>(std::vector<std::string>{
        "--rate", std::to_string(kTimeScale), "--airports", SAMPLE_AIRPORTS, "--start", "KJFK/04L"});
    // A port of 0 is taken to mean the simhost process did not come up.
    if (simhost->Port() == 0) return false;
    // ZEL and TOVA are copied under fixed names into a Plugins folder inside the temporary folder,
    // and the host loads them from there.
    std::string plugins = folder / "Plugins";
    TestSupport::MakeFolders(plugins);
    TestSupport::CopyFile(ZEL_PLUGIN, plugins + "/ZEL.so");
    TestSupport::CopyFile(TOVA_PLUGIN, plugins + "/TOVA.so");
    system = std::make_unique<System>();
    system->LoadPlugins(plugins);

    // A negative HRESULT from SimConnect_Open is a failed connection.
    if (SimConnect_Open(&handle, "TovaFlight", nullptr, 0, nullptr, 0) < 0) return false;
    // The order of these three entries sets the order of the values CollectClock reads.
    SimConnect_AddToDataDefinition(handle, kClockDefinition, "ZULU TIME", "Seconds", SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_AddToDataDefinition(handle, kClockDefinition, "SEA LEVEL PRESSURE", "Millibars", SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_AddToDataDefinition(handle, kClockDefinition, "KOHLSMAN SETTING MB", "Millibars", SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_RequestDataOnSimObject(handle, kClockRequest, kClockDefinition, SIMCONNECT_OBJECT_ID_USER,
                                      SIMCONNECT_PERIOD_SIM_FRAME);
    // On its first data the link synchronises the simulator's autopilot with the panel's start
    // values once; among them it sets course 1 to 0 and arms the autothrottle. Nothing is pressed
    // before that is done.
    auto synchronised = [this] {
        const DataMcp& sim = SimAutopilot();
        return Altitude().valid && sim.valid && sim.autothrottleArm && sim.course1 == 0.0f;
    };
    // With 1e9 seconds FlyUntil drops its simulated deadline, so only the 120 s wall-clock cap
    // ends a failed wait.
    if (!FlyUntil(synchronised, 1e9)) return false;
    if (!p.place) {
        // Without placement, SimSeconds counts from the moment the link is synchronised.
        startSeconds = simSeconds;
        return true;
    }
    return Place(p);
}

bool Flight::Place(const Placement& p) {
    // Definitions belong to the connection: they are added once per connection, and
    // RestartSimulator clears the flag so that the new connection gets them again.
    if (!definitionsMade) {
        SimConnect_AddToDataDefinition(handle, kAltimeterDefinition, "KOHLSMAN SETTING MB", "Millibars");
        const char* names[] = {"PLANE LATITUDE", "PLANE LONGITUDE", "PLANE ALTITUDE", "PLANE HEADING DEGREES TRUE",
                               "AIRSPEED TRUE", "PLANE PITCH DEGREES", "PLANE BANK DEGREES"};
        const char* units[] = {"degrees", "degrees", "feet", "degrees", "knots", "degrees", "degrees"};
        for (int i = 0; i < 7; ++i) SimConnect_AddToDataDefinition(handle, kPositionDefinition, names[i], units[i]);
        definitionsMade = true;
    }
    // The altimeter on the local pressure, or off it by the offset asked for.
    double altimeterHpa = seaLevelHpa + p.altimeterOffsetHpa;
    // When setAltimeter is false, the simulator's altimeter is left as it is.
    if (p.setAltimeter) {
        SimConnect_SetDataOnSimObject(handle, kAltimeterDefinition, SIMCONNECT_OBJECT_ID_USER, 0, 1,
                                      sizeof(altimeterHpa), &altimeterHpa);
    }
    // The simulator's pitch is positive nose down.
    PositionRecord record{p.latitudeDeg, p.longitudeDeg, p.altitudeFt, p.headingTrueDeg, p.trueAirspeedKt, -p.pitchDeg, 0.0};
    SimConnect_SetDataOnSimObject(handle, kPositionDefinition, SIMCONNECT_OBJECT_ID_USER, 0, 1, sizeof(record), &record);
    Transmit(p.gearDown ? "GEAR_DOWN" : "GEAR_UP", 0);
    // The flap detent 0..8 is scaled to 0..16383: detent 4 gives lround(8191.5) = 8192. A throttle
    // of 0.55 gives lround(9010.65) = 9011.
    Transmit("FLAPS_SET", static_cast<int32_t>(std::lround(p.flapsIndex / 8.0 * 16383.0)));
    Transmit("THROTTLE_SET", static_cast<int32_t>(std::lround(p.throttle * 16383.0)));
    // p is captured by value. The aircraft counts as placed once the altitude block is within 200
    // ft of the requested altitude.
    auto placed = [this, p] { return std::fabs(Altitude().altitude - p.altitudeFt) < 200.0; };
    if (!FlyUntil(placed, 1e9)) return false;
    // The start time is reset here so that SimSeconds counts from the placement rather than from
    // the link.
    startSeconds = simSeconds;
    return true;
}

bool Flight::RestartSimulator() {
    // The port is read before the old process is reset, so the new one can be asked to listen on
    // the same port.
    uint16_t port = simhost->Port();
    if (handle) SimConnect_Close(handle);
    handle = nullptr;
    // Event mappings belonged to the old connection; after this, Transmit maps each event again
    // from ID 100.
    events.clear();
    definitionsMade = false;
    simhost.reset();
    simhost = std::make_unique<SimLinkTest::SimhostProcess>(std::vector<std::string>{
        "--rate", std::to_string(kTimeScale), "--airports", SAMPLE_AIRPORTS, "--start", "KJFK/04L", "--port",
        std::to_string(port)});
    // A new process on any other port counts as a failed restart.
    if (simhost->Port() != port) return false;
    if (SimConnect_Open(&handle, "TovaFlight", nullptr, 0, nullptr, 0) < 0) return false;
    SimConnect_AddToDataDefinition(handle, kClockDefinition, "ZULU TIME", "Seconds", SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_AddToDataDefinition(handle, kClockDefinition, "SEA LEVEL PRESSURE", "Millibars", SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_AddToDataDefinition(handle, kClockDefinition, "KOHLSMAN SETTING MB", "Millibars", SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_RequestDataOnSimObject(handle, kClockRequest, kClockDefinition, SIMCONNECT_OBJECT_ID_USER,
                                      SIMCONNECT_PERIOD_SIM_FRAME);
    // Returns without waiting for data on the new connection.
    return true;
}

void Flight::Step() {
    // Each host step is 0.01 s.
    system->SimulationStep(0.01f);
    Clock clock{simSeconds, seaLevelHpa, simAltimeterHpa};
    // The dispatch runs only while a client is connected.
    if (handle) SimConnect_CallDispatch(handle, &CollectClock, &clock);
    simSeconds = clock.seconds;
    seaLevelHpa = clock.seaLevelHpa;
    simAltimeterHpa = clock.altimeterHpa;
}

bool Flight::FlyUntil(const std::function<bool()>& predicate, double seconds) {
    auto wallDeadline = std::chrono::steady_clock::now() + kWallLimit;
    double simDeadline = simSeconds + seconds;
    // With seconds of zero or less the loop never runs and the result is false; over 1e8, only the
    // wall-clock cap applies.
    while (std::chrono::steady_clock::now() < wallDeadline && (seconds > 1e8 || simSeconds < simDeadline)) {
        Step();
        // The predicate is checked after each step, not before the first one.
        if (predicate()) return true;
        // A 1 ms pause between steps.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A panel command goes through the host's data block kDataMcpCommand, as a panel would send it.
void Flight::Press(int32_t command, float value) {
    DataMcpCommand c{command, value};
    system->SetData(kDataMcpCommand, &c);
}

void Flight::Transmit(const std::string& event, int32_t data) {
    auto it = events.find(event);
    if (it == events.end()) {
        // Client event IDs are handed out from 100 upward in order of each event's first use, and
        // each name keeps its ID for the connection.
        DWORD id = 100 + static_cast<DWORD>(events.size());
        SimConnect_MapClientEventToSimEvent(handle, id, event.c_str());
        it = events.emplace(event, id).first;
    }
    // With SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY, the group argument is read as a priority
    // rather than a group ID.
    SimConnect_TransmitClientEvent(handle, SIMCONNECT_OBJECT_ID_USER, it->second, static_cast<DWORD>(data), 1900000000,
                                   SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
}

// Each accessor returns Block's static empty value while the host has no data for that ID.
const DataMcp& Flight::Mcp() { return Block<DataMcp>(kDataMcp); }
const DataMcp& Flight::SimAutopilot() { return Block<DataMcp>(kDataSimAutopilot); }
const DataFma& Flight::Fma() { return Block<DataFma>(kDataFma); }
const DataAltitude& Flight::Altitude() { return Block<DataAltitude>(kDataAltitude); }
const DataHeading& Flight::Heading() { return Block<DataHeading>(kDataHeading); }
const DataAirspeed& Flight::Airspeed() { return Block<DataAirspeed>(kDataAirspeed); }
const DataNavReceiver& Flight::Nav() { return Block<DataNavReceiver>(kDataNavReceiver); }
float Flight::VerticalSpeed() { return Block<DataVerticalSpeed>(kDataVerticalSpeed).verticalSpeed; }
// Simulated time measured from startSeconds, which Start or Place sets.
double Flight::SimSeconds() { return simSeconds - startSeconds; }

}  // namespace TovaFlight
