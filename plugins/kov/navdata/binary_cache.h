// The scrambled binary cache bin.nd: the whole database in one sequential file, written after
// a text load and read instead of the scenery and text files on the next start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NavigationDatabaseImpl;

namespace BinaryCache {

/// Serializes the database; false (logged) when it holds an object the cache can not carry.
[[nodiscard]] bool Serialize(NavigationDatabaseImpl* database, std::vector<uint8_t>* bytes);
/// Reads a cache image into the database. On failure the database is left as it was.
[[nodiscard]] bool Deserialize(NavigationDatabaseImpl* database, const uint8_t* data, size_t size);

/// The same over a buffer it may unscramble in place.
[[nodiscard]] bool DeserializeInPlace(NavigationDatabaseImpl* database, std::vector<uint8_t>* bytes);

/// Writes the cache file; false on any failure.
bool Write(NavigationDatabaseImpl* database, const std::string& path);
/// Reads the cache file; false when it is missing, short, corrupt or of another version.
bool Read(NavigationDatabaseImpl* database, const std::string& path);

/// Applies (and removes) the scramble to bytes that start at file offset 0.
void Scramble(uint8_t* data, size_t size);

}  // namespace BinaryCache
