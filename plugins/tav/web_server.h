// The instructor's HTTP server: one listening IPv4 socket and one thread that serves every
// connection at once from a poll loop (one request each, closed after the reply), pages from the
// stored web root, command replies from the instructor station, the browser CDU and the live
// cockpit view.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plugins/tav/cdu_link.h"
#include "plugins/tav/cockpit_view.h"
#include "plugins/tav/interaction_data.h"

namespace Tav {

/// Bytes of a request the request line is read from.
constexpr size_t kRequestBytesMax = 512;
/// Largest piece of a page body handed to one send.
constexpr size_t kBodyChunkBytes = 512;
/// Receive and send time-out of an accepted connection, milliseconds.
constexpr int kConnectionTimeoutMs = 3000;

struct WebServerSettings {
    /// Dotted IPv4 address to listen on; empty or "0.0.0.0" is every address of the machine.
    std::string address;
    /// When not empty, the command API and the CDU ask for it (header, cookie or ?token=).
    std::string accessToken;
    /// Connections served at once; further ones wait in the listen backlog.
    int connectionsMax = 128;
    /// Whole request header, bytes; a longer one is answered 431 and closed.
    size_t requestHeaderBytesMax = 8192;
    /// A connection that neither sends nor takes bytes for this long is closed.
    int idleTimeoutMs = kConnectionTimeoutMs;
    /// Screen and picture streams open at once.
    int streamsMax = 16;
};

class WebServer {
public:
    /// port 0 lets the system choose; BoundPort() then tells which. cdu and view may be null
    /// (no CDU, no cockpit view).
    WebServer(int port, InteractionData* handler, WebServerSettings settings = {}, CduLink* cdu = nullptr,
              CockpitView* view = nullptr);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    /// Opens the socket and starts the thread; false (logged) when any step fails.
    [[nodiscard]] bool Start();
    /// Ends the thread and closes the socket and every connection. Idempotent.
    void Stop();
    /// The port listened on, known after a successful Start.
    int BoundPort() const { return boundPort; }

    /// Answers one received request on a connected socket, sending as it goes. Public for tests
    /// of the replies.
    void HandleRequest(int connection, const char* data, size_t size);

    /// Where a reply goes: straight to a socket, or into a connection's buffer.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual bool Write(const void* bytes, size_t size) = 0;
    };

private:
    struct Connection;
    enum class Outcome { kClose, kStream };
    /// What a streaming connection carries.
    struct StreamTarget {
        enum class Kind { kScreen, kPictures, kOnePicture } kind = Kind::kScreen;
        int side = 0;    ///< screen streams: 0 captain, 1 first officer
        int window = 0;  ///< picture streams
    };

    void Run();
    void AcceptAll();
    void ReadFrom(Connection& connection);
    void Answer(Connection& connection);
    void Flush(Connection& connection);
    void Drain(Connection& connection);
    void CloseConnection(Connection& connection);
    void PushScreens();
    /// Renews the watch of every window someone streams and sends each its newest picture.
    void PushPictures();
    int PollTimeoutMs() const;
    int OpenStreams() const;

    Outcome Handle(Sink& sink, const char* data, size_t size, StreamTarget* stream);
    /// The cockpit view's routes (web_server_view.cpp).
    Outcome AnswerView(Sink& sink, bool post, const std::string& route, const std::string& query,
                       const std::string& pageHeader, StreamTarget* stream);
    bool Authorised(const char* data, size_t size, const std::string& path) const;
    void AnswerCommand(Sink& sink, const std::string& path);
    void AnswerFile(Sink& sink, std::string path);
    void AnswerCduKey(Sink& sink, const std::string& query);
    bool SendHeader(Sink& sink, const char* status, const char* contentType, const std::string& extra = "");

    int port;
    int boundPort = 0;
    InteractionData* handler;
    WebServerSettings settings;
    CduLink* cdu;
    CockpitView* view;
    std::atomic<bool> running{false};
    int listenSocket = -1;
    int wakeSocket[2] = {-1, -1};
    std::thread thread;
    std::vector<std::unique_ptr<Connection>> connections;  // server thread only
};

}  // namespace Tav
