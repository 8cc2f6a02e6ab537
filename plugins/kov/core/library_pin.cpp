// The library pin over the dynamic loader: find the file that maps an address, open it again
// without loading, close it at the end.
#include "plugins/kov/core/library_pin.h"

#include <dlfcn.h>

#include "shared/debug/debug.h"

bool LibraryPin::PinLibraryOf(const void* address) {
    if (handle) return true;
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return false;
    handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle) {
        Log(kLogWarning, "KOV", "Could not hold library '%s'", info.dli_fname);
        return false;
    }
    return true;
}

void LibraryPin::Release() {
    if (!handle) return;
    dlclose(handle);
    handle = nullptr;
}
