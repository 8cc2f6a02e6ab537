// Airports by identifier, case-insensitive: an open-addressed table of the airports themselves,
// hashed by the upper-cased ident, so that filling it copies no string and allocates no node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Airport;

class AirportSet {
public:
    /// Keeps the airport already there when one of the same ident was inserted before.
    void Insert(Airport* airport);
    Airport* Find(const char* ident) const;
    /// Room for count airports in all without growing.
    void Reserve(size_t count);
    void Clear();
    size_t Size() const { return count; }

private:
    void Rehash(size_t slotCount);
    /// Index of the slot holding an airport of that ident, or of the empty slot ending its probe.
    size_t Probe(const char* ident, uint32_t hash) const;

    std::vector<Airport*> slots;  ///< a power of two in size, at most half full
    std::vector<uint32_t> hashes;
    size_t count = 0;
};
