// Keeps a loaded library mapped while objects whose code or virtual tables live in it outlive its
// unloading: KOV holds the scenery reader's library for the airports it made, TAV holds KOV's for
// the navigation database, and TAV keeps itself for the setting it hands the host. The rule is in
// README.md (plug-in libraries).
#pragma once

#include <string>

namespace Platform {

class LibraryPin {
public:
    LibraryPin() = default;
    LibraryPin(const LibraryPin&) = delete;
    LibraryPin& operator=(const LibraryPin&) = delete;
    ~LibraryPin() { Release(); }

    /// Takes a reference on the already loaded library that holds address. True when held (also
    /// when it was held already); false when no loaded library holds the address, or when the one
    /// that does could not be opened again (its file then in *unheldFile when given).
    bool PinLibraryOf(const void* address, std::string* unheldFile = nullptr);
    /// Drops the reference; the library goes if nobody else holds it. Call only once nothing can
    /// run its code any more.
    void Release();
    bool IsPinned() const { return handle != nullptr; }

private:
    void* handle = nullptr;
};

/// Keeps the loaded library that holds address mapped until the process ends, whoever closes it.
/// For code the host keeps after unloading (a settings value a plug-in created). False when no
/// loaded library holds the address.
bool PinLibraryForProcess(const void* address);

}  // namespace Platform
