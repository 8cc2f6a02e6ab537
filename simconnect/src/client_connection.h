// One client link to simhost: the socket, the send lock shared by every calling thread, and the
// frame decoder of the dispatch side. A SimConnect handle points at one of these.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "simconnect/protocol.h"
#include "simconnect/simconnect.h"

namespace SimConnectClient {

/// host and port from "host:port"; false when the text is not of that form.
bool ParseAddress(const std::string& text, std::string& host, uint16_t& port);

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Connects to the address and exchanges the open messages. Logs and returns false on failure.
    bool Open(const std::string& host, uint16_t port, const std::string& appName);
    /// Sends a finished frame built with the next send id. Thread-safe. False when the link is down.
    bool Send(SimProtocol::Writer& writer);
    /// The next send id; the writer must be built with it and passed to Send.
    uint32_t NextSendId() { return ++sendCounter; }
    uint32_t LastSendId() const { return sendCounter.load(); }
    /// Delivers the messages that have arrived, reading and decoding a chunk at a time, up to
    /// kDispatchBudget bytes per call so a peer that never stops sending cannot hold the caller.
    /// False once the link is lost.
    bool Dispatch(DispatchProc proc, void* context);
    bool Lost() const { return lost.load(); }
    void Shutdown();
    /// Bytes received and not yet delivered: at most one incomplete frame and one chunk.
    size_t BufferedBytes() const { return decoder.Buffered(); }

    /// Bytes read per receive call.
    static constexpr size_t kChunk = 16384;
    /// Bytes one Dispatch call reads at most before it returns.
    static constexpr size_t kDispatchBudget = 1024 * 1024;

private:
    enum class Received { kData, kNothing, kClosed };
    /// One receive of at most kChunk bytes into the decoder, without waiting.
    Received ReceiveChunk();
    void MarkLost(const char* reason);

    int fd = -1;
    std::mutex sendLock;
    std::atomic<uint32_t> sendCounter{0};
    std::atomic<bool> lost{false};
    SimProtocol::FrameDecoder decoder{true};
    std::deque<SimProtocol::Frame> pending;  // the open reply read while opening, delivered first
    std::vector<uint8_t> message;  // the record handed to the dispatch procedure
};

/// Turns a server frame into the received-message record. False (with the reason) when the
/// payload does not hold what its kind promises.
bool BuildRecord(const SimProtocol::Frame& frame, std::vector<uint8_t>& out, std::string& error);

}  // namespace SimConnectClient
