// The Varnel program: loads Config.txt and the plug-ins, runs the simulation loop until a
// Shutdown command (SIGINT or SIGTERM) arrives, then shuts down in order.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/system/system.h"
#include "host/system/tray_icon.h"
#include "host/system/version.h"
#include "host/window/x_connection.h"
#include "platform/crash_report.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace {

// The critical-error path of a crash, on the crashed thread inside the signal handler: the log's
// lock, the allocator and stdio may be held by the broken code, so only raw writes.
void OnCrash() {
    const char kMessage[] = "Unhandled exception occurred. Application must be closed. :(";
    int log = LogFileHandle();
    Platform::WriteLogLineSignalSafe(log, "info", "Critical error - Unhandled exception occurred. Application must be closed. :(");
    const char kStandardError[] = "Critical error: ";
    ssize_t ignored = write(STDERR_FILENO, kStandardError, sizeof(kStandardError) - 1);
    ignored = write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    Platform::WriteLogLineSignalSafe(log, "error", "Application terminated");
    _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    Platform::InstallCrashHandler(GetUserFolder(), Platform::ProgramBaseName(), OnCrash);
    TrayIcon::BlockCommandSignals();
    Log(kLogInfo, "Main", "%s v%s", kProductName, kProductVersion);

    if (argc >= 3 && std::string(argv[1]) == "-generateConfig") {
        // The rest of the command line is one path, blanks included.
        std::string path = argv[2];
        for (int i = 3; i < argc; ++i) path += std::string(" ") + argv[i];
        return GenerateConfig(path) ? 0 : 1;
    }

    auto system = std::make_unique<System>();
    if (!system->Initialize()) {
        Log(kLogError, "Main", "Failed to initialize.");
        return -1;
    }
    system->Run();
    system->Shutdown();
    system.reset();
    Log(kLogInfo, "Main", "Finished");
    // Everything is shut down and saved; after a lost X display the libraries' own exit handlers
    // would wait for ever on the dead connection.
    if (XConnection::AnyLost()) std::_Exit(0);
    return 0;
}
