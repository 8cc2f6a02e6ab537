// The navigation database of block 1 by content: the header texts, every waypoint, navaid and
// airport (with its runways and parking spots), and the airways as indexes into those objects.
// Points that terminal procedures add are left out: they belong to procedures, which stay on
// the source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "plugins/bridge/block_codec.h"
#include "plugins/bridge/remote_database.h"

class NavigationDatabase;

namespace Bridge {

/// The caller holds the database's lock.
void EncodeDatabase(NavigationDatabase& database, Bytes& out);
/// Null when the payload is damaged or beyond the limits.
std::unique_ptr<RemoteDatabase> DecodeDatabase(const uint8_t* data, size_t size);
/// Objects from index first on that the encoding carries; the caller holds the lock.
size_t CarriedObjects(NavigationDatabase& database, size_t first);

}  // namespace Bridge
