// Fuzz target: bytes as a client might send them, after a valid open message, through simhost's
// frame decoder and one client session, with a simulation frame after every message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "simhost/client_session.h"
#include "shared/debug/debug.h"
#include "simconnect/protocol.h"
#include "simhost/simulation.h"

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (SilenceLog(), true);
    (void)ready;
    SimHost::SimulationOptions options;
    static SimHost::Simulation simulation(options);
    SimHost::ClientSession session(1, simulation, 60.0, false);
    SimProtocol::FrameDecoder decoder(false);
    SimProtocol::Writer open(SimProtocol::kOpen, 1);
    open.Text("fuzz");
    const std::vector<uint8_t>& openBytes = open.Finish();
    decoder.Feed(openBytes.data(), openBytes.size());
    decoder.Feed(data, size);
    SimProtocol::Frame frame;
    int frames = 0;
    while (decoder.Next(frame) && frames++ < 256) {
        std::string error;
        if (!session.Handle(frame, error)) break;
        session.TakeTransmitted();
        simulation.Step(1.0 / 60.0);
        for (const SimHost::SystemNotice& notice : simulation.TakeNotices()) session.Notify(notice);
        session.AfterFrame();
        if (session.Outbox().size() > (8u << 20)) break;
    }
    return 0;
}
