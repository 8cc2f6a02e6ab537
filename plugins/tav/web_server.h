// The instructor's HTTP server: one listening IPv4 socket, one thread that answers one connection
// at a time (one request each, closed after the reply), pages from the stored web root and
// command replies from the instructor station.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "plugins/tav/interaction_data.h"

namespace Tav {

/// Bytes read from one connection, in a single receive.
constexpr size_t kRequestBytesMax = 512;
/// Largest piece of a page body handed to one send.
constexpr size_t kBodyChunkBytes = 512;
/// Receive and send time-out of an accepted connection, milliseconds.
constexpr int kConnectionTimeoutMs = 3000;

class WebServer {
public:
    /// port 0 lets the system choose; BoundPort() then tells which.
    WebServer(int port, InteractionData* handler);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    /// Opens the socket and starts the thread; false (logged) when any step fails.
    [[nodiscard]] bool Start();
    /// Ends the thread and closes the socket; waits for a reply in progress. Idempotent.
    void Stop();
    /// The port listened on, known after a successful Start.
    int BoundPort() const { return boundPort; }

    /// Answers one received request on a connected socket. Public for tests of the replies.
    void HandleRequest(int connection, const char* data, size_t size);

private:
    void Run();
    void ServeConnection(int connection);
    void FinishReply(int connection);
    void AnswerCommand(int connection, const std::string& path);
    void AnswerFile(int connection, std::string path);
    bool SendHeader(int connection, const char* status, const char* contentType);

    int port;
    int boundPort = 0;
    InteractionData* handler;
    std::atomic<bool> running{false};
    int listenSocket = -1;
    std::thread thread;
};

}  // namespace Tav
