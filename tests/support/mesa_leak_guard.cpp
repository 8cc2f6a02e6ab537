// Keeps LeakSanitizer to our own leaks. Mesa unloads its software driver with the last context,
// after which the driver's still-owned buffers look leaked from an unknown module; and its
// feedback path leaks a vertex buffer per context. So: pin the driver, suppress what it leaks.
// fontconfig keeps pieces of its parsed configuration for the life of the process.
#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/mesa_leak_guard.h"

namespace TestSupport {

void PinGlDriver() {
    static const bool pinned = [] {
        std::vector<std::string> folders;
        if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH")) {
            std::string list = paths;
            for (size_t start = 0; start <= list.size();) {
                size_t end = list.find(':', start);
                if (end == std::string::npos) end = list.size();
                if (end > start) folders.push_back(list.substr(start, end - start));
                start = end + 1;
            }
        }
        folders.insert(folders.end(), {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/dri", "/usr/lib64/dri"});
        for (const std::string& folder : folders) {
            // Never closed: RTLD_NODELETE is the point.
            if (dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) return true;
        }
        return false;
    }();
    (void)pinned;
}

// Contexts made without the support classes (extra windows in a test) are covered too.
const bool pinnedAtStart = (PinGlDriver(), true);

}  // namespace TestSupport

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libfontconfig.so\n";
}
