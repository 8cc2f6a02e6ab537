// The hash functions of the airport set and the position index (32-bit FNV-1a).
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <strings.h>
#include <string>

namespace NavHash {

constexpr uint32_t kFnvOffset = 0x811c9dc5u;
constexpr uint32_t kFnvPrime = 16777619u;

inline uint32_t Fnv1a(const void* data, size_t size, uint32_t hash = kFnvOffset) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

/// Hash of the identifier with every character in upper case.
inline uint32_t UpperIdent(const std::string& ident) {
    uint32_t hash = kFnvOffset;
    for (char c : ident) hash = (hash ^ static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(c)))) * kFnvPrime;
    return hash;
}

/// 0 and -0 hash alike.
inline uint32_t Coordinate(double value) {
    if (value == 0.0) value = 0.0;
    return Fnv1a(&value, sizeof value);
}

inline uint32_t Position(const std::string& ident, double latitude, double longitude) {
    return (Coordinate(longitude) * 2u) ^ (Coordinate(latitude) & 0x7fffffffu) ^
           (Fnv1a(ident.data(), ident.size()) >> 1);
}

inline bool EqualNoCase(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

}  // namespace NavHash
