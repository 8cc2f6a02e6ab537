// Sockets with poll: the listener and every client are non-blocking. A client whose frames are
// malformed is dropped with a logged reason; one that reads too slowly holds fast time back
// (its backlog is bounded) and is dropped if it stays stuck.
#include "simhost/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "simhost/client_session.h"
#include "shared/debug/debug.h"

namespace SimHost {

namespace {

// When a client's unsent bytes exceed 4 MiB, the server counts as stalled and stops stepping
// frames.
constexpr size_t kBacklogLimit = 4 * 1024 * 1024;
// A stall lasting longer than this drops the clients that are still over the backlog limit.
constexpr double kStallLimitSeconds = 10.0;
// When the frame schedule falls further behind than this, catching up is abandoned and the
// schedule restarts from now.
constexpr double kGiveUpBehindSeconds = 5.0;
constexpr double kMaxFramesAtOnce = 8.0;

// Uses the monotonic steady clock, so changes to the system clock do not disturb the frame
// schedule.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct Server::Client {
    int fd = -1;
    std::string peer;
    SimProtocol::FrameDecoder decoder{false};
    std::unique_ptr<ClientSession> session;
    // Counts the bytes of the session's outbox already handed to the kernel. Only bytes from this
    // offset onward remain to be sent.
    size_t sentOffset = 0;
};

Server::Server(const ServerOptions& opts, Simulation& simulation) : options(opts), sim(simulation) {}

Server::~Server() {
    for (auto& c : clients) ::close(c->fd);
    if (listener >= 0) ::close(listener);
}

bool Server::Start() {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) {
        Log(kLogError, "simhost", "Cannot create a socket: %s", std::strerror(errno));
        return false;
    }
    int one = 1;
    // SO_REUSEADDR lets a restarted server bind the port while old connections are still in
    // TIME_WAIT.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options.port);
    if (inet_pton(AF_INET, options.address.c_str(), &address.sin_addr) != 1) {
        Log(kLogError, "simhost", "Not an IPv4 address: %s", options.address.c_str());
        return false;
    }
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener, 16) != 0) {
        Log(kLogError, "simhost", "Cannot listen on %s:%u: %s", options.address.c_str(), options.port, std::strerror(errno));
        return false;
    }
    socklen_t length = sizeof(address);
    // With port 0 the kernel chooses a free port, and getsockname reads back the port it chose.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // The first frame is due at once.
    nextFrameTime = WallSeconds();
    return true;
}

// Accepts until accept4 fails. On the non-blocking listener that failure means the queue is empty,
// and any error also ends the loop.
void Server::Accept() {
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // Connections beyond maxClients are accepted and closed at once, so they do not stay
        // queued on the listener.
        if (clients.size() >= options.maxClients) {
            Log(kLogWarning, "simhost", "Refusing a client: %zu already connected", clients.size());
            ::close(fd);
            continue;
        }
        int one = 1;
        // TCP_NODELAY sends small frames without waiting to coalesce them.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        auto c = std::make_unique<Client>();
        c->fd = fd;
        char text[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text));
        c->peer = std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
        uint32_t id = nextClientId++;
        c->session = std::make_unique<ClientSession>(id, sim, options.frameRateHz, options.verbose);
        Log(kLogInfo, "simhost", "Client %u connected from %s", id, c->peer.c_str());
        clients.push_back(std::move(c));
    }
}

