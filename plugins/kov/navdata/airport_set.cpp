// The airport set's table: linear probing from the upper-cased ident's FNV-1a.
#include "plugins/kov/navdata/airport_set.h"

#include "plugins/kov/navdata/nav_hash.h"
#include "varnel/airport.h"

namespace {

/// Idents are ASCII; the C locale's upper case, without a library call per character.
uint32_t UpperHash(const char* ident) {
    // FNV-1a over the bytes with only a to z folded, so "kjfk" and "KJFK" share a hash; bytes
    // outside that range go in unchanged.
    uint32_t hash = NavHash::kFnvOffset;
    for (const char* c = ident; *c; ++c) {
        const uint8_t byte = static_cast<uint8_t>(*c);
        hash = (hash ^ (byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte)) * NavHash::kFnvPrime;
    }
    return hash;
}

}  // namespace

// The loop ends only because the table is never more than half full, which always leaves an empty
// slot. It needs a non-empty table, which Find checks and Insert creates first; the stored hash is
// compared before the slower case-insensitive compare.
size_t AirportSet::Probe(const char* ident, uint32_t hash) const {
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        if (!slots[i] || (hashes[i] == hash && NavHash::EqualNoCase(slots[i]->ident.c_str(), ident))) return i;
    }
}

void AirportSet::Insert(Airport* airport) {
    if (!airport) return;
    // Grows before probing: with 32 airports in 64 slots, a 33rd makes 66 > 64, so the table
    // doubles to 128; an empty table starts at 64.
    if ((count + 1) * 2 > slots.size()) Rehash(slots.empty() ? 64 : slots.size() * 2);
    const char* ident = airport->ident.c_str();
    const uint32_t hash = UpperHash(ident);
    const size_t slot = Probe(ident, hash);
    if (slots[slot]) return;
    slots[slot] = airport;
    hashes[slot] = hash;
    ++count;
}

Airport* AirportSet::Find(const char* ident) const {
    if (!ident || slots.empty()) return nullptr;
    return slots[Probe(ident, UpperHash(ident))];
}

void AirportSet::Reserve(size_t wanted) {
    size_t size = slots.empty() ? 64 : slots.size();
    while (wanted * 2 > size) size *= 2;
    if (size != slots.size()) Rehash(size);
}

void AirportSet::Clear() {
    slots.clear();
    hashes.clear();
    count = 0;
}

// Reuses the stored hashes, so no ident is hashed or compared again; slotCount must be a power of
// two for the mask.
void AirportSet::Rehash(size_t slotCount) {
    std::vector<Airport*> oldSlots(slotCount, nullptr);
    std::vector<uint32_t> oldHashes(slotCount, 0);
    oldSlots.swap(slots);
    oldHashes.swap(hashes);
    const size_t mask = slotCount - 1;
    for (size_t i = 0; i < oldSlots.size(); ++i) {
        if (!oldSlots[i]) continue;
        size_t slot = oldHashes[i] & mask;
        while (slots[slot]) slot = (slot + 1) & mask;
        slots[slot] = oldSlots[i];
        hashes[slot] = oldHashes[i];
    }
}
