// The library pin over the dynamic loader: find the file that maps an address, open it again
// without loading, close it at the end.
#include "shared/plugin/library_pin.h"

#include <dlfcn.h>

#include "shared/debug/debug.h"

bool LibraryPin::PinLibraryOf(const void* address, bool quiet) {
    if (handle) return true;
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return false;
    handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle) {
        if (!quiet) Log(kLogWarning, "Plugins", "Could not hold library '%s'", info.dli_fname);
        return false;
    }
    return true;
}

void LibraryPin::Release() {
    if (!handle) return;
    dlclose(handle);
    handle = nullptr;
}
