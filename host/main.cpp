// The Varnel program: loads Config.txt and the plug-ins, runs the simulation loop until a
// Shutdown command (SIGINT or SIGTERM) arrives, then shuts down in order.
#include <memory>
#include <string>

#include "host/system/system.h"
#include "host/system/tray_icon.h"
#include "host/system/version.h"
#include "platform/crash_report.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace {

void OnCrash() {
    CriticalError("Unhandled exception occurred. Application must be closed. :(");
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
        GenerateConfig(path);
        return 0;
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
    return 0;
}
