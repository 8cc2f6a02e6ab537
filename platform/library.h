// Loading shared libraries by path and finding their exports.
#pragma once

#include <string>

namespace Platform {

/// Opens a library with every symbol bound now and kept local. Null on failure, with the
/// loader's reason in *error.
void* OpenLibrary(const std::string& path, std::string* error);
/// Address of an exported symbol, or null.
void* FindSymbol(void* library, const char* name);
/// False on failure, with the loader's reason in *error.
bool CloseLibrary(void* library, std::string* error);

}  // namespace Platform
