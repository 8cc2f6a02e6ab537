// The library pin over the dynamic loader: find the file that maps an address, open it again
// without loading it, close it at the end (or never, with RTLD_NODELETE).
#include "platform/library_pin.h"

#include <dlfcn.h>

namespace Platform {

namespace {

const char* LibraryFileOf(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return nullptr;
    return info.dli_fname;
}

}  // namespace

bool LibraryPin::PinLibraryOf(const void* address, std::string* unheldFile) {
    if (handle) return true;
    const char* file = LibraryFileOf(address);
    if (!file) return false;
    handle = dlopen(file, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle && unheldFile) *unheldFile = file;
    return handle != nullptr;
}

void LibraryPin::Release() {
    if (!handle) return;
    dlclose(handle);
    handle = nullptr;
}

bool PinLibraryForProcess(const void* address) {
    const char* file = LibraryFileOf(address);
    // The reference this takes is never given back; RTLD_NODELETE also outlives every dlclose.
    return file && dlopen(file, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

}  // namespace Platform
