// The hardware mode control panel and the two display control panels on its serial line: their
// codes become commands 16, 17 and 18; the autoflight record (15) and the speed limits and
// altitude (5, 37) drive the panel's lamps and windows. Runs on the main thread only; blocks are
// fetched anew every step.
#pragma once

#include <functional>
#include <string>

#include "platform/serial/serial_port.h"
#include "plugins/mavrel/message_reader.h"
#include "varnel/data_mcp.h"

class ISystem;
struct DataAirspeed;
struct DataAltitude;

namespace Mavrel {

class MavrelDevice {
public:
    /// Seconds of a monotonic clock.
    using Clock = std::function<double()>;
    enum class State {
        NoPort,    ///< no "mcpComPort", or it did not open: inert for good
        Starting,  ///< "Q001" sent; the panel runs its lamp test
        Running,
        Lost,      ///< the device went away; inert for good
    };
    /// How long the panel's start-up lamp test runs before the suite talks to it.
    static constexpr double kStartUpSeconds = 5.0;

    /// Reads "mcpComPort", opens the line and begins the start-up.
    MavrelDevice(ISystem* system, Clock clock);
    ~MavrelDevice();
    MavrelDevice(const MavrelDevice&) = delete;
    MavrelDevice& operator=(const MavrelDevice&) = delete;

    /// One simulation step. Never waits on the line.
    void Step();
    /// Tells the panel the suite is going ("K999"), lets it leave (bounded) and closes the line.
    void Shutdown();

    State GetState() const { return state; }
    Serial::SerialPort& Port() { return port; }
    /// Bytes read from the line that wait for the rest of their message.
    size_t PendingBytes() const { return reader.Pending(); }

private:
    void Send(const std::string& message);
    void SendLamp(int number, bool lit);
    void Receive();
    void Act(const PanelMessage& message);
    void SendStartDisplays(const DataMcp& mcp);
    void SendLampsAndDisplays(const DataMcp& mcp, const DataAirspeed* airspeed, const DataAltitude* altitude);

    ISystem* system;
    Clock clock;
    State state = State::NoPort;
    double startedAt = 0.0;
    bool displaysSent = false;
    Serial::SerialPort port;
    MessageReader reader;
    DataMcp lastSent;
    bool overspeedShown = false;
    bool underspeedShown = false;
};

}  // namespace Mavrel