// Returns false when the client must be dropped: peer shutdown, a receive error, a rejected frame,
// a decoder failure or a closing session. Returns true once the socket has no more data.
bool Server::ReadFrom(Client& c) {
    uint8_t chunk[16384];
    for (;;) {
        ssize_t n = ::recv(c.fd, chunk, sizeof(chunk), 0);
        if (n > 0) {
            c.decoder.Feed(chunk, static_cast<size_t>(n));
            SimProtocol::Frame frame;
            while (c.decoder.Next(frame)) {
                std::string error;
                if (!c.session->Handle(frame, error)) {
                    Log(kLogWarning, "simhost", "Client %u: %s; closing the connection", c.session->Id(), error.c_str());
                    return false;
                }
                // Events this client transmitted are passed to every session, the sender's own
                // included.
                for (const auto& event : c.session->TakeTransmitted()) {
                    for (auto& other : clients) other->session->EventPerformed(event.first, event.second);
                }
                // Notices raised while handling the frame are delivered now rather than after the
                // next frame.
                for (const SystemNotice& notice : sim.TakeNotices()) {
                    for (auto& other : clients) other->session->Notify(notice);
                }
                // Any frames buffered after the one that closed the session are left unhandled.
                if (c.session->Closing()) return false;
            }
            if (c.decoder.Failed()) {
                Log(kLogWarning, "simhost", "Client %u: %s; closing the connection", c.session->Id(), c.decoder.Error().c_str());
                return false;
            }
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        // EAGAIN means the socket is drained for now. Any other error drops the client.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// Sends as much of the outbox as the kernel takes and returns false only on a hard send error.
// MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE.
bool Server::WriteTo(Client& c) {
    std::vector<uint8_t>& out = c.session->Outbox();
    while (c.sentOffset < out.size()) {
        ssize_t n = ::send(c.fd, out.data() + c.sentOffset, out.size() - c.sentOffset, MSG_NOSIGNAL);
        if (n > 0) {
            c.sentOffset += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return false;
    }
    // A fully sent outbox is cleared. A partly sent one is compacted only after more than 1 MiB
    // has gone, so the buffer is not moved after every short write.
    if (c.sentOffset == out.size()) {
        out.clear();
        c.sentOffset = 0;
    } else if (c.sentOffset > 1024 * 1024) {
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.sentOffset));
        c.sentOffset = 0;
    }
    return true;
}

// Erasing shifts every later client down by one index, which is why callers walk the list
// backwards.
void Server::Drop(size_t index, const std::string& reason) {
    Client& c = *clients[index];
    Log(kLogInfo, "simhost", "Client %u (\"%s\") disconnected: %s", c.session->Id(), c.session->Name().c_str(), reason.c_str());
    ::close(c.fd);
    clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(index));
}

bool Server::Stalled() const {
    for (const auto& c : clients) {
        if (c->session->Outbox().size() - c->sentOffset > kBacklogLimit) return true;
    }
    return false;
}

// Advances the simulation by frames / frameRateHz seconds, so 3 frames at 60 Hz is 0.05 s. Notices
// and AfterFrame go only to sessions that are opened.
void Server::StepFrame(double frames) {
    sim.Step(frames / options.frameRateHz);
    std::vector<SystemNotice> notices = sim.TakeNotices();
    for (auto& c : clients) {
        if (!c->session->Opened()) continue;
        for (const SystemNotice& notice : notices) c->session->Notify(notice);
        c->session->AfterFrame();
    }
}

void Server::Turn(int waitMs) {
    double now = WallSeconds();
    bool stalled = Stalled();
    if (stalled) {
        // Records when the current stall began, so its length can be measured across turns.
        if (stallStarted < 0) stallStarted = now;
    } else {
        stallStarted = -1.0;
    }
    // While stalled, the turn waits the full waitMs and steps nothing. Otherwise it waits until
    // the next frame is due: if that is 12.3 ms away the timeout is 12 ms, and it is 0 when the
    // frame is already due or time runs free.
    int timeout = waitMs;
    if (!stalled) {
        if (options.timeScale <= 0.0 || now >= nextFrameTime) timeout = 0;
        else timeout = std::min(waitMs, static_cast<int>((nextFrameTime - now) * 1000.0));
    }
    std::vector<pollfd> fds;
    // The listener is at index 0, so client i is polled at fds[i + 1].
    fds.push_back({listener, POLLIN, 0});
    for (auto& c : clients) {
        short events = POLLIN;
        if (c->sentOffset < c->session->Outbox().size()) events |= POLLOUT;
        fds.push_back({c->fd, events, 0});
    }
    // The timeout is kept at zero or above, since poll would take a negative value as an unbounded
    // wait.
    int ready = ::poll(fds.data(), fds.size(), std::max(0, timeout));
    if (ready > 0 && (fds[0].revents & POLLIN)) Accept();
    // Clients accepted in this turn are appended after the polled ones, so indices below polled
    // still match fds.
    size_t polled = fds.size() - 1;
    // Walks backwards so that Drop's erase cannot shift a client that has not yet been visited.
    for (size_t i = polled; i-- > 0;) {
        short revents = fds[i + 1].revents;
        Client& c = *clients[i];
        if ((revents & (POLLIN | POLLHUP | POLLERR)) && !ReadFrom(c)) {
            // Flushes whatever is already queued before closing. The result is ignored.
            WriteTo(c);
            Drop(i, "connection closed");
            continue;
        }
        // Every client gets a write attempt each turn, not only those that reported POLLOUT.
        if (!WriteTo(c)) Drop(i, "send failed");
    }
    // After 10 s of stalling, only clients still over the limit are dropped, and no frame is
    // stepped in this turn.
    if (stalled && stallStarted >= 0 && now - stallStarted > kStallLimitSeconds) {
        for (size_t i = clients.size(); i-- > 0;) {
            if (clients[i]->session->Outbox().size() - clients[i]->sentOffset > kBacklogLimit) Drop(i, "not reading");
        }
        stallStarted = -1.0;
        return;
    }
    // Reads the clock again, because poll may have waited.
    now = WallSeconds();
    if (!stalled && (options.timeScale <= 0.0 || now >= nextFrameTime)) {
        // Frames that came late are made up in the next ones, a few at a time, so a run that
        // falls behind under load keeps its rate; only a hold-up of seconds is given up.
        double frames = 1.0;
        if (options.timeScale > 0.0) {
            // At 60 Hz and scale 1 the period is about 16.7 ms. Being 40 ms late gives 1 +
            // floor(40 / 16.7) = 3 frames, which moves nextFrameTime 50 ms on, 10 ms ahead of now.
            double framePeriod = 1.0 / (options.frameRateHz * options.timeScale);
            if (now - nextFrameTime > kGiveUpBehindSeconds) nextFrameTime = now;
            frames = std::min(kMaxFramesAtOnce, 1.0 + std::floor((now - nextFrameTime) / framePeriod));
            nextFrameTime += frames * framePeriod;
        }
        StepFrame(frames);
        // Writes right after the step so the frame's output leaves in this turn. The loop runs
        // backwards because of Drop.
        for (size_t i = clients.size(); i-- > 0;) {
            if (!WriteTo(*clients[i])) Drop(i, "send failed");
        }
    }
}

// Stop only sets an atomic flag, so the loop sees it at the latest after one 50 ms turn. Each
// client then gets a quit message and one non-blocking write attempt before it is closed.
void Server::Run() {
    while (!stopping) Turn(50);
    for (auto& c : clients) {
        c->session->SendQuit();
        WriteTo(*c);
    }
    for (size_t i = clients.size(); i-- > 0;) Drop(i, "simhost is closing");
}

}  // namespace SimHost
