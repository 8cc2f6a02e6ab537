// Keys sent from another thread while screens are copied from a third are neither lost nor
// reordered, and copies never see a half-written page.
#include "tests/kov_pages/pex_fixture.h"

#include <atomic>
#include <thread>

#include "plugins/kov/pages/page.h"

namespace pex_test {
namespace {

/// Records every key and rewrites its whole image each render, so a copy racing a render
/// would read strings being rewritten.
class RecordingPage : public PEX::Page {
public:
    explicit RecordingPage(PEXUnit* owner) : Page(owner) {}
    void HandleKey(int32_t key) override { keys.push_back(key); }
    void Render(int32_t) override {
        Clear();
        SetTitle("KEYS " + std::to_string(keys.size()));
        for (int record = 0; record < kDataPEXLines; ++record) {
            Append(record, std::string(static_cast<size_t>(keys.size() % 24), 'X'));
        }
    }
    std::vector<int32_t> keys;  ///< simulation thread only
};

TEST_F(PexUnitTest, KeysFromAnotherThreadArriveInOrder) {
    unit.Step();
    auto page = std::make_shared<RecordingPage>(&unit);
    unit.SetPendingPage(page);
    unit.Step();

    constexpr int kKeys = 3000;
    std::vector<int32_t> sent;
    for (int i = 0; i < kKeys; ++i) sent.push_back('A' + (i * 7) % 26);

    std::atomic<bool> sending{true};
    std::thread sender([&] {
        for (int32_t key : sent) unit.QueueKey(key);
        sending = false;
    });
    std::atomic<bool> copying{true};
    std::atomic<int> copies{0};
    std::thread copier([&] {
        DataPEX screen;
        while (copying) {
            if (unit.CopyScreen(&screen)) {
                EXPECT_EQ(screen.titleLine.text.compare(0, 5, "KEYS "), 0);
                ++copies;
            }
        }
    });

    while (sending || copies == 0) {
        unit.Step();
        std::this_thread::yield();
    }
    unit.Step();  // the keys queued after the last step: one step drains them all
    copying = false;
    sender.join();
    copier.join();

    EXPECT_EQ(page->keys, sent);
    EXPECT_GT(copies.load(), 0);
    // The scratchpad kept the first 24 typed letters, in order.
    EXPECT_EQ(Scratchpad(), std::string(sent.begin(), sent.begin() + 24));
}

}  // namespace
}  // namespace pex_test
