/*
 * A background thread waits for SIGINT and SIGTERM, and on either one chooses the "Shutdown"
 * command. sigtimedwait can only take these signals because BlockCommandSignals has blocked them
 * in every thread. The command list is shared under commandsLock by RegisterCommand,
 * ChooseCommand, Stop and the thread. Stop clears running and joins, which takes at most about one
 * poll interval.
 */
#include "host/system/tray_icon.h"

#include <signal.h>
#include <time.h>

#include "shared/debug/debug.h"

namespace {

// 50 ms bounds both the idle sleep and each signal wait, so the thread notices Stop within that
// time.
constexpr long kPollNanoseconds = 50L * 1000 * 1000;

sigset_t CommandSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void TrayIcon::BlockCommandSignals() {
    sigset_t set = CommandSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TrayIcon::~TrayIcon() {
    Stop();
}

bool TrayIcon::Start(const std::string& text) {
    // A second Start returns true without a new thread. running is set before the thread starts,
    // so its loop does not exit at once.
    if (running) return true;
    tooltip = text;
    running = true;
    try {
        thread = std::thread(&TrayIcon::ThreadMain, this);
    } catch (const std::system_error&) {
        running = false;
        Log(kLogError, "TrayIcon", "Failed to start tray thread");
        return false;
    }
    return true;
}

void TrayIcon::Stop() {
    running = false;
    if (thread.joinable()) thread.join();
    std::lock_guard<std::mutex> guard(commandsLock);
    commands.clear();
}

bool TrayIcon::RegisterCommand(int32_t id, ISystemTrayCallback* callback, const std::string& text) {
    std::lock_guard<std::mutex> guard(commandsLock);
    // Only commands with a callback are checked for duplicates; separators may share ids and keep
    // no text.
    if (callback) {
        for (const Command& command : commands) {
            if (command.callback && command.id == id) {
                Log(kLogError, "TrayIcon", "System tray command with secleted id already exists.");
                return false;
            }
        }
    }
    commands.push_back({id, callback, callback ? text : std::string()});
    return true;
}

void TrayIcon::ChooseCommand(const std::string& text) {
    // The callbacks run on copies taken under the lock and are called after it is released. If
    // several commands share the text, the last one's id wins, and every command with that id is
    // called.
    std::vector<Command> chosen;
    {
        std::lock_guard<std::mutex> guard(commandsLock);
        int32_t id = -1;
        for (const Command& command : commands)
            if (command.callback && command.text == text) id = command.id;
        for (const Command& command : commands)
            if (command.callback && command.id == id) chosen.push_back(command);
    }
    for (const Command& command : chosen) command.callback->OnTrayCommand(command.id);
}

void TrayIcon::ThreadMain() {
    sigset_t set = CommandSignals();
    const struct timespec wait = {0, kPollNanoseconds};
    while (running) {
        bool haveCommands;
        {
            std::lock_guard<std::mutex> guard(commandsLock);
            haveCommands = !commands.empty();
        }
        if (!haveCommands) {
            // A signal stays pending until a command exists to take it.
            nanosleep(&wait, nullptr);
            continue;
        }
        // With no signal within the wait, the loop goes round and rechecks running.
        int signal = sigtimedwait(&set, nullptr, &wait);
        if (signal == SIGINT || signal == SIGTERM) {
            Log(kLogInfo, "TrayIcon", "Signal %d received: Shutdown", signal);
            ChooseCommand("Shutdown");
        }
    }
}
