// The session against a real simhost: no simulator at load, connecting later on the step that
// comes more than 5 s (of summed step time) after the previous attempt, losing the link and
// trying again at once, and steps that never wait for an attempt.
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "varnel/data_airspeed.h"
#include "varnel/data_attitude.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_ids.h"
#include "varnel/data_mcp.h"
#include "varnel/data_position.h"
#include "varnel/data_radio_nav.h"
#include "tests/zel/zel_fixture.h"

namespace ZelTest {

namespace {

const int kInvalidatedBlocks[] = {2, 3, 4, 5, 37, 38, 43, 44, 45, 46, 48, 49, 50, 51, 52, 53, 55, 56, 57, 60};

/// Counts the connections made to a loopback port, closing each as soon as it is accepted.
class ConnectionCounter {
public:
    ConnectionCounter() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        listen(listener, 16);
        socklen_t n = sizeof(a);
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        worker = std::thread([this] { Run(); });
    }
    ~ConnectionCounter() { Stop(); }

    std::string Address() const { return "127.0.0.1:" + std::to_string(port); }
    int Count() const { return count.load(); }
    bool WaitFor(int n) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (count.load() < n && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return count.load() >= n;
    }
    /// Takes whatever is still queued, then ends the worker.
    void Stop() {
        if (!worker.joinable()) return;
        stopping.store(true);
        worker.join();
        close(listener);
    }

private:
    void Run() {
        for (;;) {
            bool last = stopping.load();
            pollfd p{listener, POLLIN, 0};
            while (poll(&p, 1, last ? 0 : 5) > 0) {
                int c = accept(listener, nullptr, nullptr);
                if (c >= 0) {
                    close(c);
                    ++count;
                }
            }
            if (last) return;
        }
    }
    int listener = -1;
    uint16_t port = 0;
    std::atomic<int> count{0};
    std::atomic<bool> stopping{false};
    std::thread worker;
};

uint8_t ValidByte(void* block) {
    return *static_cast<uint8_t*>(block);
}

}  // namespace

TEST_F(ZelHost, WithoutSimulatorBlocksStayInvalidAndAnswersFollowTheIdTable) {
    NoSimulator();
    Load();
    EXPECT_TRUE(WaitForLog("warning: ZEL can not be conntected"));
    Step(0.0f);
    for (int id : kInvalidatedBlocks) {
        void* block = Block<void>(id);
        ASSERT_NE(block, nullptr) << id;
        EXPECT_EQ(ValidByte(block), 0) << id;
    }
    for (int id : {47, 54, 58, 66, 14}) EXPECT_NE(Block<void>(id), nullptr) << id;
    for (int id : {0, 1, 6, 15, 19, 41, 59, 61, 62, 63, 64, 67, -1}) EXPECT_EQ(Block<void>(id), nullptr) << id;
    // The start values of the state record.
    EXPECT_EQ(Block<DataPosition>(kDataPosition)->onGround, 1);
}

TEST_F(ZelHost, ConnectsOnTheFirstStepMoreThanFiveSecondsAfterTheLastAttempt) {
    NoSimulator();
    Load();
    ASSERT_TRUE(WaitForLog("warning: ZEL can not be conntected"));
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);

    // The steps' dt make the clock: 3 + 2 is exactly 5, not more.
    Step(3.0f);
    Step(2.0f);
    EXPECT_FALSE(Logged("info: ZEL connected"));
    EXPECT_EQ(Block<DataPosition>(kDataPosition)->valid, 0);
    Step(0.01f);
    // The connecting step itself publishes nothing: the attempt runs on the link's thread.
    EXPECT_EQ(Block<DataPosition>(kDataPosition)->valid, 0);
    ASSERT_TRUE(WaitForLog("info: ZEL connected"));

    ASSERT_TRUE(StepUntil([&] { return Block<DataPosition>(kDataPosition)->valid == 1; }));
    EXPECT_TRUE(Logged("info: ZEL data receiver started"));
    EXPECT_TRUE(Logged("info: ZEL requesting data"));
    EXPECT_TRUE(Logged("info: ZEL requests registered"));
    // simhost starts on a runway: a real position, not the zeroed record.
    EXPECT_NE(Block<DataPosition>(kDataPosition)->latitude, 0.0);
    EXPECT_EQ(Block<DataSimAutopilot>(kDataSimAutopilot)->valid, 1);
}

