// varnel-panel: a hardware panel simulator on a pseudo-terminal, for trying the serial panels
// without the hardware. "varnel-panel mcp" plays the mode control panel (give the printed path
// as mcpComPort), "varnel-panel cdu" the control display unit (pexComPort).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/panel_sim/cdu_panel.h"
#include "tools/panel_sim/mcp_panel.h"

namespace {

// The signal handler sets this and the main loop reads it; volatile sig_atomic_t lets the
// handler's store reach the loop.
volatile sig_atomic_t quit = 0;

void OnSignal(int) {
    quit = 1;
}

void SetRaw(int fd) {
    termios tio;
    if (tcgetattr(fd, &tio) != 0) return;
    // Raw mode passes every byte through unchanged, so sentence bytes are neither translated nor
    // line-buffered.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    tcsetattr(fd, TCSANOW, &tio);
}

void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd p{fd, POLLOUT, 0};
            // After EAGAIN on the non-blocking descriptor, EINTR or a zero-byte write, waits up to
            // 50 ms for room before retrying.
            poll(&p, 1, 50);
        }
    }
}

int Usage() {
    std::fprintf(stderr,
                 "usage: varnel-panel mcp|cdu\n"
                 "  mcp  the mode control panel with the display control panels (mcpComPort)\n"
                 "  cdu  the control display unit (pexComPort)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Usage();
    const std::string kind = argv[1];
    if (kind != "mcp" && kind != "cdu") return Usage();
    const bool mcp = kind == "mcp";

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "varnel-panel: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    // ptsname names the terminal end that the suite opens as its serial port.
    const std::string path = ptsname(master);
    // Holding the terminal end open keeps the line up while the suite is not running.
    int keepOpen = open(path.c_str(), O_RDWR | O_NOCTTY);
    SetRaw(master);
    if (keepOpen >= 0) SetRaw(keepOpen);
    // A non-blocking master lets reads and writes return at once instead of stalling the loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    std::printf("%s line: %s\n", mcp ? "Mode control panel" : "Control display unit", path.c_str());
    std::printf("Put this line in the Settings class of Config.txt and start the suite:\n  %s = \"%s\";\n",
                mcp ? "mcpComPort" : "pexComPort", path.c_str());
    if (mcp) std::printf("(the suite talks to the panel once a window shows an MCP display)\n");
    std::printf("Press Enter to show the panel.\n");
    std::fflush(stdout);

    const bool interactive = isatty(STDIN_FILENO);
    termios saved{};
    if (interactive) {
        char c;
        // Consumes input up to the Enter the prompt asked for, while the terminal is still in
        // cooked mode.
        while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        }
        tcgetattr(STDIN_FILENO, &saved);
        termios raw = saved;
        cfmakeraw(&raw);
        // Raw mode delivers keystrokes one at a time, but output processing stays on so a plain
        // "\n" from printf still returns the carriage.
        raw.c_oflag |= OPOST;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    signal(SIGHUP, OnSignal);

    PanelSim::McpPanel mcpPanel;
    PanelSim::CduPanel cduPanel;
    bool dirty = true;
    bool stdinOpen = true;
    while (!quit) {
        if (dirty) {
            // Homes the cursor, clears the screen and redraws the whole panel; this runs only
            // after something changed.
            std::string screen = "\x1b[H\x1b[2J" + (mcp ? mcpPanel.Render(path) : cduPanel.Render(path));
            WriteAll(STDOUT_FILENO, screen);
            dirty = false;
        }
        pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, static_cast<short>(stdinOpen ? POLLIN : 0), 0}};
        // The 30 ms timeout gives the loop an idle tick. A signal interrupts poll with EINTR, and
        // the loop then sees quit.
        int ready = poll(fds, 2, 30);
        if (ready < 0 && errno != EINTR) break;
        if (ready == 0) {
            // On an idle tick, the mode control panel can ask for a redraw by returning true from
            // Settle.
            if (mcp && mcpPanel.Settle()) dirty = true;
            continue;
        }
        if (fds[0].revents & POLLIN) {
            char buffer[1024];
            ssize_t n = read(master, buffer, sizeof(buffer));
            if (n > 0) {
                std::string bytes(buffer, static_cast<size_t>(n));
                if (mcp) mcpPanel.Feed(bytes);
                else cduPanel.Feed(bytes);
                dirty = true;
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char key;
            // After end of input or a read error, stdin is no longer asked for POLLIN.
            if (read(STDIN_FILENO, &key, 1) != 1) {
                stdinOpen = false;
                continue;
            }
            // Raw mode turns off signal keys, so Ctrl-C arrives as byte 0x03 and is handled here;
            // in mcp mode 'q' also quits.
            if (key == 0x03 || (mcp && key == 'q')) break;
            std::string message = mcp ? mcpPanel.Key(key) : cduPanel.Key(key);
            if (!message.empty()) WriteAll(master, message);
        }
    }
    if (interactive) {
        // Puts back the terminal settings saved before raw mode.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::printf("\n");
    }
    if (keepOpen >= 0) close(keepOpen);
    close(master);
    return 0;
}
