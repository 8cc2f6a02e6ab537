// A simulator that floods the link with valid frames: the client decodes as it reads, so its
// buffer never holds more than one frame and one read's worth, and every dispatch call returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "simconnect/protocol.h"
#include "simconnect/simconnect.h"
#include "simconnect/src/client_connection.h"
#include "tests/support/flooding_simulator.h"

namespace {

struct Seen {
    SimConnectClient::Connection* link = nullptr;
    uint64_t frames = 0;
    size_t mostBuffered = 0;
};

TEST(SimLinkFlood, TheClientBufferStaysBoundedAndDispatchReturns) {
    SimLinkTest::FloodingSimulator flood;
    setenv("SIMCONNECT_ADDR", ("127.0.0.1:" + std::to_string(flood.Port())).c_str(), 1);
    HANDLE h = nullptr;
    ASSERT_EQ(SimConnect_Open(&h, "Flooded", nullptr, 0, nullptr, 0), S_OK);
    // Everything the sockets can hold is waiting before the first dispatch.
    ASSERT_TRUE(flood.WaitUntilBacklogged());

    Seen seen;
    seen.link = static_cast<SimConnectClient::Connection*>(h);
    auto proc = [](SIMCONNECT_RECV* message, DWORD, void* context) {
        auto* s = static_cast<Seen*>(context);
        if (message->dwID == SIMCONNECT_RECV_ID_SIMOBJECT_DATA) ++s->frames;
        s->mostBuffered = std::max(s->mostBuffered, s->link->BufferedBytes());
    };
    // Each call stops after its share, however much more keeps coming.
    for (int call = 0; call < 40; ++call) ASSERT_EQ(SimConnect_CallDispatch(h, proc, &seen), S_OK) << call;
    EXPECT_GT(seen.frames, 0u);
    EXPECT_LE(seen.frames * flood.FrameBytes(), 40 * (SimConnectClient::Connection::kDispatchBudget + flood.FrameBytes()));
    // Frames are delivered as they are decoded: what waits is less than a frame plus one read.
    EXPECT_LE(seen.mostBuffered, flood.FrameBytes() + SimConnectClient::Connection::kChunk);
    SimConnect_Close(h);
}

}  // namespace
