// The scrambled binary cache bin.nd: the whole database in one sequential file, written after
// a text load and read instead of the scenery and text files on the next start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/kov/navdata/cache_sources.h"

class NavigationDatabaseImpl;

namespace BinaryCache {

/// Serializes the database and the sources it was built from; false (logged) when it holds an
/// object the cache can not carry.
[[nodiscard]] bool Serialize(NavigationDatabaseImpl* database, const CacheSources& sources,
                             std::vector<uint8_t>* bytes);
[[nodiscard]] bool Serialize(NavigationDatabaseImpl* database, std::vector<uint8_t>* bytes);
/// Reads a (scrambled) cache image into the database. With expected sources, an image built
/// from other sources is refused (logged as out of date). On failure the database is left as
/// it was.
[[nodiscard]] bool Deserialize(NavigationDatabaseImpl* database, const uint8_t* data, size_t size,
                               const CacheSources* expected = nullptr);

/// Writes the cache file (beside it first, then renamed over it); false on any failure.
bool Write(NavigationDatabaseImpl* database, const std::string& path, const CacheSources& sources = {});
/// Reads the cache file (mapped, one pass); false when it is missing, short, corrupt, of another
/// version or, with expected sources, out of date.
bool Read(NavigationDatabaseImpl* database, const std::string& path, const CacheSources* expected = nullptr);

/// Applies (and removes) the scramble to bytes that start at file offset 0.
void Scramble(uint8_t* data, size_t size);

}  // namespace BinaryCache
