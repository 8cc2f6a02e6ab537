// A simulator that never stops talking: it answers the open request, then sends valid object-data
// frames as fast as the socket takes them until it is stopped or the client goes away.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace SimLinkTest {

class FloodingSimulator {
public:
    /// Listens on a free loopback port; each flood frame carries payloadBytes of data.
    explicit FloodingSimulator(size_t payloadBytes = 1024);
    ~FloodingSimulator();
    FloodingSimulator(const FloodingSimulator&) = delete;
    FloodingSimulator& operator=(const FloodingSimulator&) = delete;

    uint16_t Port() const { return port; }
    /// Bytes of one flood frame, header included.
    size_t FrameBytes() const { return frame.size(); }
    /// Waits until the socket refuses more for a moment: the client's buffers are full. False
    /// after 30 s.
    bool WaitUntilBacklogged() const;
    uint64_t FramesSent() const { return sent.load(); }

private:
    void Serve();

    std::vector<uint8_t> frame;
    int listener = -1;
    uint16_t port = 0;
    std::atomic<bool> done{false};
    std::atomic<bool> backlogged{false};
    std::atomic<uint64_t> sent{0};
    std::thread thread;
};

}  // namespace SimLinkTest
