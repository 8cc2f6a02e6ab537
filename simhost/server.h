// simhost's network side: a loopback listener, many clients at once, one thread. Each loop turn
// accepts, reads and answers clients, and steps the simulation when its frame is due.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simconnect/protocol.h"
#include "simhost/simulation.h"

namespace SimHost {

class ClientSession;

struct ServerOptions {
    std::string address = "127.0.0.1";
    uint16_t port = SimProtocol::kDefaultPort;   // 0: any free port
    double frameRateHz = 60.0;
    double timeScale = 1.0;                      // wall-clock speed-up; 0 = as fast as possible
    bool verbose = false;
    size_t maxClients = 64;
};

class Server {
public:
    Server(const ServerOptions& options, Simulation& simulation);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Binds and listens; false (logged) when that fails. Port() then gives the real port.
    bool Start();
    uint16_t Port() const { return port; }
    /// Runs until Stop() is called (from any thread or a signal handler), then tells every client.
    void Run();
    void Stop() { stopping = true; }

    /// One loop turn with at most waitMs of waiting; for tests and benchmarks.
    void Turn(int waitMs);
    size_t ClientCount() const { return clients.size(); }

private:
    struct Client;
    void Accept();
    bool ReadFrom(Client& client);
    bool WriteTo(Client& client);
    void Drop(size_t index, const std::string& reason);
    void StepFrame(double frames);
    bool Stalled() const;

    ServerOptions options;
    Simulation& sim;
    int listener = -1;
    uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::vector<std::unique_ptr<Client>> clients;
    uint32_t nextClientId = 1;
    double nextFrameTime = 0.0;
    double stallStarted = -1.0;
};

}  // namespace SimHost
