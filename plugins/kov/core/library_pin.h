// Keeps a loaded library mapped while KOV holds objects whose virtual tables live in it (the
// airports Gleanix makes), even after the host has freed that plug-in.
#pragma once

class LibraryPin {
public:
    LibraryPin() = default;
    LibraryPin(const LibraryPin&) = delete;
    LibraryPin& operator=(const LibraryPin&) = delete;
    ~LibraryPin() { Release(); }

    /// Takes a reference on the already loaded library that holds address. True when held
    /// (also when it was held already); false when no loaded library holds the address.
    bool PinLibraryOf(const void* address);
    /// Drops the reference; the library goes if nobody else holds it. Call only once nothing
    /// can run its code any more.
    void Release();
    bool IsPinned() const { return handle != nullptr; }

private:
    void* handle = nullptr;
};
