// Socket life, the poll loop over every connection, and the answers to page, command and CDU
// requests.
#include "plugins/tav/web_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/path_lookup.h"
#include "plugins/tav/cdu_page.h"
#include "plugins/tav/cdu_screen_json.h"
#include "plugins/tav/http_request.h"
#include "plugins/tav/view_page.h"
#include "shared/assets/asset_reader.h"
#include "shared/debug/debug.h"

namespace Tav {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kModule = "WebServer";
// Passed to listen. Once AcceptAll reaches connectionsMax, further clients wait in this queue.
constexpr int kListenBacklog = 500;
// Bounds on reading what is left of a request after its reply.
constexpr int kLingerMs = 500;
// Whichever comes first, 500 ms or 64 KiB, ends the draining of a reply's leftover request bytes.
constexpr size_t kLingerBytesMax = 64 * 1024;
// How often open screen streams look for a changed screen, and keep quiet links alive.
constexpr int kScreenPollMs = 40;
// A screen stream that has sent nothing for 15 s gets an event-stream comment line, so that
// intermediaries do not drop it as idle.
constexpr int kStreamKeepAliveMs = 15000;
// A stream whose reader stops taking bytes is dropped once this much waits for it.
constexpr size_t kStreamBacklogBytesMax = 1 << 20;
// A picture stream gets a new picture only once the last one is out, so its backlog is one
// picture; a reader that takes nothing of it for this long is gone.
constexpr int kPictureStallMs = 30000;
// Handle sets this cookie when a ?token= comes in the address, and Authorised reads it back from
// later requests.
constexpr const char* kTokenCookie = "tav_token";

// Loops until every byte is out, retrying on EINTR. MSG_NOSIGNAL turns a closed peer into an error
// return instead of SIGPIPE. Any other error returns false with part of the data possibly sent.
bool SendAll(int connection, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    do {
        ssize_t sent = send(connection, at, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += sent;
        size -= static_cast<size_t>(sent);
    } while (size > 0);
    return true;
}

// Writes straight to a socket. Only HandleRequest uses it; the poll loop always uses BufferSink.
class SocketSink : public WebServer::Sink {
public:
    explicit SocketSink(int fd) : fd(fd) {}
    bool Write(const void* bytes, size_t size) override { return SendAll(fd, bytes, size); }

private:
    int fd;
};

// Appends to a connection's out buffer, which Flush sends from the poll loop, so handlers never
// wait on a slow client. Write always returns true, so a buffered reply never takes the
// write-failure branches.
class BufferSink : public WebServer::Sink {
public:
    explicit BufferSink(std::string* out) : out(out) {}
    bool Write(const void* bytes, size_t size) override {
        out->append(static_cast<const char*>(bytes), size);
        return true;
    }

private:
    std::string* out;
};

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Gives the milliseconds from now until when, at least 0 and at most 60000. Run calls it as
// MsUntil(now, lastActivity) to get the time elapsed since the last activity instead.
int MsUntil(Clock::time_point when, Clock::time_point now) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - now).count();
    return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 60000));
}

// The path is root itself or lies below it (a sub-path or a query).
bool UnderPath(const std::string& path, const char* root) {
    size_t length = std::strlen(root);
    // With root "/view", this matches "/view", "/view/stream" and "/view?window=0", but not
    // "/viewer".
    return path.compare(0, length, root) == 0 && (path.size() == length || path[length] == '/' || path[length] == '?');
}

// The end of the header block (blank line) in what has arrived, or npos.
size_t HeaderEnd(const std::string& data) {
    // "\r\n\r\n" contains "\n\r\n", and requests with bare line feeds end in "\n\n". Taking the
    // smaller position finds the first blank line in either form.
    size_t lf = data.find("\n\n");
    size_t crlf = data.find("\n\r\n");
    return std::min(lf, crlf);
}

}  // namespace

