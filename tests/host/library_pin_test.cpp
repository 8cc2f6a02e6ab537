// Library pins: a pinned library stays mapped after the loader that opened it closes it, and goes
// with the pin; a process pin keeps it for good.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>

#include "platform/library.h"
#include "platform/library_pin.h"

namespace {

bool IsMapped(const char* path) {
    // RTLD_NOLOAD gives a handle only if the library is already mapped. The reference it adds is
    // dropped at once, so the check never changes what is mapped.
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

/// Opens the library as the host does and returns an address inside it.
const void* OpenAndFindCode(void** library) {
    std::string error;
    *library = Platform::OpenLibrary(TEST_EMPTY_LIBRARY, &error);
    EXPECT_NE(*library, nullptr) << error;
    // The symbol's address serves only as an address inside the library. It is nullptr if the
    // lookup fails.
    return Platform::FindSymbol(*library, "NotAPlugin");
}

TEST(LibraryPin, HeldLibraryOutlivesTheLoadersCloseUntilReleased) {
    void* library = nullptr;
    const void* code = OpenAndFindCode(&library);
    ASSERT_NE(code, nullptr);
    Platform::LibraryPin pin;
    // The pin finds whichever library contains the given address and holds it.
    ASSERT_TRUE(pin.PinLibraryOf(code));
    EXPECT_TRUE(pin.IsPinned());
    // A single Release later unmaps it, so the second pin must not have added a second reference.
    EXPECT_TRUE(pin.PinLibraryOf(code)) << "pinning twice keeps the one reference";
    std::string error;
    ASSERT_TRUE(Platform::CloseLibrary(library, &error)) << error;
    // The loader's close is done, and only the pin keeps the library in memory.
    EXPECT_TRUE(IsMapped(TEST_EMPTY_LIBRARY));
    pin.Release();
    EXPECT_FALSE(pin.IsPinned());
    EXPECT_FALSE(IsMapped(TEST_EMPTY_LIBRARY));
}

TEST(LibraryPin, UnpinnedLibraryGoesWithTheLoadersClose) {
    void* library = nullptr;
    ASSERT_NE(OpenAndFindCode(&library), nullptr);
    std::string error;
    ASSERT_TRUE(Platform::CloseLibrary(library, &error)) << error;
    // With no pin, the loader's close drops the last reference.
    EXPECT_FALSE(IsMapped(TEST_EMPTY_LIBRARY));
}

TEST(LibraryPin, DestructorReleases) {
    void* library = nullptr;
    const void* code = OpenAndFindCode(&library);
    {
        Platform::LibraryPin pin;
        ASSERT_TRUE(pin.PinLibraryOf(code));
        std::string error;
        ASSERT_TRUE(Platform::CloseLibrary(library, &error)) << error;
        EXPECT_TRUE(IsMapped(TEST_EMPTY_LIBRARY));
    }
    // Leaving the scope destroyed the pin, which gave up the library.
    EXPECT_FALSE(IsMapped(TEST_EMPTY_LIBRARY));
}

TEST(LibraryPin, AddressesOutsideAnyLibraryAreNotPinned) {
    auto heap = std::make_unique<int>(7);
    // Neither a null pointer nor a heap address lies inside any library.
    const void* addresses[] = {nullptr, heap.get()};
    for (const void* address : addresses) {
        Platform::LibraryPin pin;
        std::string unheld;
        EXPECT_FALSE(pin.PinLibraryOf(address, &unheld));
        EXPECT_FALSE(pin.IsPinned());
        // The out string names libraries that could not be held, so it stays empty when none was
        // found.
        EXPECT_TRUE(unheld.empty()) << "no library holds it, so none failed to be held";
        EXPECT_FALSE(Platform::PinLibraryForProcess(address));
    }
}

// Last: the library stays mapped for the rest of this process.
TEST(LibraryPin, ProcessPinOutlivesEveryClose) {
    void* library = nullptr;
    const void* code = OpenAndFindCode(&library);
    // A process pin comes back as a plain bool, leaving nothing to release.
    ASSERT_TRUE(Platform::PinLibraryForProcess(code));
    std::string error;
    ASSERT_TRUE(Platform::CloseLibrary(library, &error)) << error;
    EXPECT_TRUE(IsMapped(TEST_EMPTY_LIBRARY));
}

}  // namespace
