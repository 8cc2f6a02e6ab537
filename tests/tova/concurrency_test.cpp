// The annunciation is read on a render thread while the main thread steps and a panel sends
// commands: all three change the lamps and send to the simulator link, under the plug-in's lock.
#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "tests/tova/tova_fixture.h"

namespace TovaTest {

TEST_F(AutoflightTest, ReaderThreadStepAndCommandsShareTheLamps) {
    const std::set<std::string> texts = {"", "N1", "GA", "RETARD", "KOV SPD", "MCP SPD", "THR HLD", "ARM", "TO/GA",
                                         "VNAV PTH", "VNAV ALT", "V/S", "ALT ACQ", "ALT HOLD", "G/S", "LNAV",
                                         "HDG SEL", "VOR/LOC", "CMD", "FD"};
    std::atomic<bool> done{false};
    std::atomic<int> unknown{0};
    auto reader = [&] {
        while (!done.load()) {
            const DataFma* f = autoflight.Annunciate();
            for (const char* t : {f->autothrottleText, f->rollText, f->pitchText, f->rollArmedText, f->pitchArmedText,
                                  f->statusText}) {
                if (t == nullptr || texts.count(t) == 0) ++unknown;
            }
        }
    };
    // Near the selected altitude, so captures happen (and send) on the reader's side too.
    bus.altitude.indicatedAltitude = 9900.0f;
    std::thread first(reader);
    const int32_t switches[] = {kMcpLevelChange, kMcpAltitudeHold, kMcpVerticalSpeed, kMcpHeadingSelect, kMcpVorLoc,
                               kMcpApproach, kMcpCommandA, kMcpAutothrottleArm, kMcpSpeed, kMcpN1};
    for (int i = 0; i < 3000; ++i) {
        Command(switches[i % 10]);
        autoflight.Step();
    }
    done = true;
    first.join();
    EXPECT_EQ(unknown.load(), 0);
}

}  // namespace TovaTest
