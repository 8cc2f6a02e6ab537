// Linear probing over a power-of-two table, grown at a load of one half.
#include "plugins/kov/navdata/position_index.h"

#include <cstring>

#include "plugins/kov/navdata/nav_hash.h"
#include "varnel/nav_object.h"

namespace {

// Uses the raw bit pattern so keys compare exactly; 0.0 and -0.0 are different keys.
uint64_t Bits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// Spreads the 32-bit key hash over the table's index bits.
size_t Spread(uint32_t hash) {
    // The product is taken in 64 bits and shifted right by 16 before the caller masks it to the
    // table size.
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> 16);
}

}  // namespace

bool PositionIndex::Matches(const Slot& slot, uint32_t hash, const std::string& ident, uint64_t lat,
                            uint64_t lon) const {
    // The cheapest tests come first; the ident string is compared only when the hash and both
    // coordinates agree.
    return slot.hash == hash && slot.latitudeBits == lat && slot.longitudeBits == lon && slot.object->ident == ident;
}

void PositionIndex::Insert(NavObject* object) {
    // Keeps the table at most half full, so every probe reaches an empty slot. With 64 slots and
    // 32 used, the next insert grows the table to 128; the first insert makes 64.
    if ((used + 1) * 2 > slots.size()) Grow(slots.empty() ? 64 : slots.size() * 2);
    uint32_t hash = NavHash::Position(object->ident, object->latitude, object->longitude);
    uint64_t lat = Bits(object->latitude), lon = Bits(object->longitude);
    size_t mask = slots.size() - 1;
    for (size_t i = Spread(hash) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (!slot.object) {
            slot = Slot{object, lat, lon, hash};
            ++used;
            return;
        }
        // When the same key is already present, the first object stays and nothing is counted.
        if (Matches(slot, hash, object->ident, lat, lon)) return;
    }
}

NavObject* PositionIndex::Find(const std::string& ident, double latitude, double longitude) const {
    if (slots.empty()) return nullptr;
    uint32_t hash = NavHash::Position(ident, latitude, longitude);
    uint64_t lat = Bits(latitude), lon = Bits(longitude);
    size_t mask = slots.size() - 1;
    for (size_t i = Spread(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        // No slot is ever emptied, so the first empty slot ends the probe.
        if (!slot.object) return nullptr;
        if (Matches(slot, hash, ident, lat, lon)) return slot.object;
    }
}

void PositionIndex::Reserve(size_t count) {
    size_t capacity = slots.empty() ? 64 : slots.size();
    while (capacity < count * 2) capacity *= 2;
    if (capacity > slots.size()) Grow(capacity);
}

void PositionIndex::Grow(size_t capacity) {
    std::vector<Slot> old;
    old.swap(slots);
    slots.assign(capacity, Slot());
    size_t mask = capacity - 1;
    for (const Slot& slot : old) {
        if (!slot.object) continue;
        // Reuses the stored hash and needs no key comparison, since the old keys are distinct.
        size_t i = Spread(slot.hash) & mask;
        while (slots[i].object) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

void PositionIndex::Clear() {
    // Swapping with an empty vector frees the memory, not just the slots.
    std::vector<Slot>().swap(slots);
    used = 0;
}
