// Keeps a loaded library mapped while a plug-in holds objects whose virtual tables live in it
// (KOV the airports Gleanix makes, TAV the navigation database of KOV), even after the host has
// freed the plug-in that made them.
#pragma once

class LibraryPin {
public:
    LibraryPin() = default;
    LibraryPin(const LibraryPin&) = delete;
    LibraryPin& operator=(const LibraryPin&) = delete;
    ~LibraryPin() { Release(); }

    /// Takes a reference on the already loaded library that holds address. True when held
    /// (also when it was held already); false when no loaded library holds the address (with a
    /// warning unless quiet).
    bool PinLibraryOf(const void* address, bool quiet = false);
    /// Drops the reference; the library goes if nobody else holds it. Call only once nothing
    /// can run its code any more.
    void Release();
    bool IsPinned() const { return handle != nullptr; }

private:
    void* handle = nullptr;
};
