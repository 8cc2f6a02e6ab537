// A plug-in beside the source's flight management in the bridge tests: every first-officer key
// that reaches the source's bus is appended to keys.txt in the folder above its Plugins folder,
// at once, so that the record outlives a source killed right after.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "varnel/data_ids.h"
#include "varnel/plugin_api.h"

namespace {
std::string recordPath;
}

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem*) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OnLoad), &info) == 0 || !info.dli_fname) return;
    std::string library = info.dli_fname;
    size_t plugins = library.rfind("/Plugins/");
    if (plugins != std::string::npos) recordPath = library.substr(0, plugins) + "/keys.txt";
}
VARNEL_PLUGIN_EXPORT void OnUnload() {}
VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {}
VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}
VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    if (id != kDataPEXKeyFirstOfficer || !payload || recordPath.empty()) return false;
    char line[16];
    int length = std::snprintf(line, sizeof line, "%d\n", *static_cast<const int32_t*>(payload));
    int fd = open(recordPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ssize_t written = write(fd, line, static_cast<size_t>(length));
    (void)written;
    close(fd);
    // Not taken here: the key is the flight management's.
    return false;
}
