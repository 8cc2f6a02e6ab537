// Closed-loop flights: simhost in fast time, the host with ZEL and TOVA loaded from a temporary
// Plugins folder, a client of the test's own that places the aircraft in the air, and helpers that
// press panel buttons and step the host. Nothing reads block 35 but the checks, as a display would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/system/system.h"
#include "tests/support/log_capture.h"
#include "tests/support/simhost_process.h"
#include "tests/support/temp_folder.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_fma.h"
#include "varnel/data_heading.h"
#include "varnel/data_mcp.h"
#include "varnel/data_position.h"
#include "varnel/data_radio_nav.h"

namespace TovaFlight {

/// Where and how the aircraft is put in the air.
struct Placement {
    double latitudeDeg = 40.50;
    double longitudeDeg = -73.60;
    double altitudeFt = 5000.0;
    double headingTrueDeg = 31.0;
    double trueAirspeedKt = 240.0;
    double pitchDeg = 2.0;     ///< nose up
    int flapsIndex = 0;        ///< detents 0..8
    bool gearDown = false;
    double throttle = 0.55;
    /// The altimeter this far above the simulator's sea-level pressure, hectopascals.
    double altimeterOffsetHpa = 0.0;
    /// False: leave the simulator's altimeter as it is.
    bool setAltimeter = true;
    /// False: leave the aircraft where simhost starts it (lined up on KJFK 04L).
    bool place = true;
};

class Flight : public ::testing::Test {
protected:
    void TearDown() override;

    /// Starts simhost in fast time with the sample airports, loads ZEL and TOVA and waits for the
    /// link; then places the aircraft and waits until the blocks show it. False when any part failed.
    bool Start(const Placement& placement);
    /// Steps the host until the predicate holds or about seconds of simulated time have passed.
    bool FlyUntil(const std::function<bool()>& predicate, double seconds);
    /// Flies about seconds of simulated time.
    void Fly(double seconds) { FlyUntil([] { return false; }, seconds); }
    /// One host step.
    void Step();
    /// Ends simhost and starts a new one on the same port, as a simulator restart does; the
    /// test's client reconnects. False when the new one did not start.
    bool RestartSimulator();
    /// Puts the aircraft in the air as the placement says and waits for the blocks to show it.
    bool Place(const Placement& placement);

    /// A panel command, as a panel sends it (ID 16).
    void Press(int32_t command, float value = 0.0f);
    /// A simulator event sent by the test's own client.
    void Transmit(const std::string& event, int32_t data);

    template <typename T>
    const T& Block(int32_t id) {
        void* out = nullptr;
        static const T kEmpty{};
        return system->GetData(id, &out) ? *static_cast<const T*>(out) : kEmpty;
    }
    const DataMcp& Mcp();
    const DataMcp& SimAutopilot();
    const DataFma& Fma();
    const DataAltitude& Altitude();
    const DataHeading& Heading();
    const DataAirspeed& Airspeed();
    const DataNavReceiver& Nav();
    float VerticalSpeed();
    /// Simulated seconds flown since Start, as simhost counts them.
    double SimSeconds();

    /// Simulated seconds per wall-clock second: fast, yet many host steps per simulated second.
    static constexpr int kTimeScale = 30;

    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    std::unique_ptr<SimLinkTest::SimhostProcess> simhost;
    std::unique_ptr<System> system;
    HANDLE handle = nullptr;
    std::map<std::string, DWORD> events;
    double simSeconds = 0.0;
    double seaLevelHpa = 1013.25;
    double simAltimeterHpa = 0.0;  ///< the simulator's altimeter setting
    double startSeconds = 0.0;
    bool definitionsMade = false;
};

/// Smallest difference of two headings, degrees.
double HeadingDifference(double a, double b);

}  // namespace TovaFlight
