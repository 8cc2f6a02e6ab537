// The program's command menu. This desktop has no notification-area icon for it, so the
// commands arrive as signals: SIGINT and SIGTERM choose the "Shutdown" command. A thread of its
// own waits for them and calls the registered callbacks.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ISystemTrayCallback {
public:
    /// Called on the tray thread when a registered command is chosen.
    virtual void OnTrayCommand(int32_t id) = 0;

protected:
    ~ISystemTrayCallback() = default;
};

class TrayIcon {
public:
    /// Blocks SIGINT and SIGTERM in the calling thread and every thread it starts later, so
    /// only the tray thread receives them. Call first thing in main.
    static void BlockCommandSignals();

    TrayIcon() = default;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon();

    bool Start(const std::string& tooltip);
    void Stop();
    /// Refuses (with an error line) an id that is already registered. A null callback adds a separator.
    bool RegisterCommand(int32_t id, ISystemTrayCallback* callback, const std::string& text);
    /// Chooses the command with this text, as a click on its menu item would.
    void ChooseCommand(const std::string& text);

private:
    struct Command {
        int32_t id;
        ISystemTrayCallback* callback;
        std::string text;
    };

    void ThreadMain();

    std::string tooltip;
    std::atomic<bool> running{false};
    std::thread thread;
    std::mutex commandsLock;
    std::vector<Command> commands;
};