TEST_F(ZelHost, FailedAttemptsRepeatEveryFiveSeconds) {
    // A listener that hangs up at once: every attempt shows as one connection.
    ConnectionCounter counter;
    setenv("SIMCONNECT_ADDR", counter.Address().c_str(), 1);
    Load();
    ASSERT_TRUE(counter.WaitFor(1));
    int expected = 1;
    for (int i = 0; i < 3; ++i) {
        Step(2.5f);
        Step(2.5f);
        EXPECT_EQ(counter.Count(), expected) << i;
        Step(0.5f);
        ++expected;
        EXPECT_TRUE(counter.WaitFor(expected)) << i;
    }
    counter.Stop();
    EXPECT_EQ(counter.Count(), expected);
    EXPECT_TRUE(Logged("warning: ZEL can not be conntected"));
}

TEST_F(ZelHost, LosingTheSimulatorInvalidatesTheBlocksAndKeepsTheirValues) {
    auto simhost = std::make_unique<SimLinkTest::SimhostProcess>();
    ASSERT_NE(simhost->Port(), 0);
    Load();
    ASSERT_TRUE(WaitForLog("info: ZEL connected"));
    ASSERT_TRUE(StepUntil([&] { return Block<DataPosition>(kDataPosition)->valid == 1; }));
    ASSERT_TRUE(StepUntil([&] { return Block<DataRadioNav>(kDataRadioNav)->valid == 1; }));

    DataPosition position = *Block<DataPosition>(kDataPosition);
    DataAttitude attitude = *Block<DataAttitude>(kDataAttitude);
    DataAirspeed airspeed = *Block<DataAirspeed>(kDataAirspeed);

    simhost->Stop(SIGTERM);
    ASSERT_TRUE(WaitForLog("info: ZEL data receiver stopped"));
    EXPECT_TRUE(Logged("info: ZEL exited") || Logged("warning: CallDispatch failed with error 0x80004005"));

    Step(0.0f);
    for (int id : kInvalidatedBlocks) EXPECT_EQ(ValidByte(Block<void>(id)), 0) << id;
    EXPECT_EQ(Block<DataRadioNav>(kDataRadioNav)->valid, 1);
    const DataPosition* p = Block<DataPosition>(kDataPosition);
    EXPECT_EQ(p->latitude, position.latitude);
    EXPECT_EQ(p->longitude, position.longitude);
    EXPECT_EQ(p->magneticVariation, position.magneticVariation);
    EXPECT_EQ(Block<DataAttitude>(kDataAttitude)->pitch, attitude.pitch);
    EXPECT_EQ(Block<DataAirspeed>(kDataAirspeed)->maximumSpeed, airspeed.maximumSpeed);

    // A new simhost is found again, with a fresh receiver.
    ASSERT_TRUE(WaitForLog("warning: ZEL can not be conntected")) << "the attempt made at once after the loss";
    simhost = std::make_unique<SimLinkTest::SimhostProcess>();
    log.Clear();
    Step(5.5f);
    ASSERT_TRUE(WaitForLog("info: ZEL connected"));
    ASSERT_TRUE(StepUntil([&] { return Block<DataPosition>(kDataPosition)->valid == 1; }));
    EXPECT_TRUE(Logged("info: ZEL requests registered"));
}

// Block 3 shows the simulator's pause state from the link's first data on, not a start value
// that holds until the next pause event.
TEST_F(ZelHost, ThePauseStateIsTheSimulatorsFromTheFirstData) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Load();
    auto* ident = Block<DataFlightIdent>(kDataFlightIdent);
    ASSERT_TRUE(StepUntil([&] { return ident->valid == 1 && ident->simulationPaused == 0; }))
        << "paused " << static_cast<int>(ident->simulationPaused);
    EXPECT_EQ(ident->simulationRunning, 1);
}

