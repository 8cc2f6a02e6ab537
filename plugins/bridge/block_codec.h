// How each bridged block travels: plain layouts byte for byte with their size, blocks that hold
// texts or pointers by their content. Every encoding carries a layout version; a receiver drops
// what its own build cannot read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "varnel/data_pex.h"

struct RouteImage;

namespace Bridge {

using Bytes = std::vector<uint8_t>;

/// Block ID of the source's acknowledgement of the writes it applied (never a bus ID).
constexpr int32_t kAckBlockId = -1;

/// kContent: blocks whose texts or pointers are rebuilt by the display (content_codec.h);
/// kDatabase: the navigation database of block 1 (database_codec.h).
enum class BlockKind { kNone, kPlain, kScreen, kRoutes, kContent, kDatabase };

struct BlockFormat {
    BlockKind kind = BlockKind::kNone;
    /// Layout size of a plain block, of the content record otherwise.
    uint32_t layoutSize = 0;
    uint32_t version = 0;
};

BlockFormat FormatOf(int32_t id);
bool IsBridgedBlock(int32_t id);
/// Payload size of the writes that cross (12, 13, 16, 17, 18, 19, 33); 0 for any other ID.
uint32_t WriteSizeOf(int32_t id);

/// Appends and reads little-endian scalars and length-prefixed texts; reads never pass the end.
class ByteWriter {
public:
    explicit ByteWriter(Bytes& out) : out(out) {}
    void Raw(const void* data, size_t size);
    void U8(uint8_t value) { Raw(&value, sizeof value); }
    void U32(uint32_t value) { Raw(&value, sizeof value); }
    void I32(int32_t value) { Raw(&value, sizeof value); }
    void F32(float value) { Raw(&value, sizeof value); }
    void F64(double value) { Raw(&value, sizeof value); }
    void Text(const std::string& text);

private:
    Bytes& out;
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Raw(void* target, size_t count);
    bool U8(uint8_t* value) { return Raw(value, sizeof *value); }
    bool U32(uint32_t* value) { return Raw(value, sizeof *value); }
    bool I32(int32_t* value) { return Raw(value, sizeof *value); }
    bool F32(float* value) { return Raw(value, sizeof *value); }
    bool F64(double* value) { return Raw(value, sizeof *value); }
    /// At most limit characters.
    bool Text(std::string* text, size_t limit);
    bool AtEnd() const { return offset == size; }

private:
    const uint8_t* data;
    size_t size;
    size_t offset = 0;
};

void EncodeScreen(const DataPEX& screen, uint32_t result, Bytes& out);
bool DecodeScreen(const uint8_t* data, size_t size, DataPEX* screen, uint32_t* result);

/// A route as content: the fixes by identifier, kind and position.
struct RemoteFix {
    bool present = false;
    std::string ident;
    uint32_t type = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    float elevation = 0.0f;
};

/// A procedure chosen for a route, by name (its legs stay on the source).
struct RemoteProcedure {
    bool present = false;
    std::string name;
    std::string runway;
};

/// The airport end of a route: the airport, the runways and procedures chosen for it.
struct RemoteTerminal {
    RemoteFix airport;
    RemoteFix departureRunway;
    RemoteFix arrivalRunway;
    RemoteProcedure sid, sidTransition, star, starTransition, approach, approachTransition;
};

struct RemoteLeg {
    RemoteFix fix;
    float speedConstraint = 0.0f;
    int32_t speedConstraintSource = 0;
    float altitudeConstraint = 0.0f;
    int32_t altitudeConstraintSource = 0;
    float distance = 0.0f;
    float course = 0.0f;
    int32_t altitudeRestriction = 0;
    float altitudeLower = 0.0f;
    float altitudeUpper = 0.0f;
};

struct RemoteRoute {
    RemoteTerminal departure;
    RemoteTerminal arrival;
    std::string flightNumber;
    std::string companyRoute;
    uint32_t status = 0;
    uint32_t activeLegIndex = 0;
    std::vector<RemoteLeg> legs;
};

struct RemoteRoutes {
    uint32_t result = 0;
    RemoteRoute modified;
    RemoteRoute active;
};

void EncodeRoutes(const RouteImage& modified, const RouteImage& active, uint32_t result, Bytes& out);
bool DecodeRoutes(const uint8_t* data, size_t size, RemoteRoutes* routes);

}  // namespace Bridge
