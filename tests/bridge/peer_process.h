// A bridge peer host in a child process: started on a prepared folder, killed or stopped, and
// always reaped.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace BridgeTest {

class PeerProcess {
public:
    PeerProcess() = default;
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    ~PeerProcess() { Stop(SIGKILL); }

    /// Starts the host on folder (Config.txt, Plugins/); its standard error goes to folder/peer.log.
    bool Start(const std::string& folder);
    /// Sends the signal and waits for the end (SIGKILL after 10 s); true when it exited cleanly.
    bool Stop(int signal);
    bool Running() const { return pid > 0; }

private:
    pid_t pid = -1;
};

}  // namespace BridgeTest