// One per accepted socket, owned by connections. It stays kReading until a blank line arrives. It
// is then kWriting while a reply waits in out, and kLingering after Flush shuts down its write
// side; a stream reply makes it kStreaming instead. done marks it for closing at the end of the
// loop turn. sent counts the bytes of out already sent.
struct WebServer::Connection {
    enum class State { kReading, kWriting, kStreaming, kLingering };
    int fd = -1;
    State state = State::kReading;
    std::string in;
    std::string out;
    size_t sent = 0;
    // Updated by each received request byte and each sent byte. It drives the idle timeout and the
    // picture-stall check.
    Clock::time_point lastActivity;
    Clock::time_point lingerUntil;
    size_t lingered = 0;
    StreamTarget stream;
    // A screen stream sends only when the JSON differs from lastScreen. A picture stream sends
    // only sequences above lastPicture.
    std::string lastScreen;
    uint64_t lastPicture = 0;
    Clock::time_point streamOpened;
    Clock::time_point lastStreamWrite;
    bool done = false;
};

WebServer::WebServer(int port, InteractionData* handler, WebServerSettings settings, CduLink* cdu, CockpitView* view)
    : port(port), handler(handler), settings(std::move(settings)), cdu(cdu), view(view) {}

WebServer::~WebServer() {
    Stop();
}

// Listens on settings.address, or on every IPv4 interface when it is empty. running is set before
// the thread starts so that Run's loop is entered. Every failure path returns false, with running
// cleared and the sockets made so far closed. The listening socket is non-blocking so that
// AcceptAll can loop until EAGAIN. The socket pair lets Stop wake the poll at once.
bool WebServer::Start() {
    running = true;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (!settings.address.empty() && inet_pton(AF_INET, settings.address.c_str(), &address.sin_addr) != 1) {
        Log(kLogError, kModule, "Listening address is not an IPv4 address: %s", settings.address.c_str());
        running = false;
        return false;
    }
    listenSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenSocket < 0) {
        int error = errno;
        Log(kLogError, kModule, "Socket function failed");
        LogSystemError(error);
        running = false;
        return false;
    }
    int reuse = 1;
    setsockopt(listenSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    // errno is captured before Log runs, since logging may change it.
    auto fail = [this](const char* what) {
        int error = errno;
        Log(kLogError, kModule, "%s", what);
        LogSystemError(error);
        close(listenSocket);
        listenSocket = -1;
        running = false;
        return false;
    };
    if (bind(listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return fail("Bind failed");
    if (listen(listenSocket, kListenBacklog) != 0) return fail("Listen failed");
    fcntl(listenSocket, F_SETFL, fcntl(listenSocket, F_GETFL) | O_NONBLOCK);
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeSocket) != 0)
        return fail("Socket function failed");
    socklen_t length = sizeof(address);
    // Port 0 lets the system choose a port; getsockname reads back the port actually bound, for
    // the log line in Run.
    boundPort = getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0
                    ? ntohs(address.sin_port)
                    : port;
    try {
        thread = std::thread(&WebServer::Run, this);
    } catch (const std::system_error&) {
        Log(kLogError, kModule, "Failed to start web server thread.");
        close(wakeSocket[0]);
        close(wakeSocket[1]);
        wakeSocket[0] = wakeSocket[1] = -1;
        close(listenSocket);
        listenSocket = -1;
        running = false;
        return false;
    }
    return true;
}

// Returns at once when nothing was started or Stop has already run; the destructor also calls it.
// The wake byte makes poll return without waiting out its timeout. The thread is joined before the
// connections are closed, so only one thread touches them.
void WebServer::Stop() {
    if (listenSocket < 0 && !thread.joinable()) return;
    Log(kLogInfo, kModule, "WebServer stopped.");
    running = false;
    if (wakeSocket[1] >= 0) {
        char byte = 0;
        ssize_t ignored = send(wakeSocket[1], &byte, 1, MSG_NOSIGNAL);
        (void)ignored;
    }
    if (thread.joinable()) thread.join();
    for (auto& connection : connections) CloseConnection(*connection);
    connections.clear();
    if (listenSocket >= 0) close(listenSocket);
    listenSocket = -1;
    for (int& fd : wakeSocket) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    Log(kLogInfo, kModule, "WebServer terminated.");
}

