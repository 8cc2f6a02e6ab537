// Test fixtures for the simulator link: a simhost process on a free loopback port (stopped and
// reaped when the object goes), and a client that keeps every message it is dispatched. A test
// target compiles simhost_process.cpp itself and defines SIMHOST_PATH.
#pragma once

#include <sys/types.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "simconnect/simconnect.h"
#include "tests/support/log_capture.h"

namespace SimLinkTest {

class SimhostProcess {
public:
    /// Starts simhost with --port 0 and the extra arguments; Port() is 0 when it failed.
    explicit SimhostProcess(const std::vector<std::string>& arguments = {});
    ~SimhostProcess();
    SimhostProcess(const SimhostProcess&) = delete;
    SimhostProcess& operator=(const SimhostProcess&) = delete;

    uint16_t Port() const { return port; }
    /// "127.0.0.1:port", also put into SIMCONNECT_ADDR by the constructor.
    std::string Address() const;
    /// Sends a signal and waits for the process to end (SIGKILL after 10 s).
    void Stop(int signal);
    /// What simhost wrote on standard error so far.
    std::string ErrorOutput() const;

private:
    pid_t pid = -1;
    uint16_t port = 0;
    bool cleanExit = true;
    std::string errorFile;
};

/// A copy of one dispatched message.
struct Message {
    std::vector<uint8_t> bytes;
    DWORD Id() const { return reinterpret_cast<const SIMCONNECT_RECV*>(bytes.data())->dwID; }
    template <typename T>
    const T& As() const { return *reinterpret_cast<const T*>(bytes.data()); }
};

class Client {
public:
    Client() = default;
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// SimConnect_Open with SIMCONNECT_ADDR as set.
    HRESULT Open(const char* name = "SimLinkTest");
    void Close();
    HANDLE Handle() const { return handle; }
    /// One dispatch round; its result.
    HRESULT Dispatch();
    /// Dispatches until the predicate holds for some new message (returned) or the link fails or
    /// 60 s pass (null). Messages stay in Messages() either way.
    const Message* WaitFor(const std::function<bool(const Message&)>& predicate);
    /// Dispatches until the dispatch result turns negative; false if it never does within 60 s.
    bool WaitForLinkLoss();
    std::deque<Message>& Messages() { return messages; }
    DWORD LastSendId() const;

private:
    static void Collect(SIMCONNECT_RECV* data, DWORD size, void* context);
    HANDLE handle = nullptr;
    std::deque<Message> messages;  // a deque, so returned pointers stay valid
    size_t examined = 0;
};

/// Whether the capture holds exactly this "level: message" line.
bool HasLogLine(const TestSupport::LogCapture& log, const std::string& line);

/// A port on loopback where nothing listens (bound, then closed).
uint16_t UnusedPort();

/// The values of a tagged reply as (datum id, float) pairs, for definitions of 32-bit floats only.
std::vector<std::pair<DWORD, float>> TaggedFloats(const SIMCONNECT_RECV_SIMOBJECT_DATA& data);

}  // namespace SimLinkTest
