// One connected client as simhost sees it: its own data definitions, data requests, event
// mappings, notification groups and subscriptions, and the bytes waiting to be sent to it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "simconnect/protocol.h"
#include "simhost/simulation.h"
#include "simhost/units.h"

namespace SimHost {

struct SimVariable;

class ClientSession {
public:
    /// framesPerSecond: the server's frame rate, for once-a-second requests.
    ClientSession(uint32_t clientId, Simulation& simulation, double framesPerSecond, bool verbose);

    /// Handles one frame from the client. False when it breaks the protocol (error says how);
    /// requests that are merely wrong get an exception message instead.
    bool Handle(const SimProtocol::Frame& frame, std::string& error);
    /// Sends what the per-frame requests owe after a simulation frame.
    void AfterFrame();
    /// A system event happened ("Pause", "AircraftLoaded", "Sim", …).
    void Notify(const SystemNotice& notice);
    /// A simulator event was performed (by any client); members of a notification group hear it.
    void EventPerformed(const std::string& name, uint32_t data);
    /// Simulator events this client transmitted since the last call, by name.
    std::vector<std::pair<std::string, uint32_t>> TakeTransmitted();
    /// Sends the quit message (simhost is closing).
    void SendQuit();

    std::vector<uint8_t>& Outbox() { return outbox; }
    bool Opened() const { return opened; }
    bool Closing() const { return closing; }
    const std::string& Name() const { return name; }
    uint32_t Id() const { return id; }

private:
    struct Entry {
        const SimVariable* variable = nullptr;
        std::string datumName;
        UnitConversion conversion;
        uint32_t type = 0;
        float epsilon = 0.0f;
        uint32_t datumId = 0xFFFFFFFFu;
    };
    struct Request {
        uint32_t requestId = 0, defineId = 0, objectId = 0, period = 0, flags = 0, interval = 0, limit = 0;
        uint64_t framesWaited = 0;
        uint32_t sent = 0;
        bool sentOnce = false;
        std::vector<double> lastNumbers;
        std::vector<std::string> lastTexts;
    };

    void Exception(uint32_t code, uint32_t sendId, uint32_t index);
    void Queue(SimProtocol::Writer& writer);
    bool AddToDefinition(SimProtocol::Reader& in, uint32_t sendId);
    bool RequestData(SimProtocol::Reader& in, uint32_t sendId);
    bool RequestByType(SimProtocol::Reader& in, uint32_t sendId);
    bool SetData(SimProtocol::Reader& in, uint32_t sendId);
    bool Transmit(SimProtocol::Reader& in, uint32_t sendId);
    bool Subscribe(SimProtocol::Reader& in, uint32_t sendId);
    bool SystemState(SimProtocol::Reader& in, uint32_t sendId);
    bool GroundInfo(SimProtocol::Reader& in, uint32_t sendId);
    bool CloudState(SimProtocol::Reader& in, uint32_t sendId);
    /// Builds and queues the reply of one request; returns whether anything was sent.
    bool SendObjectData(Request& request, bool force);
    /// Writes one entry's value (of the user aircraft, or of traffic object index) to the writer.
    void WriteValue(SimProtocol::Writer& w, const Entry& e, double number, const std::string& text) const;
    double Number(const Entry& e, const TrafficAircraft* traffic) const;
    /// A traffic aircraft's value of a variable, in the variable's own unit (0 when not modelled).
    static double TrafficValue(const std::string& datum, const TrafficAircraft& t);
    std::string Text(const Entry& e) const;

    uint32_t id;
    Simulation& sim;
    double framesPerSecond;
    bool verbose;
    bool opened = false;
    bool closing = false;
    std::string name;
    std::vector<uint8_t> outbox;
    std::map<uint32_t, std::vector<Entry>> definitions;
    size_t totalEntries = 0;  // over every definition, bounded
    std::map<uint32_t, Request> requests;
    std::map<uint32_t, std::string> eventNames;       // client event id -> simulator event name
    std::map<uint32_t, uint32_t> eventGroups;          // client event id -> notification group
    std::map<uint32_t, std::string> subscriptions;     // client event id -> system event name
    std::vector<std::pair<std::string, uint32_t>> transmitted;
};

/// The encoded size of one field of a definition entry, 0 for an unknown type.
size_t DataTypeSize(uint32_t type);

}  // namespace SimHost
