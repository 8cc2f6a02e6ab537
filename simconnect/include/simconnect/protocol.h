// The wire protocol between the simconnect client library and simhost: little-endian frames with
// a versioned header, the message kinds of both directions, and the readers and writers of both ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace SimProtocol {

// Frame header, 16 bytes, all little-endian:
//   magic u32 "VSCP" | version u16 | kind u16 | sendId u32 | payload length u32
constexpr uint32_t kMagic = 0x50435356u;  // bytes 'V' 'S' 'C' 'P'
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 16;
/// The largest payload either end accepts; anything longer ends the connection.
constexpr uint32_t kMaxPayload = 256 * 1024;
/// The longest text field (names, units, observations); longer texts are a malformed frame.
constexpr uint32_t kMaxText = 4096;
/// Port used when SIMCONNECT_ADDR is not set.
constexpr uint16_t kDefaultPort = 50515;

/// Message kinds. Client to server below 100, server to client from 100.
enum Kind : uint16_t {
    kOpen = 1,                      // text appName
    kClose = 2,
    kAddToDataDefinition = 3,       // u32 def, text name, text unit, u32 type, f32 epsilon, u32 datum
    kClearDataDefinition = 4,       // u32 def
    kRequestDataOnSimObject = 5,    // u32 req, u32 def, u32 object, u32 period, u32 flags, u32 origin, u32 interval, u32 limit
    kRequestDataOnSimObjectType = 6,// u32 req, u32 def, u32 radius m, u32 type
    kSetDataOnSimObject = 7,        // u32 def, u32 object, u32 flags, u32 count, u32 unitSize, bytes
    kMapClientEventToSimEvent = 8,  // u32 event, text name
    kTransmitClientEvent = 9,       // u32 object, u32 event, u32 data, u32 group, u32 flags
    kAddClientEventToNotificationGroup = 10,  // u32 group, u32 event, u32 maskable
    kSetNotificationGroupPriority = 11,       // u32 group, u32 priority
    kSubscribeToSystemEvent = 12,   // u32 event, text name
    kRequestSystemState = 13,       // u32 req, text name
    kWeatherRequestInterpolatedObservation = 14,  // u32 req, f32 lat, f32 lon, f32 alt ft
    kWeatherRequestCloudState = 15, // u32 req, f32 minLat, minLon, minAlt, maxLat, maxLon, maxAlt, u32 flags
    kWeatherSetModeGlobal = 16,
    kWeatherSetModeTheme = 17,      // text theme
    kWeatherSetObservation = 18,    // u32 seconds, text observation
    kRequestGroundInfo = 19,        // u32 req, f64 minLat, minLon, minAlt, maxLat, maxLon, maxAlt, u32 w, u32 h, u32 flags
    kSetTrafficDensity = 20,        // u32 x5 percentages, u32 level, u32 flags
    kRequestTrafficDensity = 21,    // u32 req
    kUnsubscribeFromSystemEvent = 22,  // u32 event

    kRecvOpen = 101,                // text appName, u32 x4 app version, u32 x4 interface version
    kRecvQuit = 102,
    kRecvException = 103,           // u32 exception, u32 sendId, u32 index
    kRecvSimObjectData = 104,       // u32 req, u32 object, u32 def, u32 flags, u32 entry, u32 outOf, u32 count, bytes
    kRecvSimObjectDataByType = 105, // as kRecvSimObjectData
    kRecvEvent = 106,               // u32 group, u32 event, u32 data
    kRecvEventFilename = 107,       // u32 group, u32 event, u32 data, text file
    kRecvSystemState = 108,         // u32 req, u32 integer, f32 float, text string
    kRecvWeatherObservation = 109,  // u32 req, text observation
    kRecvCloudState = 110,          // u32 req, u32 size, bytes
    kRecvGroundInfo = 111,          // u32 req, u32 w, u32 h, u32 flags, then w*h of (u32 valid, f64 lat, f64 lon, f64 alt)
    kRecvTrafficDensity = 112,      // u32 req, u32 count, u32 x count
};

/// Whether a kind may travel from the client to the server, or the reverse.
bool IsClientKind(uint16_t kind);
bool IsServerKind(uint16_t kind);

/// One decoded frame.
struct Frame {
    uint16_t kind = 0;
    uint32_t sendId = 0;
    std::vector<uint8_t> payload;
};

/// Builds a frame: the header is filled by Finish.
class Writer {
public:
    explicit Writer(uint16_t kind, uint32_t sendId = 0);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value);
    void F64(double value);
    /// u32 length then the bytes, cut at kMaxText.
    void Text(const std::string& value);
    void Bytes(const void* data, size_t size);
    /// The whole frame, header included.
    const std::vector<uint8_t>& Finish();
    size_t PayloadSize() const { return buffer.size() - kHeaderSize; }

private:
    std::vector<uint8_t> buffer;
};

/// Reads fields from a payload; every read past the end sets the failed flag and yields zero.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    explicit Reader(const std::vector<uint8_t>& payload) : Reader(payload.data(), payload.size()) {}
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    double F64();
    std::string Text();
    /// Points at the next n bytes and skips them, or null (and failed) when fewer remain.
    const uint8_t* Bytes(size_t n);
    size_t Remaining() const { return size - offset; }
    bool Failed() const { return failed; }
    /// True when every byte was read and nothing failed.
    bool Complete() const { return !failed && offset == size; }

private:
    const uint8_t* data;
    size_t size;
    size_t offset = 0;
    bool failed = false;
};

/// Cuts a byte stream into frames. After the first bad header it stays failed and says why.
class FrameDecoder {
public:
    /// fromServer: the frames come from simhost (server kinds), else from a client.
    explicit FrameDecoder(bool fromServer) : fromServer(fromServer) {}
    /// Appends received bytes. Returns false once the stream is known to be malformed.
    bool Feed(const uint8_t* data, size_t size);
    /// Takes the next whole frame; false when none is complete yet or the stream failed.
    bool Next(Frame& frame);
    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    /// Bytes received and not yet returned as frames.
    size_t Buffered() const { return buffer.size() - start; }

private:
    bool CheckHeader();

    bool fromServer;
    std::vector<uint8_t> buffer;
    size_t start = 0;
    std::string error;
};

}  // namespace SimProtocol
