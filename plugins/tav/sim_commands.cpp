// Commands for the simulator's state, the engines, pushback, slew and payload and fuel.
#include <cstring>
#include <mutex>

#include "plugins/tav/query_decoder.h"
#include "shared/debug/debug.h"
#include "plugins/tav/tav.h"
#include "varnel/data_fuel.h"
#include "varnel/data_ids.h"
#include "varnel/data_payload.h"
#include "varnel/data_sim_commands.h"
#include "plugins/tav/xml_reply.h"

namespace Tav {

namespace {

constexpr const char* kModule = "WebServer";
// Bus weights are in pounds; the page sends and shows kilograms.
constexpr double kKilogramsPerPound = 0.453592;

struct NamedNumber {
    const char* name;
    int32_t number;
};

// Page names mapped to simulation command numbers. Only "rate" (9) reads a second field.
const NamedNumber kSimStates[] = {
    {"rate", 9},          {"pause", 1},    {"resume", 2},         {"restart", 3},   {"shutdown", 4},
    {"resetAircraft", 5}, {"resetKOV", 6}, {"reloadAircraft", 7}, {"reloadEnv", 8},
};
// The page's letters: "L" is the button "Tail left", "RL" the button "Turn left".
const NamedNumber kPushbackModes[] = {
    {"L", kPushbackTailLeft}, {"R", kPushbackTailRight}, {"C", kPushbackStraight}};
const NamedNumber kSlewDirections[] = {
    {"L", kSlewLeft}, {"R", kSlewRight}, {"F", kSlewAhead}, {"B", kSlewBack},
    {"U", kSlewUp},   {"D", kSlewDown},  {"RL", kSlewTurnLeft}, {"RR", kSlewTurnRight}};

// A linear, case-sensitive search; a name that matches no entry yields otherwise.
template <size_t N>
int32_t Lookup(const NamedNumber (&table)[N], const std::string& name, int32_t otherwise) {
    for (const NamedNumber& entry : table) {
        if (name == entry.name) return entry.number;
    }
    return otherwise;
}

// The weights the payload reply shows: kilograms truncated toward zero, in single precision.
long long Kilograms(float pounds) {
    float kilograms = static_cast<float>(pounds * kKilogramsPerPound);
    // The form of this test also rejects NaN, since every comparison with NaN is false.
    // Out-of-range values give 0. Example: 1000 lb gives 453.592 kg and then 453.
    if (!(kilograms > -2e9f && kilograms < 2e9f)) return 0;
    return static_cast<long long>(kilograms);
}

float Pounds(const std::string& kilograms) {
    // Example: "100" kg gives about 220.46 lb; text without a number gives 0.
    return static_cast<float>(ReadDecimal(kilograms) / kKilogramsPerPound);
}

}  // namespace

std::string TAV::SetSimState() {
    std::vector<std::string> fields = SplitFields(value);
    // One field (the state name) or two (the name and the rate).
    if (fields.size() < 1 || fields.size() > 2) {
        Log(kLogWarning, kModule, "Unable to parse setSimState request");
        return std::string();
    }
    // -1 marks a missing name, since every table number is positive.
    int32_t state = Lookup(kSimStates, fields[0], -1);
    if (state < 0) {
        Log(kLogError, kModule, "Unknown commanded sim state. %s", fields[0].c_str());
        return std::string();
    }
    DataSimulationCommand record{state, 0};
    if (state == 9) {
        // A rate needs its number; without it nothing is sent.
        if (fields.size() < 2) {
            Log(kLogWarning, kModule, "Unable to parse setSimState request");
            return std::string();
        }
        // Example: "rate_4" sends {9, 4}. Other states ignore a second field and send argument 0.
        record.argument = ReadInteger(fields[1]);
    }
    Send(kDataSimulationCommand, &record);
    return std::string();
}

std::string TAV::EnginesAutoStart() {
    // The same record carries 1 to start the engines and 2 to shut them down.
    DataEngineAutoStart record{1};
    Send(kDataEngineAutoStart, &record);
    return std::string();
}

std::string TAV::EnginesAutoShutdown() {
    DataEngineAutoStart record{2};
    Send(kDataEngineAutoStart, &record);
    return std::string();
}

std::string TAV::SetPushback() {
    // The whole value is matched without splitting, so an empty or unknown value sends
    // kPushbackStop.
    DataSetPushback record{Lookup(kPushbackModes, value, kPushbackStop)};
    Send(kDataSetPushback, &record);
    return std::string();
}

std::string TAV::SetSlew() {
    // As with pushback, anything that is not a listed letter turns slew off.
    DataSetSlew record{Lookup(kSlewDirections, value, kSlewOff)};
    Send(kDataSetSlew, &record);
    return std::string();
}

std::string TAV::SetPayload() {
    std::vector<std::string> fields = SplitFields(value);
    // Three fuel quantities, then up to kStations station weights, all in kilograms.
    // "1000_2000_1000_80_80" gives three tank values and two stations.
    if (fields.size() < 3 || fields.size() > 3 + static_cast<size_t>(DataSetPayload::kStations)) {
        Log(kLogWarning, kModule, "Unable to parse setPayload request");
        return std::string();
    }
    DataSetFuel fuel{Pounds(fields[0]), Pounds(fields[1]), Pounds(fields[2])};
    // The fuel record is sent before the payload record, and both are sent on the same server
    // call.
    Send(kDataSetFuel, &fuel);
    DataSetPayload payload;
    // Only the first count weights are written, and weights past count are left unset.
    payload.count = static_cast<int32_t>(fields.size() - 3);
    for (int32_t i = 0; i < payload.count; ++i) payload.weights[i] = Pounds(fields[3 + i]);
    Send(kDataSetPayload, &payload);
    return std::string();
}

std::string TAV::GetPayloadInfo() {
    auto* payload = static_cast<DataPayload*>(Block(kDataPayload));
    auto* fuel = static_cast<DataFuel*>(Block(kDataFuel));
    // Both blocks must be published; otherwise the reply is empty.
    if (payload == nullptr || fuel == nullptr) {
        Log(kLogError, kModule, "Can not load payload info.");
        return std::string();
    }
    XmlReply reply;
    reply.Open("payload");
    int32_t stations = payload->stationCount;
    if (stations < 0) stations = 0;
    // The count is clamped to 0..kPayloadStations so that the array reads below stay in bounds.
    if (stations > kPayloadStations) stations = kPayloadStations;
    for (int32_t i = 0; i < stations; ++i) {
        std::string name;
        // When the block carries a lock, each name is copied under it.
        if (payload->textLock) {
            std::lock_guard<std::mutex> hold(*payload->textLock);
            name = payload->stationName[i];
        } else {
            name = payload->stationName[i];
        }
        // Each station adds a name element followed by its weight element, in station order.
        reply.Text("payloadSectionName", name).Integer("payloadSectionValue", Kilograms(payload->stationWeight[i]));
    }
    reply.Integer("emptyWeight", Kilograms(payload->emptyWeight))
        .Integer("maxGrossWeight", Kilograms(payload->maxGrossWeight))
        .Integer("totalWeight", Kilograms(payload->totalWeight))
        .Integer("fuelCenter", Kilograms(fuel->centreQuantity))
        .Integer("fuelCenterCapacity", Kilograms(fuel->centreCapacity))
        .Integer("fuelLeft", Kilograms(fuel->leftQuantity))
        .Integer("fuelLeftCapacity", Kilograms(fuel->leftCapacity))
        .Integer("fuelRight", Kilograms(fuel->rightQuantity))
        .Integer("fuelRightCapacity", Kilograms(fuel->rightCapacity))
        .Close("payload");
    return reply.Result();
}

}  // namespace Tav