TEST_F(ZelHost, ASimulatorPausedBeforeTheLinkShowsPaused) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Observer observer;
    ASSERT_TRUE(observer.Open());
    ASSERT_TRUE(observer.Pause());
    Load();
    auto* ident = Block<DataFlightIdent>(kDataFlightIdent);
    ASSERT_TRUE(StepUntil([&] { return ident->valid == 1; }));
    EXPECT_EQ(ident->simulationPaused, 1);
    observer.Transmit("PAUSE_OFF", 0);
    EXPECT_TRUE(StepUntil([&] { return ident->simulationPaused == 0; }));
}

// A simulator restarted under a running cockpit is found again without waiting 5 s: the first
// attempt after a loss comes on the next step.
TEST_F(ZelHost, TheFirstAttemptAfterALossComesAtOnce) {
    auto simhost = std::make_unique<SimLinkTest::SimhostProcess>();
    ASSERT_NE(simhost->Port(), 0);
    Load();
    ASSERT_TRUE(StepUntil([&] { return Block<DataPosition>(kDataPosition)->valid == 1; }));
    simhost->Stop(SIGTERM);
    simhost = std::make_unique<SimLinkTest::SimhostProcess>();
    ASSERT_NE(simhost->Port(), 0);
    ASSERT_TRUE(WaitForLog("info: ZEL data receiver stopped"));
    log.Clear();
    // Steps of no time at all: only the loss itself can bring the attempt.
    ASSERT_TRUE(StepUntil([&] { return Logged("info: ZEL connected"); }));
    EXPECT_TRUE(StepUntil([&] { return Block<DataPosition>(kDataPosition)->valid == 1; }));
}

/// A peer that accepts a connection and never answers it: an open attempt waits its full time
/// limit there. Tells whether the client still holds the connection.
class SilentPeer {
public:
    SilentPeer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        listen(listener, 4);
        socklen_t n = sizeof(a);
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~SilentPeer() {
        if (client >= 0) close(client);
        close(listener);
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port); }
    /// Waits for the client's connection; false after 30 s.
    bool Accept() {
        pollfd p{listener, POLLIN, 0};
        if (poll(&p, 1, 30000) != 1) return false;
        client = accept(listener, nullptr, nullptr);
        return client >= 0;
    }
    /// True while the client has neither closed the connection nor given up on it.
    bool ClientWaiting() {
        char bytes[256];
        for (;;) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 0) == 0) return true;
            ssize_t n = recv(client, bytes, sizeof(bytes), MSG_DONTWAIT);
            if (n <= 0) return false;  // closed; the open request itself is read and skipped
        }
    }

private:
    int listener = -1;
    int client = -1;
    uint16_t port = 0;
};

// The simulation step and the plug-in load go on while an attempt waits for an answer: the
// attempt is still waiting after the load and several steps have returned.
TEST_F(ZelHost, StepsDoNotWaitForAnAttempt) {
    SilentPeer peer;
    setenv("SIMCONNECT_ADDR", peer.Address().c_str(), 1);
    Load();
    ASSERT_TRUE(peer.Accept());
    for (int i = 0; i < 10; ++i) Step(0.01f);
    EXPECT_TRUE(peer.ClientWaiting()) << "the load or a step waited for the attempt to end";
    EXPECT_EQ(Block<DataPosition>(kDataPosition)->valid, 0);
    EXPECT_TRUE(WaitForLog("warning: ZEL can not be conntected"));
}

TEST_F(ZelHost, UnloadEndsTheLink) {
    SimLinkTest::SimhostProcess simhost;
    ASSERT_NE(simhost.Port(), 0);
    Load();
    ASSERT_TRUE(WaitForLog("info: ZEL requests registered"));
    system->GetPlugins().Unload();
    EXPECT_TRUE(Logged("info: ZEL data receiver stopped"));
    EXPECT_TRUE(Logged("info: ZEL disconnected"));
    system.reset();
}

}  // namespace ZelTest
