// The database's position index: (ident, latitude, longitude) to object, an open-addressing
// table of slots that keep the key's hash and coordinates beside the object pointer, so an
// insert or a lookup touches one or two cache lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NavObject;

class PositionIndex {
public:
    /// Keeps the first object for a key that is already there.
    void Insert(NavObject* object);
    /// Exact ident (case-sensitive) and bit-identical coordinates, or null.
    NavObject* Find(const std::string& ident, double latitude, double longitude) const;
    /// Room for count objects without growing.
    void Reserve(size_t count);
    void Clear();
    size_t Size() const { return used; }

private:
    struct Slot {
        NavObject* object = nullptr;
        uint64_t latitudeBits = 0;
        uint64_t longitudeBits = 0;
        uint32_t hash = 0;
    };
    void Grow(size_t capacity);
    bool Matches(const Slot& slot, uint32_t hash, const std::string& ident, uint64_t lat, uint64_t lon) const;

    std::vector<Slot> slots;  // size a power of two
    size_t used = 0;
};
