// Fuzz target: bytes as simhost might send them, through the client's frame decoder and the
// builder of received-message records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "simconnect/src/client_connection.h"
#include "simconnect/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SimProtocol::FrameDecoder decoder(true);
    // Feed in two pieces so frames split across reads are exercised too.
    size_t half = size / 2;
    decoder.Feed(data, half);
    std::vector<uint8_t> record;
    SimProtocol::Frame frame;
    for (int pass = 0; pass < 2; ++pass) {
        while (decoder.Next(frame)) {
            std::string error;
            if (SimConnectClient::BuildRecord(frame, record, error)) {
                const auto* header = reinterpret_cast<const SIMCONNECT_RECV*>(record.data());
                if (header->dwSize != record.size()) __builtin_trap();
            }
        }
        if (pass == 0) decoder.Feed(data + half, size - half);
    }
    return 0;
}
