// One tagged request per read, with a fresh definition each time.
#include "tests/zel_commands/sim_reader.h"

#include <cmath>

namespace ZelCommandsTest {

std::map<std::string, float> SimReader::Read(const std::vector<std::pair<std::string, std::string>>& variables) {
    HANDLE h = client.Handle();
    // A new definition id per call keeps earlier reads' variables out of this request; ids count
    // up from 100.
    DWORD definition = nextDefinition++;
    for (size_t i = 0; i < variables.size(); ++i) {
        // Each variable's datum id is its index in the list, which is how the tagged reply is
        // matched back to names below.
        SimConnect_AddToDataDefinition(h, definition, variables[i].first.c_str(), variables[i].second.c_str(),
                                       SIMCONNECT_DATATYPE_FLOAT32, 0, static_cast<DWORD>(i));
    }
    DWORD request = nextRequest++;
    SimConnect_RequestDataOnSimObject(h, request, definition, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_ONCE,
                                      SIMCONNECT_DATA_REQUEST_FLAG_TAGGED);
    // Waits for the data message answering this request id, passing over replies to any other
    // request.
    const SimLinkTest::Message* reply = client.WaitFor([request](const SimLinkTest::Message& m) {
        return m.Id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA &&
               m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwRequestID == request;
    });
    std::map<std::string, float> out;
    // A null reply gives an empty map, which the single-variable Read turns into NaN.
    if (reply == nullptr) return out;
    for (const auto& [id, value] : SimLinkTest::TaggedFloats(reply->As<SIMCONNECT_RECV_SIMOBJECT_DATA>())) {
        // Ids outside the list are dropped.
        if (id < variables.size()) out[variables[id].first] = value;
    }
    return out;
}

float SimReader::Read(const std::string& name, const std::string& unit) {
    auto values = Read({{name, unit}});
    auto it = values.find(name);
    // NaN compares unequal to everything, so an EXPECT_EQ on an unanswered read fails.
    return it == values.end() ? std::nanf("") : it->second;
}

void SimReader::Transmit(const std::string& event, int32_t data) {
    HANDLE h = client.Handle();
    auto it = mapped.find(event);
    if (it == mapped.end()) {
        // Client event ids are handed out from 100 in the order names are first seen; the map
        // keeps each name mapped once.
        DWORD id = 100 + static_cast<DWORD>(mapped.size());
        SimConnect_MapClientEventToSimEvent(h, id, event.c_str());
        it = mapped.emplace(event, id).first;
    }
    // The data is sent as a DWORD, so a negative value arrives as its two's-complement bit
    // pattern.
    SimConnect_TransmitClientEvent(h, SIMCONNECT_OBJECT_ID_USER, it->second, static_cast<DWORD>(data), 1900000000,
                                   SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
}

}  // namespace ZelCommandsTest
