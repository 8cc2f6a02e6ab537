/*
 * Wraps the dynamic loader: opens a library file, looks up its exports and closes it, returning
 * the loader's error text to the caller on failure.
 */
#include "platform/library.h"

#include <dlfcn.h>

namespace Platform {

static std::string LastLoaderError() {
    const char* text = dlerror();
    return text ? std::string(text) : std::string();
}

void* OpenLibrary(const std::string& path, std::string* error) {
    // Clears any earlier loader error, so the text read after a failed dlopen belongs to this
    // call.
    dlerror();
    // dlopen treats a name without '/' as a search-path lookup; ours are files.
    std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library && error) *error = LastLoaderError();
    return library;
}

void* FindSymbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

bool CloseLibrary(void* library, std::string* error) {
    dlerror();
    if (dlclose(library) == 0) return true;
    if (error) *error = LastLoaderError();
    return false;
}

}  // namespace Platform