// Each turn rebuilds the poll list. waits[0] is the wake socket and waits[1] the listening socket
// (-1 while not accepting, which poll skips). waits[i+2] is connection i. Events are handled and
// timeouts checked first, then streams are fed. Done connections are removed and new ones accepted
// only after that, so the indices stay valid while they are used.
void WebServer::Run() {
    char host[101] = "";
    if (gethostname(host, sizeof(host) - 1) == 0 && host[0] != '\0') {
        Log(kLogInfo, kModule, "TAV Server is running (%s:%d).", host, boundPort);
    } else {
        int error = errno;
        Log(kLogInfo, kModule, "TAV Server is running (port %d).", boundPort);
        LogSystemError(error);
    }
    std::vector<pollfd> waits;
    Clock::time_point acceptPause{};
    while (running) {
        waits.clear();
        waits.push_back({wakeSocket[0], POLLIN, 0});
        // At the limit new connections wait in the backlog until one of ours ends.
        bool accepting = static_cast<int>(connections.size()) < settings.connectionsMax && Clock::now() >= acceptPause;
        waits.push_back({accepting ? listenSocket : -1, POLLIN, 0});
        for (auto& c : connections) {
            short events = 0;
            if (c->state == Connection::State::kReading || c->state == Connection::State::kLingering ||
                c->state == Connection::State::kStreaming)
                events |= POLLIN;
            // POLLOUT is asked for only while unsent bytes remain, or poll would return at once on
            // every writable socket.
            if (c->sent < c->out.size()) events |= POLLOUT;
            waits.push_back({c->fd, events, 0});
        }
        int ready = poll(waits.data(), waits.size(), PollTimeoutMs());
        if (!running) break;
        if (ready < 0 && errno != EINTR) {
            Log(kLogError, kModule, "Poll failed");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        Clock::time_point now = Clock::now();
        for (size_t i = 0; i < connections.size(); ++i) {
            Connection& c = *connections[i];
            // revents is read only when poll reported ready descriptors; on a timeout each
            // connection just goes through its timeout checks.
            short got = ready > 0 ? waits[i + 2].revents : 0;
            if (got & (POLLIN | POLLHUP | POLLERR)) {
                if (c.state == Connection::State::kReading) ReadFrom(c);
                else if (c.state == Connection::State::kLingering) Drain(c);
                else if (c.state == Connection::State::kStreaming) {
                    char scratch[256];
                    ssize_t n = recv(c.fd, scratch, sizeof(scratch), MSG_DONTWAIT);
                    // Bytes a streaming client sends are thrown away. End of file or a hard error
                    // means the viewer left.
                    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) c.done = true;
                }
            }
            if (!c.done && (got & POLLOUT)) Flush(c);
            if (c.done) continue;
            // Arguments in this order give the milliseconds since lastActivity, capped at 60000.
            int idleMs = MsUntil(now, c.lastActivity);
            if (c.state == Connection::State::kLingering) {
                if (now >= c.lingerUntil) c.done = true;
            } else if (c.state != Connection::State::kStreaming && idleMs >= settings.idleTimeoutMs) {
                if (c.state == Connection::State::kReading) Log(kLogWarning, kModule, "Recv failed");
                c.done = true;
            } else if (c.state == Connection::State::kStreaming && c.stream.kind == StreamTarget::Kind::kScreen &&
                       c.out.size() - c.sent > kStreamBacklogBytesMax) {
                c.done = true;
            } else if (c.state == Connection::State::kStreaming && c.sent < c.out.size() && idleMs >= kPictureStallMs) {
                c.done = true;
            }
        }
        PushScreens();
        PushPictures();
        for (size_t i = 0; i < connections.size();) {
            if (connections[i]->done) {
                CloseConnection(*connections[i]);
                connections.erase(connections.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
        // Accepting comes after the removals so that freed slots can be filled in this turn.
        // AcceptAll leaves errno at 0 after a normal return and at accept's error otherwise. After
        // EMFILE, for example, the listening socket is left out of polls for 100 ms.
        if (ready > 0 && (waits[1].revents & POLLIN)) {
            AcceptAll();
            // Out of descriptors: give the system a moment rather than spin and log.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                acceptPause = Clock::now() + std::chrono::milliseconds(100);
        }
    }
}

// Waits at most 1000 ms, and 40 ms while any stream is open so that PushScreens and PushPictures
// run often. Otherwise it wakes just after the nearest linger end or idle deadline; the +1 makes
// sure that deadline has passed. With a 5000 ms idle limit and activity 4200 ms ago, it waits 801
// ms.
int WebServer::PollTimeoutMs() const {
    Clock::time_point now = Clock::now();
    int timeout = 1000;
    for (const auto& c : connections) {
        if (c->state == Connection::State::kStreaming) {
            timeout = std::min(timeout, kScreenPollMs);
        } else if (c->state == Connection::State::kLingering) {
            timeout = std::min(timeout, MsUntil(c->lingerUntil, now) + 1);
        } else {
            timeout = std::min(timeout, MsUntil(c->lastActivity + std::chrono::milliseconds(settings.idleTimeoutMs), now) + 1);
        }
    }
    return timeout;
}

// Accepts until the queue is empty or connectionsMax is reached. It leaves errno set for Run's
// check on running out of descriptors. Each new socket is non-blocking.
void WebServer::AcceptAll() {
    while (static_cast<int>(connections.size()) < settings.connectionsMax) {
        sockaddr_in client{};
        socklen_t length = sizeof(client);
        int fd = accept4(listenSocket, reinterpret_cast<sockaddr*>(&client), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED) return;
            Log(kLogError, kModule, "Accept failed");
            LogSystemError(error);
            errno = error;
            return;
        }
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &client.sin_addr, text, sizeof(text));
        Log(kLogInfo, kModule, "Client connected: %s:%d", text, ntohs(client.sin_port));
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->lastActivity = Clock::now();
        connections.push_back(std::move(connection));
        // Most clients have sent their request by now; answering at once saves a loop turn.
        ReadFrom(*connections.back());
        if (!connections.back()->done && connections.back()->sent < connections.back()->out.size())
            Flush(*connections.back());
    }
    errno = 0;
}

// The receive size is bounded so that in holds at most requestHeaderBytesMax + 1 bytes. With a
// limit of 8192 and 8000 bytes held, at most 193 more are read. Going past the limit without a
// blank line gives 431.
void WebServer::ReadFrom(Connection& c) {
    char buffer[4096];
    for (;;) {
        size_t room = settings.requestHeaderBytesMax + 1 - c.in.size();
        ssize_t got = recv(c.fd, buffer, std::min(sizeof(buffer), room), 0);
        if (got > 0) {
            c.lastActivity = Clock::now();
            c.in.append(buffer, static_cast<size_t>(got));
            if (HeaderEnd(c.in) != std::string::npos) {
                Answer(c);
                return;
            }
            if (c.in.size() > settings.requestHeaderBytesMax) {
                Log(kLogWarning, kModule, "Request header too large");
                BufferSink sink(&c.out);
                // The 431 reply goes through kWriting, so it is sent, the write side is shut down,
                // and leftover bytes are drained like any other reply.
                SendHeader(sink, "431 Request Header Fields Too Large", "text/html");
                c.state = Connection::State::kWriting;
                Flush(c);
                return;
            }
            continue;
        }
        if (got == 0) {
            // The client ended its side: answer what came, as a single receive would have.
            if (c.in.empty()) {
                c.done = true;
            } else {
                Answer(c);
            }
            return;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        Log(kLogWarning, kModule, "Recv failed");
        c.done = true;
        return;
    }
}

// Handle writes its reply into out and may fill in stream. The request buffer is released, since a
// connection serves a single request. Clearing lastScreen and lastPicture makes the first push
// send the current screen or picture.
void WebServer::Answer(Connection& c) {
    BufferSink sink(&c.out);
    Outcome outcome = Handle(sink, c.in.data(), c.in.size(), &c.stream);
    c.in.clear();
    c.in.shrink_to_fit();
    if (outcome == Outcome::kStream) {
        c.state = Connection::State::kStreaming;
        c.lastStreamWrite = Clock::now();
        c.streamOpened = c.lastStreamWrite;
        c.lastScreen.clear();
        c.lastPicture = 0;
    } else {
        c.state = Connection::State::kWriting;
    }
    Flush(c);
}

// Sends without blocking until EAGAIN, which leaves the rest for the next POLLOUT. Errors on
// streams end the connection without a log line. Once a whole kWriting reply is out, the
// connection moves to lingering, while streams stay streaming with an empty buffer.
void WebServer::Flush(Connection& c) {
    while (c.sent < c.out.size()) {
        ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.sent += static_cast<size_t>(n);
            c.lastActivity = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (c.state != Connection::State::kStreaming) {
            int error = errno;
            Log(kLogError, kModule, "Send body failed");
            LogSystemError(error);
        }
        c.done = true;
        return;
    }
    c.out.clear();
    c.sent = 0;
    if (c.state == Connection::State::kWriting) {
        // Closing with unread request bytes makes the peer see a reset, which can throw away the
        // reply it has not read yet; end the reply first, then read what is left for a while.
        shutdown(c.fd, SHUT_WR);
        c.state = Connection::State::kLingering;
        c.lingerUntil = Clock::now() + std::chrono::milliseconds(kLingerMs);
        Drain(c);
    }
}

// Reads and discards until the peer ends, an error occurs, or 64 KiB have been read; each of these
// marks the connection done. On EAGAIN it returns to wait for more, and Run ends the connection at
// lingerUntil.
void WebServer::Drain(Connection& c) {
    char scratch[4096];
    for (;;) {
        ssize_t got = recv(c.fd, scratch, sizeof(scratch), MSG_DONTWAIT);
        if (got > 0) {
            c.lingered += static_cast<size_t>(got);
            if (c.lingered >= kLingerBytesMax) break;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        break;
    }
    c.done = true;
}

// Setting fd to -1 makes a second call do nothing. ENOTCONN means the peer is already gone and is
// not logged.
void WebServer::CloseConnection(Connection& c) {
    if (c.fd < 0) return;
    if (shutdown(c.fd, SHUT_RDWR) != 0 && errno != ENOTCONN) {
        int error = errno;
        Log(kLogError, kModule, "Shutdown failed");
        LogSystemError(error);
    }
    close(c.fd);
    c.fd = -1;
    Log(kLogInfo, kModule, "Client socked closed");
}

// Each side's screen is read at most once per call and the JSON is shared by every stream of that
// side. A screen that cannot be read gives an empty string, and nothing is sent for it. Each
// change goes out as one "data:" event; an unchanged screen gets only the periodic keep-alive
// comment.
void WebServer::PushScreens() {
    if (cdu == nullptr) return;
    Clock::time_point now = Clock::now();
    std::string screens[2];
    bool read[2] = {false, false};
    for (auto& c : connections) {
        if (c->state != Connection::State::kStreaming || c->done || c->stream.kind != StreamTarget::Kind::kScreen)
            continue;
        int side = c->stream.side == 1 ? 1 : 0;
        if (!read[side]) {
            DataPEX screen;
            screens[side] = cdu->ReadScreen(side, &screen) ? ScreenToJson(screen) : std::string();
            read[side] = true;
        }
        if (!screens[side].empty() && screens[side] != c->lastScreen) {
            c->lastScreen = screens[side];
            c->out += "data: " + screens[side] + "\n\n";
            c->lastStreamWrite = now;
            Flush(*c);
        } else if (now - c->lastStreamWrite >= std::chrono::milliseconds(kStreamKeepAliveMs)) {
            c->out += ": keep-alive\n\n";
            c->lastStreamWrite = now;
            Flush(*c);
        }
    }
}

// Calls view->Watch at most once per window per call while it returns false, and once in total
// after it returns true. A connection whose previous picture is still being sent is skipped.
void WebServer::PushPictures() {
    if (view == nullptr) return;
    Clock::time_point now = Clock::now();
    bool watched[kWindowViewMax] = {};
    for (auto& c : connections) {
        if (c->state != Connection::State::kStreaming || c->done || c->stream.kind == StreamTarget::Kind::kScreen)
            continue;
        const int window = c->stream.window;
        if (window < 0 || window >= kWindowViewMax) continue;
        if (!watched[window]) watched[window] = view->Watch(window);
        // One picture at a time: a slow reader gets fewer pictures, never a growing backlog.
        if (c->sent < c->out.size()) continue;
        std::shared_ptr<const ViewPicture> picture = view->Latest(window);
        // A picture from before the stream opened may be one left from an earlier viewer.
        bool fresh = picture && picture->sequence > c->lastPicture &&
                     picture->encodedAt >= c->streamOpened - std::chrono::seconds(1);
        BufferSink sink(&c->out);
        // A single-picture request becomes a plain reply: the picture, or 503 once idleTimeoutMs
        // passes without a fresh one. It then goes to kWriting, so it lingers and closes like
        // other replies.
        if (c->stream.kind == StreamTarget::Kind::kOnePicture) {
            if (fresh) {
                if (SendHeader(sink, "200 OK", "image/jpeg",
                               "Content-Length: " + std::to_string(picture->jpeg.size()) + "\n"))
                    sink.Write(picture->jpeg.data(), picture->jpeg.size());
            } else if (now - c->streamOpened >= std::chrono::milliseconds(settings.idleTimeoutMs)) {
                SendHeader(sink, "503 Service Unavailable", "text/html");
            } else {
                continue;
            }
            c->state = Connection::State::kWriting;
            Flush(*c);
            continue;
        }
        if (!fresh) continue;
        c->lastPicture = picture->sequence;
        // One multipart part: the boundary line, the part headers with the JPEG's length, the JPEG
        // bytes and a closing CRLF.
        std::string part = std::string("--") + kViewBoundary +
                           "\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(picture->jpeg.size()) +
                           "\r\n\r\n";
        c->out += part;
        c->out += picture->jpeg;
        c->out += "\r\n";
        c->lastStreamWrite = now;
        Flush(*c);
    }
}

// Answers on the calling thread straight to a socket. A stream outcome is dropped, since no
// Connection exists to carry it.
void WebServer::HandleRequest(int connection, const char* data, size_t size) {
    SocketSink sink(connection);
    StreamTarget stream;
    Handle(sink, data, size, &stream);
}

// Counts the open screen and picture streams for the streamsMax check.
int WebServer::OpenStreams() const {
    int streams = 0;
    for (const auto& c : connections)
        if (c->state == Connection::State::kStreaming) ++streams;
    return streams;
}

// Checks run in this order: method, token for command, CDU and view paths, commands, files,
// missing CDU link or view, cookie, view routes, key presses, CDU page and events. Only paths
// under the CDU or view roots, or starting with "/?", need a token; every other path is a file.
WebServer::Outcome WebServer::Handle(Sink& sink, const char* data, size_t size, StreamTarget* stream) {
    // The request line is read from the first bytes only, as it always was.
    RequestLine line = ParseRequestLine(data, std::min(size, kRequestBytesMax));
    if (line.words < 3) Log(kLogWarning, kModule, "Bad request");
    bool cduPath = UnderPath(line.path, kCduPagePath);
    bool viewPath = UnderPath(line.path, kViewPagePath);
    bool keyPost = line.method == "POST" && UnderPath(line.path, kCduKeyPath);
    bool clickPost = line.method == "POST" && UnderPath(line.path, kViewClickPath);
    // Only GET is served, plus POST to the CDU key path or the view click path.
    if (line.method != "GET" && !keyPost && !clickPost) {
        SendHeader(sink, "501 Not Implemented", "text/html");
        return Outcome::kClose;
    }
    // "/" is served as "/index.html". A path such as "/?abc" is a command whose query goes to the
    // handler.
    std::string path = line.path == "/" ? std::string("/index.html") : line.path;
    bool command = path.compare(0, 2, "/?") == 0;
    if ((command || cduPath || viewPath) && !Authorised(data, size, path)) {
        Log(kLogWarning, kModule, "Request without a valid access token refused");
        SendHeader(sink, "401 Unauthorized", "text/html");
        return Outcome::kClose;
    }
    if (command) {
        AnswerCommand(sink, path);
        return Outcome::kClose;
    }
    if (!cduPath && !viewPath) {
        AnswerFile(sink, path);
        return Outcome::kClose;
    }
    if ((cduPath && cdu == nullptr) || (viewPath && view == nullptr)) {
        // Not logged: the address may carry the token.
        SendHeader(sink, "404 Not Found", "text/html");
        return Outcome::kClose;
    }
    size_t mark = path.find('?');
    std::string route = path.substr(0, mark);
    std::string query = mark == std::string::npos ? std::string() : path.substr(mark + 1);
    std::string extra;
    // A token given in the address is kept as a cookie, so that the page's own requests carry it.
    std::string token = QueryValue(query, "token");
    // "/view?token=abc" with a token configured adds "Set-Cookie: tav_token=abc; ..." to the
    // reply. This lets later requests from the page pass Authorised without the address token.
    if (!settings.accessToken.empty() && !token.empty())
        extra = std::string("Set-Cookie: ") + kTokenCookie + "=" + token + "; HttpOnly; SameSite=Strict; Path=/\n";
    if (viewPath) return AnswerView(sink, clickPost, route, query, extra, stream);
    if (keyPost) {
        AnswerCduKey(sink, query);
        return Outcome::kClose;
    }
    if (route == kCduPagePath) {
        if (SendHeader(sink, "200 OK", "text/html; charset=utf-8", extra)) {
            const std::string& page = CduPageHtml();
            sink.Write(page.data(), page.size());
        }
        return Outcome::kClose;
    }
    if (route == kCduEventsPath) {
        // The limit counts every open stream, screen and picture alike.
        if (OpenStreams() >= settings.streamsMax) {
            SendHeader(sink, "503 Service Unavailable", "text/html");
            return Outcome::kClose;
        }
        stream->kind = StreamTarget::Kind::kScreen;
        stream->side = QueryValue(query, "side") == "1" ? 1 : 0;
        // The event-stream head is written here instead of through SendHeader. "retry: 500" asks
        // the browser to reconnect 500 ms after the stream ends.
        std::string head = "HTTP/1.1 200 OK\nServer: TAV Server\nContent-Type: text/event-stream\n"
                           "Cache-Control: no-cache\nConnection: keep-alive\n\nretry: 500\n\n";
        sink.Write(head.data(), head.size());
        return Outcome::kStream;
    }
    SendHeader(sink, "404 Not Found", "text/html");
    return Outcome::kClose;
}

// Anything is allowed when no token is configured. The first non-empty value found is used: the
// ?token= of a non-command address, then an "Authorization: Bearer" header, then the tav_token
// cookie. That value is compared to the configured token with SameSecret.
bool WebServer::Authorised(const char* data, size_t size, const std::string& path) const {
    if (settings.accessToken.empty()) return true;
    // Command paths are logged, so a token there would be written out: only page addresses take it.
    std::string given;
    if (path.compare(0, 2, "/?") != 0) given = QueryValue(path.substr(std::min(path.size(), path.find('?') + 1)), "token");
    std::string headers(data, size);
    std::string bearer = HeaderValue(headers, "Authorization");
    if (given.empty() && bearer.compare(0, 7, "Bearer ") == 0) given = bearer.substr(7);
    if (given.empty()) given = CookieValue(HeaderValue(headers, "Cookie"), kTokenCookie);
    return !given.empty() && SameSecret(given, settings.accessToken);
}

// "keys=12,13" presses 12 and then 13 on the chosen side. An empty item ("12,,13"), a trailing
// comma, an unknown code or more than 64 items gives 400 before anything is pressed. A press that
// fails partway gives 503, and the keys pressed before it stay pressed.
void WebServer::AnswerCduKey(Sink& sink, const std::string& query) {
    int side = QueryValue(query, "side") == "1" ? 1 : 0;
    std::string keys = QueryValue(query, "keys");
    // A comma-separated list, pressed in order; nothing is pressed unless every code is known.
    std::vector<int32_t> codes;
    size_t at = 0;
    while (at < keys.size() && codes.size() < 64) {
        size_t end = keys.find(',', at);
        if (end == std::string::npos) end = keys.size();
        std::string word = keys.substr(at, end - at);
        char* stop = nullptr;
        long code = std::strtol(word.c_str(), &stop, 10);
        if (word.empty() || *stop != '\0' || !IsPEXKeyCode(code)) {
            SendHeader(sink, "400 Bad Request", "text/plain");
            return;
        }
        codes.push_back(static_cast<int32_t>(code));
        at = end + 1;
    }
    // codes.empty() is tested first, so keys.back() is never read from an empty list.
    if (codes.empty() || at < keys.size() || keys.back() == ',') {
        SendHeader(sink, "400 Bad Request", "text/plain");
        return;
    }
    for (int32_t code : codes) {
        if (!cdu->PressKey(side, code)) {
            SendHeader(sink, "503 Service Unavailable", "text/plain");
            return;
        }
    }
    SendHeader(sink, "204 No Content", "text/plain");
}

// Always replies 200 with text/xml. The body is empty when the handler cannot decode the query
// after "/?".
void WebServer::AnswerCommand(Sink& sink, const std::string& path) {
    Log(kLogInfo, kModule, "Request decoding - %s", path.c_str());
    std::string query = path.substr(2);
    std::string body;
    if (handler->DecodeRequest(query)) {
        body = handler->BuildResponse();
    } else {
        Log(kLogWarning, kModule, "Unable to get data from request - %s", query.c_str());
    }
    if (!SendHeader(sink, "200 OK", "text/xml")) return;
    if (!sink.Write(body.data(), body.size())) {
        int error = errno;
        Log(kLogError, kModule, "Send request response body failed");
        LogSystemError(error);
    }
}

// The path is checked, may be rewritten by ResolvePath, and then the file with "x" added to its
// name is loaded. An exact name is tried first, then a case-insensitive match. The content type
// comes from the path without the "x". The body is written in kBodyChunkBytes pieces; the do-while
// writes once even for an empty body.
void WebServer::AnswerFile(Sink& sink, std::string path) {
    if (!IsSafeWebPath(path)) {
        Log(kLogWarning, kModule, "Unable to open file: %s", path.c_str());
        SendHeader(sink, "404 Not Found", "text/html");
        return;
    }
    handler->ResolvePath(path);
    std::string stored = path + "x";
    Assets::WebPageAsset page;
    Assets::AssetStatus status = Assets::AssetStatus::kCannotOpen;
    if (IsRegularFile(stored) || IsRegularFile(Platform::FindPathIgnoringCase(stored)))
        status = Assets::LoadWebPageAsset(stored, &page);
    if (status == Assets::AssetStatus::kCannotOpen) {
        Log(kLogWarning, kModule, "Unable to open file: %s", stored.c_str());
        SendHeader(sink, "404 Not Found", "text/html");
        return;
    }
    if (status != Assets::AssetStatus::kOk) {
        Log(kLogError, kModule, "Unable to load file: %s", stored.c_str());
        SendHeader(sink, "404 Not Found", "text/html");
        return;
    }
    std::string extension;
    const char* type = ContentTypeFor(path, &extension);
    if (type == nullptr) {
        Log(kLogError, kModule, "Unkown MIME type for extension - %s", extension.c_str());
        SendHeader(sink, "500 Internal Server Error", "text/html");
        return;
    }
    if (!SendHeader(sink, "200 OK", type)) {
        SendHeader(sink, "500 Internal Server Error", "text/html");
        return;
    }
    size_t at = 0;
    do {
        size_t piece = page.body.size() - at < kBodyChunkBytes ? page.body.size() - at : kBodyChunkBytes;
        if (!sink.Write(page.body.data() + at, piece)) {
            int error = errno;
            Log(kLogError, kModule, "Send body failed");
            SendHeader(sink, "500 Internal Server Error", "text/html");
            LogSystemError(error);
            return;
        }
        at += piece;
    } while (at < page.body.size());
}

// extra is inserted before the last character of the built header, so its lines land ahead of the
// header's final line break. Each caller ends extra with "\n". Write failures are logged with
// errno and reported as false.
bool WebServer::SendHeader(Sink& sink, const char* status, const char* contentType, const std::string& extra) {
    std::string header = BuildReplyHeader(status, contentType, std::time(nullptr));
    if (!extra.empty()) header.insert(header.size() - 1, extra);
    if (sink.Write(header.data(), header.size())) return true;
    int error = errno;
    Log(kLogError, kModule, "send header failed with error");
    LogSystemError(error);
    return false;
}

}  // namespace Tav
