// ZEL loaded by the host from a temporary Plugins folder, with helpers to step it and read its
// blocks, and a second client that reads simhost's own values for comparison.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/system/system.h"
#include "tests/support/log_capture.h"
#include "tests/support/simhost_process.h"
#include "tests/support/temp_folder.h"

namespace ZelTest {

class ZelHost : public ::testing::Test {
protected:
    void TearDown() override;

    /// Copies ZEL.so into a fresh Plugins folder and lets the host load it.
    void Load();
    void Step(float dt) { system->SimulationStep(dt); }
    template <typename T>
    T* Block(int32_t id) {
        void* out = nullptr;
        return system->GetData(id, &out) ? static_cast<T*>(out) : nullptr;
    }
    /// Steps with dt 0 until the predicate holds; false after 60 s of wall time.
    bool StepUntil(const std::function<bool()>& predicate);
    /// Waits (without stepping) until the log holds the message; false after 60 s.
    bool WaitForLog(const std::string& message);
    bool Logged(const std::string& message) const { return SimLinkTest::HasLogLine(log, message); }

    /// Points SIMCONNECT_ADDR at a loopback port where nothing listens.
    static void NoSimulator();

    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    std::unique_ptr<System> system;
};

/// One snapshot of simhost's variables through an own client: numbers by datum id and texts.
struct SimSnapshot {
    std::map<int, float> numbers;
    std::map<int, std::string> texts;
    float operator[](int row) const { return numbers.at(row); }
};

/// A client of its own that can pause simhost and read every variable of ZEL's table once.
class Observer {
public:
    bool Open();
    /// Sends PAUSE_ON and waits until simhost reports the pause.
    bool Pause();
    /// Every variable of the table, read once, as simhost reports it.
    bool Read(SimSnapshot& out);
    /// Maps the simulator event (once) and transmits it with the data.
    void Transmit(const std::string& event, int32_t data);

private:
    std::map<std::string, DWORD> mapped;
    SimLinkTest::Client client;
    DWORD nextRequest = 1;
    bool defined = false;
};

}  // namespace ZelTest
