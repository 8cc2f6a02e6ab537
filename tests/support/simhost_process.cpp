// simhost as a child process for tests, and a collecting client.
#include "tests/support/simhost_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace SimLinkTest {

namespace {

// The wait limit is shared by the startup wait for the port line, by WaitFor and by
// WaitForLinkLoss.
constexpr auto kWaitLimit = std::chrono::seconds(60);

}  // namespace

SimhostProcess::SimhostProcess(const std::vector<std::string>& arguments) {
    // mkstemp fills in the XXXXXX. The child's standard error goes to this file, so ErrorOutput
    // and the destructor can read it after the process ends. If mkstemp fails, errorFd is -1 and
    // the child keeps the inherited standard error.
    char pattern[] = "/tmp/simhost-stderr-XXXXXX";
    int errorFd = mkstemp(pattern);
    errorFile = pattern;
    int out[2];
    // If the pipe fails, the object keeps pid -1 and port 0, so Stop does nothing.
    if (pipe(out) != 0) return;
    std::vector<std::string> args = {SIMHOST_PATH, "--port", "0"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    pid = fork();
    if (pid == 0) {
        // The child's standard output goes into the pipe, where the parent reads the port line.
        dup2(out[1], 1);
        if (errorFd >= 0) dup2(errorFd, 2);
        close(out[0]);
        std::vector<char*> argv;
        // args is the child's own copy after fork, so handing out non-const data() pointers to
        // execv is fine.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. Exit code 127 then makes Stop mark the run as unclean.
        _exit(127);
    }
    // The parent closes its write end, so a read returns end of file once the child's side closes.
    close(out[1]);
    if (errorFd >= 0) close(errorFd);
    // The first line names the port: "simhost: listening on 127.0.0.1 port N".
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    // The line is read one byte at a time until a newline arrives or the deadline passes. The 100
    // ms poll timeout lets the loop check the deadline even while the child stays silent.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(out[0], &c, 1) != 1) break;
        line += c;
    }
    close(out[0]);
    size_t at = line.find(" port ");
    // The offset 6 skips " port "; atoi reads the digits that follow. Without that text, port
    // stays 0.
    if (at != std::string::npos) port = static_cast<uint16_t>(std::atoi(line.c_str() + at + 6));
    // Client::Open relies on this variable. Each new SimhostProcess overwrites it.
    setenv("SIMCONNECT_ADDR", Address().c_str(), 1);
}

SimhostProcess::~SimhostProcess() {
    // After an earlier Stop, pid is -1, so this call does nothing and the earlier result stands.
    Stop(SIGTERM);
    // A sanitizer report or a crash inside simhost fails the test that ran it.
    std::string errors = ErrorOutput();
    if (!cleanExit || errors.find("runtime error") != std::string::npos ||
        errors.find("Sanitizer") != std::string::npos) {
        ADD_FAILURE() << "simhost did not end cleanly:\n" << errors;
    }
    if (!errorFile.empty()) unlink(errorFile.c_str());
}

std::string SimhostProcess::Address() const {
    return "127.0.0.1:" + std::to_string(port);
}

void SimhostProcess::Stop(int signal) {
    // A value of 0 or below covers a process that never started, a failed fork and one already
    // stopped.
    if (pid <= 0) return;
    kill(pid, signal);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    pid_t ended;
    // The loop polls every 5 ms. After 10 s it forces SIGKILL, and ended = -1 makes that count as
    // unclean.
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ended = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A requested SIGKILL counts as clean only if SIGKILL is what ended the process. Any other
    // stop needs exit status 0.
    bool killedAsAsked = signal == SIGKILL && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // cleanExit only ever turns false, so one bad stop is reported by the destructor.
    cleanExit = cleanExit && ended == pid && (killedAsAsked || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    pid = -1;
}

std::string SimhostProcess::ErrorOutput() const {
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Client::~Client() {
    Close();
}

HRESULT Client::Open(const char* name) {
    Close();
    // Reopening drops earlier messages and resets the scan cursor. Pointers returned by earlier
    // WaitFor calls no longer point into messages.
    messages.clear();
    examined = 0;
    return SimConnect_Open(&handle, name, nullptr, 0, nullptr, 0);
}

void Client::Close() {
    if (handle != nullptr) SimConnect_Close(handle);
    handle = nullptr;
}

void Client::Collect(SIMCONNECT_RECV* data, DWORD size, void* context) {
    auto* self = static_cast<Client*>(context);
    Message m;
    // Each message is copied as size raw bytes from the callback's buffer into the client's own
    // deque.
    m.bytes.assign(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + size);
    self->messages.push_back(std::move(m));
}

HRESULT Client::Dispatch() {
    return SimConnect_CallDispatch(handle, &Client::Collect, this);
}

const Message* Client::WaitFor(const std::function<bool(const Message&)>& predicate) {
    auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    for (;;) {
        // examined moves past every message already tested, and past the one returned, so each
        // message is tested at most once across calls.
        for (; examined < messages.size(); ++examined) {
            if (predicate(messages[examined])) return &messages[examined++];
        }
        // Before giving up, a final scan checks messages that the last dispatch may have added,
        // including the dispatch that failed.
        if (std::chrono::steady_clock::now() > deadline || Dispatch() < 0) {
            for (; examined < messages.size(); ++examined) {
                if (predicate(messages[examined])) return &messages[examined++];
            }
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool Client::WaitForLinkLoss() {
    auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Dispatch() < 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

DWORD Client::LastSendId() const {
    DWORD id = 0;
    SimConnect_GetLastSentPacketID(handle, &id);
    return id;
}

bool HasLogLine(const TestSupport::LogCapture& log, const std::string& line) {
    for (const std::string& m : log.Messages()) {
        if (m == line) return true;
    }
    return false;
}

uint16_t UnusedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding port 0 lets the kernel pick a free port. getsockname reads it back, and closing the
    // socket leaves nothing listening there.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t n = sizeof(a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

std::vector<std::pair<DWORD, float>> TaggedFloats(const SIMCONNECT_RECV_SIMOBJECT_DATA& data) {
    std::vector<std::pair<DWORD, float>> out;
    // Records start at dwData, 8 bytes each: a 4-byte datum id, then a 4-byte float. memcpy reads
    // them without relying on alignment.
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&data.dwData);
    for (DWORD i = 0; i < data.dwDefineCount; ++i) {
        DWORD id;
        float value;
        std::memcpy(&id, at, 4);
        std::memcpy(&value, at + 4, 4);
        out.emplace_back(id, value);
        at += 8;
    }
    return out;
}

}  // namespace SimLinkTest
