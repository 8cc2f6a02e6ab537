// The device end of a serial line in tests: the master of a pseudo-terminal pair in raw mode.
// The code under test opens Path() as its serial port.
#pragma once

#include <string>

namespace SerialTest {

class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool Ok() const { return master >= 0; }
    /// The terminal to open as the port.
    const std::string& Path() const { return path; }
    int MasterFd() const { return master; }

    /// Sends bytes as the device.
    void Send(const std::string& bytes);
    /// Everything received so far, without waiting.
    std::string Take();
    /// Reads until the received text (since the last Take/Read call) contains needle, or the
    /// timeout passes; returns all of it.
    std::string ReadUntil(const std::string& needle, int timeoutMs = 10000);
    /// Reads until nothing arrives for quietMs; returns what came.
    std::string ReadQuiet(int quietMs = 150);
    /// Waits until the other end has closed the terminal (hang-up seen on the master).
    bool WaitForClose(int timeoutMs = 10000);
    /// The device goes away.
    void Close();

private:
    int ReadSome(int timeoutMs, std::string* into);

    int master = -1;
    std::string path;
    std::string pending;
};

}  // namespace SerialTest
