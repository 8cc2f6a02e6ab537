/*
 * Runs the bridge peer host as a forked child and reaps it. Start first kills any child still
 * held, then forks and execs the host on the folder with its standard output and error appended to
 * peer.log. Stop signals the child, polls waitpid every 10 ms and falls back to SIGKILL after 10
 * s, leaving pid at -1 so Running and the destructor see no child.
 */
#include "tests/bridge/peer_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace BridgeTest {

bool PeerProcess::Start(const std::string& folder) {
    Stop(SIGKILL);
    const std::string log = folder + "/peer.log";
    pid = fork();
    if (pid == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, STDERR_FILENO);
            dup2(fd, STDOUT_FILENO);
        }
        execl(BRIDGE_PEER_HOST, BRIDGE_PEER_HOST, folder.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves the parent's copied stdio buffers unflushed.
        _exit(127);
    }
    return pid > 0;
}

bool PeerProcess::Stop(int signal) {
    if (pid <= 0) return true;
    kill(pid, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
    // A child ended by a signal is not WIFEXITED, so SIGKILL, or a timeout, reports false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace BridgeTest
