// A mode control panel on a pseudo-terminal, driven as the host drives Mavrel: one step per
// simulation frame (10 ms on the injected clock), the bus records its writes.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/mavrel/mavrel_device.h"
#include "plugins/mavrel/panel_value.h"
#include "tests/serial/fake_bus.h"
#include "tests/serial/pty_peer.h"

namespace MavrelTest {

class PanelFixture : public ::testing::Test {
protected:
    static constexpr int kFrameMs = 10;

    void SetUp() override {
        ASSERT_TRUE(panel.Ok());
        bus.SetPortText("mcpComPort", panel.Path());
    }
    void TearDown() override {
        if (device) device->Shutdown();
    }

    void Create() {
        device = std::make_unique<Mavrel::MavrelDevice>(&bus, [this] { return nowMs / 1000.0; });
    }
    /// One simulation frame.
    void Frame() {
        nowMs += kFrameMs;
        device->Step();
    }
    /// Creates the device and runs frames through the panel's start-up; what the panel received
    /// meanwhile is discarded.
    void StartRunning() {
        Create();
        ASSERT_EQ(device->GetState(), Mavrel::MavrelDevice::State::Starting);
        const int64_t end = nowMs + static_cast<int64_t>(Mavrel::MavrelDevice::kStartUpSeconds * 1000);
        while (nowMs < end) Frame();
        ASSERT_EQ(device->GetState(), Mavrel::MavrelDevice::State::Running);
        // The last thing the start-up sends.
        std::string last = bus.offerMcp ? "V06" + Mavrel::FormatPanelValue(bus.mcpBlock->course2, 3) : "L0097";
        ASSERT_NE(panel.ReadUntil(last).find(last), std::string::npos);
    }
    /// Frames (with a short real pause each, for the bytes to cross the terminal) until the bus
    /// saw count writes or the frames run out; returns the writes.
    std::vector<SerialTest::BusWrite> FramesUntilWrites(size_t count, int frames = 3000) {
        std::vector<SerialTest::BusWrite> got;
        for (int i = 0; i < frames && got.size() < count; ++i) {
            Frame();
            auto more = bus.TakeWrites();
            got.insert(got.end(), more.begin(), more.end());
            if (got.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }
    /// The panel sends text; frames run until its last byte has reached the plug-in and a few
    /// more frames (so values waiting for their end settle) have run.
    std::vector<SerialTest::BusWrite> PanelSends(const std::string& text, size_t expectedWrites) {
        panel.Send(text);
        auto got = FramesUntilWrites(expectedWrites);
        for (int i = 0; i < 5; ++i) Frame();
        auto more = bus.TakeWrites();
        got.insert(got.end(), more.begin(), more.end());
        return got;
    }

    SerialTest::PtyPeer panel;
    SerialTest::FakeBus bus;
    int64_t nowMs = 1000000;
    std::unique_ptr<Mavrel::MavrelDevice> device;
};

}  // namespace MavrelTest
