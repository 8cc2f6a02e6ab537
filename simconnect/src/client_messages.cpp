// Turns simhost's frames into the SIMCONNECT_RECV records the dispatch procedure receives. Each
// record is built in a buffer sized from what was received; texts are cut to their fixed fields.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "simconnect/src/client_connection.h"

namespace SimConnectClient {

namespace {

using SimProtocol::Reader;

// Written into every record's dwVersion by Start.
constexpr DWORD kRecordVersion = 1;

// offsetof is not defined for records with a base; measure on a probe instead.
template <typename T, typename M>
size_t OffsetOf(M T::*member) {
    // Uses one value-initialized static instance per record type, created on the first call; the
    // offset is the distance from its start to the member.
    static const T probe{};
    return static_cast<size_t>(reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe));
}

// Zero-fills at least sizeof(T) bytes and writes the common header; dwSize is the final size,
// which is larger for records with a trailing variable part. Any later assign to out invalidates
// the returned pointer.
template <typename T>
T* Start(std::vector<uint8_t>& out, size_t size, SIMCONNECT_RECV_ID id) {
    size = std::max(size, sizeof(T));
    out.assign(size, 0);
    T* record = reinterpret_cast<T*>(out.data());
    record->dwSize = static_cast<DWORD>(size);
    record->dwVersion = kRecordVersion;
    record->dwID = id;
    return record;
}

// Cuts text to capacity - 1 bytes and always terminates it: with capacity 8, "abcdefghij" becomes
// "abcdefg". Capacity must be at least one.
void CopyText(char* to, size_t capacity, const std::string& text) {
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

// Reads seven header words, then takes every remaining payload byte as object data, placed from
// dwData onward and possibly running past the declared struct. Returns false only when the header
// words were short.
bool ObjectData(const SimProtocol::Frame& frame, Reader& in, std::vector<uint8_t>& out) {
    uint32_t fields[7];
    for (uint32_t& f : fields) f = in.U32();
    if (in.Failed()) return false;
    size_t dataSize = in.Remaining();
    const uint8_t* data = in.Bytes(dataSize);
    // With 12 data bytes the record is the offset of dwData plus 12, or sizeof the record if that
    // is larger.
    size_t size = OffsetOf(&SIMCONNECT_RECV_SIMOBJECT_DATA::dwData) + dataSize;
    SIMCONNECT_RECV_ID id = frame.kind == SimProtocol::kRecvSimObjectData ? SIMCONNECT_RECV_ID_SIMOBJECT_DATA
                                                                          : SIMCONNECT_RECV_ID_SIMOBJECT_DATA_BYTYPE;
    auto* r = Start<SIMCONNECT_RECV_SIMOBJECT_DATA>(out, size, id);
    r->dwRequestID = fields[0];
    r->dwObjectID = fields[1];
    r->dwDefineID = fields[2];
    r->dwFlags = fields[3];
    r->dwentrynumber = fields[4];
    r->dwoutof = fields[5];
    r->dwDefineCount = fields[6];
    // With no data bytes, dwData keeps the zero from Start.
    if (dataSize > 0) std::memcpy(&r->dwData, data, dataSize);
    return true;
}

}  // namespace

bool BuildRecord(const SimProtocol::Frame& frame, std::vector<uint8_t>& out, std::string& error) {
    Reader in(frame.payload);
    // Each case reads fields in wire order; a short payload makes later reads return zero and
    // leaves the reader failed, which the Complete check after the switch then judges.
    switch (frame.kind) {
    case SimProtocol::kRecvOpen: {
        auto* r = Start<SIMCONNECT_RECV_OPEN>(out, 0, SIMCONNECT_RECV_ID_OPEN);
        CopyText(r->szApplicationName, sizeof(r->szApplicationName), in.Text());
        r->dwApplicationVersionMajor = in.U32();
        r->dwApplicationVersionMinor = in.U32();
        r->dwApplicationBuildMajor = in.U32();
        r->dwApplicationBuildMinor = in.U32();
        r->dwSimConnectVersionMajor = in.U32();
        r->dwSimConnectVersionMinor = in.U32();
        r->dwSimConnectBuildMajor = in.U32();
        r->dwSimConnectBuildMinor = in.U32();
        break;
    }
    case SimProtocol::kRecvQuit:
        Start<SIMCONNECT_RECV_QUIT>(out, 0, SIMCONNECT_RECV_ID_QUIT);
        break;
    case SimProtocol::kRecvException: {
        auto* r = Start<SIMCONNECT_RECV_EXCEPTION>(out, 0, SIMCONNECT_RECV_ID_EXCEPTION);
        r->dwException = in.U32();
        r->dwSendID = in.U32();
        r->dwIndex = in.U32();
        break;
    }
    case SimProtocol::kRecvSimObjectData:
    case SimProtocol::kRecvSimObjectDataByType:
        // ObjectData fails only when the reader is already failed; the extra read keeps it so.
        if (!ObjectData(frame, in, out)) in.U32();
        break;
    case SimProtocol::kRecvEvent: {
        auto* r = Start<SIMCONNECT_RECV_EVENT>(out, 0, SIMCONNECT_RECV_ID_EVENT);
        r->uGroupID = in.U32();
        r->uEventID = in.U32();
        r->dwData = in.U32();
        break;
    }
    case SimProtocol::kRecvEventFilename: {
        auto* r = Start<SIMCONNECT_RECV_EVENT_FILENAME>(out, 0, SIMCONNECT_RECV_ID_EVENT_FILENAME);
        r->uGroupID = in.U32();
        r->uEventID = in.U32();
        r->dwData = in.U32();
        CopyText(r->szFileName, sizeof(r->szFileName), in.Text());
        break;
    }
    case SimProtocol::kRecvSystemState: {
        auto* r = Start<SIMCONNECT_RECV_SYSTEM_STATE>(out, 0, SIMCONNECT_RECV_ID_SYSTEM_STATE);
        r->dwRequestID = in.U32();
        r->dwInteger = in.U32();
        r->fFloat = in.F32();
        CopyText(r->szString, sizeof(r->szString), in.Text());
        break;
    }
    case SimProtocol::kRecvWeatherObservation: {
        uint32_t request = in.U32();
        std::string text = in.Text();
        // The text is copied whole rather than cut to a field, so the record grows: the offset of
        // szMetar plus the length plus one for the terminator, which Start's zero fill supplies.
        size_t size = OffsetOf(&SIMCONNECT_RECV_WEATHER_OBSERVATION::szMetar) + text.size() + 1;
        auto* r = Start<SIMCONNECT_RECV_WEATHER_OBSERVATION>(out, size, SIMCONNECT_RECV_ID_WEATHER_OBSERVATION);
        r->dwRequestID = request;
        std::memcpy(r->szMetar, text.data(), text.size());
        break;
    }
    case SimProtocol::kRecvCloudState: {
        uint32_t request = in.U32();
        uint32_t count = in.U32();
        const uint8_t* bytes = in.Bytes(count);
        // A count larger than the remaining payload leaves the reader failed and builds no record.
        if (bytes == nullptr) break;
        size_t size = OffsetOf(&SIMCONNECT_RECV_CLOUD_STATE::rgbData) + count;
        auto* r = Start<SIMCONNECT_RECV_CLOUD_STATE>(out, size, SIMCONNECT_RECV_ID_CLOUD_STATE);
        r->dwRequestID = request;
        r->dwArraySize = count;
        std::memcpy(r->rgbData, bytes, count);
        break;
    }
    case SimProtocol::kRecvGroundInfo: {
        uint32_t request = in.U32();
        uint32_t width = in.U32();
        uint32_t height = in.U32();
        uint32_t flags = in.U32();
        // One sample on the wire is a U32 validity flag and three F64 values, 28 bytes; a 2 by 3
        // grid therefore needs exactly 168 payload bytes.
        constexpr size_t kSample = 4 + 3 * 8;
        // Both sizes come from the peer: the grid must be exactly what the payload holds.
        if (in.Failed() || width == 0 || height == 0 || width > 1024 || height > 1024 ||
            in.Remaining() != static_cast<size_t>(width) * height * kSample) {
            // Asks for one byte more than is left, which marks the reader failed so the frame is
            // refused.
            in.Bytes(in.Remaining() + 1);
            break;
        }
        size_t count = static_cast<size_t>(width) * height;
        // The record's stride is sizeof(SIMCONNECT_DATA_GROUND_INFO), not the 28-byte wire size,
        // so samples are decoded one by one instead of copied in bulk.
        size_t size = OffsetOf(&SIMCONNECT_RECV_GROUND_INFO::rgData) + count * sizeof(SIMCONNECT_DATA_GROUND_INFO);
        auto* r = Start<SIMCONNECT_RECV_GROUND_INFO>(out, size, SIMCONNECT_RECV_ID_GROUND_INFO);
        r->dwRequestID = request;
        r->dwGridWidth = width;
        r->dwGridHeight = height;
        r->dwArraySize = static_cast<DWORD>(count);
        r->dwFlags = flags;
        for (size_t i = 0; i < count; ++i) {
            SIMCONNECT_DATA_GROUND_INFO sample{};
            sample.bIsValid = in.U32();
            sample.fLat = in.F64();
            sample.fLon = in.F64();
            sample.fAlt = in.F64();
            std::memcpy(reinterpret_cast<uint8_t*>(r->rgData) + i * sizeof(sample), &sample, sizeof(sample));
        }
        break;
    }
    case SimProtocol::kRecvTrafficDensity: {
        auto* r = Start<SIMCONNECT_RECV_TRAFFIC_DENSITY>(out, 0, SIMCONNECT_RECV_ID_TRAFFIC_DENSITY);
        r->dwRequestID = in.U32();
        uint32_t count = in.U32();
        // More than six densities are refused in the same way as a bad ground grid.
        if (count > 6) {
            in.Bytes(in.Remaining() + 1);
            break;
        }
        r->dwCount = count;
        for (uint32_t i = 0; i < count; ++i) r->rgdwDensity[i] = in.U32();
        break;
    }
    default:
        // A kind that passes the decoder's range check but has no case here makes Dispatch end the
        // link.
        error = "unexpected message kind " + std::to_string(frame.kind);
        return false;
    }
    if (!in.Complete()) {
        error = "malformed message of kind " + std::to_string(frame.kind);
        return false;
    }
    return true;
}

}  // namespace SimConnectClient
