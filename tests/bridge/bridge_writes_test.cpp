// Writes at the source with a display whose acknowledgements never arrive (a raw DDS writer that
// ignores them): every write is sent again to each run of the source, as a display does after
// losing one. Each is applied at most once across runs, in order, and none is lost.
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/bridge/bridge_source.h"
#include "plugins/bridge/dds_link.h"
#include "tests/support/null_system.h"
#include "tests/support/temp_folder.h"
#include "varnel/data_ids.h"

namespace Bridge {
namespace {

constexpr auto kWaitLimit = std::chrono::seconds(60);

class KeySink : public TestSupport::NullSystem {
public:
    bool SetData(int32_t id, void* payload) override {
        if (id != kDataPEXKeyFirstOfficer) return false;
        std::lock_guard<std::mutex> guard(lock);
        keys.push_back(*static_cast<int32_t*>(payload));
        return true;
    }
    std::vector<int32_t> Keys() {
        std::lock_guard<std::mutex> guard(lock);
        return keys;
    }

private:
    std::mutex lock;
    std::vector<int32_t> keys;
};

BridgeSettings Loopback(Role role, const std::string& journal) {
    BridgeSettings settings;
    settings.role = role;
    settings.domain = 1 + static_cast<int>((getpid() + 100) % 200);
    settings.peers = {"127.0.0.1"};
    settings.interfaceAddress = "127.0.0.1";
    settings.timeoutSeconds = 1.0;
    settings.blocks = {};
    settings.journal = journal;
    return settings;
}

struct Write {
    uint64_t origin;
    uint64_t sequence;
    uint64_t floor;
};

WriteMessage Message(const Write& write) {
    WriteMessage message;
    message.origin = write.origin;
    message.sequence = write.sequence;
    message.floor = write.floor;
    message.id = kDataPEXKeyFirstOfficer;
    const int32_t key = static_cast<int32_t>(write.origin * 100 + write.sequence);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&key);
    message.payload.assign(bytes, bytes + sizeof key);
    return message;
}

/// One run of the source: the writes are sent (and sent again while the run has not applied
/// expected keys, as a display does without progress); returns the keys this run applied.
std::vector<int32_t> SourceRun(DdsLink& display, const std::string& journal, const std::vector<Write>& writes,
                               size_t expected) {
    KeySink sink;
    BridgeSource source;
    EXPECT_TRUE(source.Start(&sink, Loopback(Role::kSource, journal)));
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    for (int step = 0; std::chrono::steady_clock::now() < deadline && sink.Keys().size() < expected; ++step) {
        if (step % 50 == 0 && display.WriteReaders() > 0)
            for (const Write& write : writes) display.PublishWrite(Message(write));
        source.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A few more rounds: a write applied twice would show now.
    for (int round = 0; round < 3; ++round) {
        for (const Write& write : writes) display.PublishWrite(Message(write));
        for (int step = 0; step < 20; ++step) {
            source.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    source.Stop();
    return sink.Keys();
}

TEST(BridgeWrites, AppliedOnceAcrossRunsInOrderNoneLost) {
    TestSupport::TempFolder folder;
    DdsLink display;
    ASSERT_TRUE(display.Open(Loopback(Role::kDisplay, std::string()), false));
    const std::string journal = folder / "writes.txt";

    // Run 1 applies 1 to 5; a write after a gap (7) waits for the missing one, which never comes.
    EXPECT_EQ(SourceRun(display, journal, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 7, 1}, {1, 4, 1}, {1, 5, 1}}, 5),
              (std::vector<int32_t>{101, 102, 103, 104, 105}));
    // Its acknowledgements were lost: everything comes again to run 2, which applies only the new.
    EXPECT_EQ(SourceRun(display, journal,
                        {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}, {1, 7, 1}, {1, 8, 1}}, 3),
              (std::vector<int32_t>{106, 107, 108}));
    // A display that gave up its oldest writes says so with its floor; another display's writes
    // are its own sequence.
    EXPECT_EQ(SourceRun(display, journal, {{1, 12, 12}, {1, 13, 12}, {2, 1, 1}}, 3),
              (std::vector<int32_t>{112, 113, 201}));

    // Without the record a new run cannot know: it applies again what the one before applied.
    const std::string forgetful;
    SourceRun(display, forgetful, {{3, 1, 1}, {3, 2, 1}}, 2);
    EXPECT_EQ(SourceRun(display, forgetful, {{3, 1, 1}, {3, 2, 1}}, 2), (std::vector<int32_t>{301, 302}));
}

}  // namespace
}  // namespace Bridge
