// The host's bus as the hardware panel plug-ins see it: the blocks they read (15, 5, 37, the
// screen queries 10 and 11) from records the test owns, and every write they make (12, 13, 16,
// 17, 18) recorded in order. Settings hold the panels' port keys.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/null_system.h"
#include "varnel/config.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_ids.h"
#include "varnel/data_mcp.h"
#include "varnel/data_mcp_command.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/data_yad_command.h"

namespace SerialTest {

/// One write as the bus saw it: 16 {command, value}, 17/18 {command, argument as a float's bits
/// or an integer}, 12/13 {key code}.
struct BusWrite {
    // The bus id the write went to. The other three fields are filled according to this id.
    int32_t id = 0;
    int32_t command = 0;
    float value = 0.0f;
    int32_t argument = 0;

    // Floats compare exactly, so an expected value must be the very float the plug-in sent.
    bool operator==(const BusWrite& other) const {
        return id == other.id && command == other.command && value == other.value && argument == other.argument;
    }
};

inline BusWrite McpWrite(int32_t command, float value = 0.0f) {
    return BusWrite{kDataMcpCommand, command, value, 0};
}
inline BusWrite PanelWrite(int32_t id, int32_t command, int32_t argument = 0) {
    return BusWrite{id, command, 0.0f, argument};
}
// The range travels as the float's bit pattern in the integer argument. memcpy copies those bits
// without conversion, so 10.0f is not stored as the integer 10.
inline BusWrite RangeWrite(int32_t id, float rangeNm) {
    int32_t bits = 0;
    std::memcpy(&bits, &rangeNm, sizeof(bits));
    return BusWrite{id, kYADSetRange, 0.0f, bits};
}
inline BusWrite KeyWrite(int32_t id, int32_t code) {
    return BusWrite{id, code, 0.0f, 0};
}

// Lets gtest print each write when an expected list does not match.
inline std::ostream& operator<<(std::ostream& out, const BusWrite& w) {
    return out << "{id " << w.id << ", command " << w.command << ", value " << w.value << ", argument " << w.argument
               << "}";
}

// Reads come from the public fields below, which a test sets before the plug-in runs. Writes are
// queued and handed out by TakeWrites.
class FakeBus : public TestSupport::NullSystem {
public:
    /// The panel record as TOVA starts it.
    static DataMcp StartMcp() {
        // The starting values for the panel record. Every other field keeps what DataMcp's default
        // construction gives it.
        DataMcp mcp;
        mcp.valid = 1;
        mcp.speed = 200.0f;
        mcp.altitude = 10000.0f;
        mcp.bankLimit = 30;
        mcp.flightDirectorLeft = 1;
        mcp.spare2 = 1;
        return mcp;
    }

    FakeBus() : mcp(StartMcp()) { settings->name = "Settings"; }

    // Adds a string value under the given key to the settings class that GetSettings returns.
    void SetPortText(const std::string& key, const std::string& path) {
        auto value = std::make_shared<Config::ValueString>();
        value->name = key;
        value->text = path;
        settings->AddValue(value);
    }
    void SetPortNumber(const std::string& key, double number) {
        auto value = std::make_shared<Config::ValueNumber>();
        value->name = key;
        value->value = number;
        settings->AddValue(value);
    }

    std::shared_ptr<Config::Class> GetSettings() override { return settings; }

    // For the three data blocks, a pointer to the test's record goes into *out, and the call fails
    // when that block is switched off. Any id not listed returns false.
    bool GetData(int32_t id, void** out) override {
        switch (id) {
            case kDataMcp:
                return Offer(offerMcp ? mcpBlock : nullptr, out);
            case kDataAirspeed:
                return Offer(offerAirspeed ? &airspeed : nullptr, out);
            case kDataAltitude:
                return Offer(offerAltitude ? &altitude : nullptr, out);
            case kDataPEXScreenCaptain:
            case kDataPEXScreenFirstOfficer: {
                int side = id == kDataPEXScreenCaptain ? 0 : 1;
                // For screen queries, out really points to a request record. Without a screen the
                // query fails. With a null out it succeeds without filling anything or being
                // counted.
                if (!screenProvided || !out) return screenProvided;
                auto* request = reinterpret_cast<DataPEXScreenRequest*>(out);
                // The side's screen is copied whether or not it is ready, and only result shows
                // readiness. Side 0 is the captain and side 1 the first officer, and each answered
                // query is counted per side.
                if (request->screen) *request->screen = screens[side];
                request->result = screenReady[side] ? 1 : 0;
                ++screenQueries[side];
                return true;
            }
            default:
                return false;
        }
    }

    bool SetData(int32_t id, void* payload) override {
        // A null payload, or an id other than the write kinds handled below, is refused and not
        // recorded.
        if (!payload) return false;
        BusWrite w;
        w.id = id;
        if (id == kDataMcpCommand) {
            auto* c = static_cast<DataMcpCommand*>(payload);
            w.command = c->command;
            w.value = c->value;
        } else if (id == kDataYADCommandCaptain || id == kDataYADCommandFirstOfficer) {
            auto* c = static_cast<DataYADCommand*>(payload);
            w.command = c->command;
            w.argument = c->argument;
        } else if (id == kDataPEXKeyCaptain || id == kDataPEXKeyFirstOfficer) {
            w.command = *static_cast<int32_t*>(payload);
        } else {
            return false;
        }
        // The mutex covers only the list and is shared with TakeWrites, so a write from another
        // thread and a take by the test do not overlap.
        std::lock_guard<std::mutex> guard(lock);
        writes.push_back(w);
        return true;
    }

    // Swapping hands back every write so far and leaves the list empty. Each call therefore
    // returns only the writes made since the previous one.
    std::vector<BusWrite> TakeWrites() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<BusWrite> taken;
        taken.swap(writes);
        return taken;
    }

    // Blocks 15, 5 and 37. mcpBlock may be pointed elsewhere to move the record.
    DataMcp mcp;
    DataMcp* mcpBlock = &mcp;
    DataAirspeed airspeed;
    DataAltitude altitude;
    bool offerMcp = true;
    bool offerAirspeed = false;
    bool offerAltitude = false;

    // Queries 10 and 11.
    bool screenProvided = true;
    bool screenReady[2] = {true, true};
    DataPEX screens[2];
    int screenQueries[2] = {0, 0};

private:
    // A null block means the block is not offered. out may be null to ask only whether the block
    // exists.
    static bool Offer(void* block, void** out) {
        if (!block) return false;
        if (out) *out = block;
        return true;
    }

    std::shared_ptr<Config::Class> settings = std::make_shared<Config::Class>();
    std::mutex lock;
    std::vector<BusWrite> writes;
};

}  // namespace SerialTest
