// Answers to queries 61 to 63 on the caller's thread: a whole copy of the published picture into
// the caller's buffer, or result 0 when there is none yet.
#pragma once

#include <cstdint>

#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/world_caches.h"

namespace Zel {

/// The aircraft position (degrees) picks the level for the query's range.
void AnswerTerrainQuery(const WorldCaches& caches, double latitudeDeg, double longitudeDeg, DataTerrainQuery& query);
void AnswerWeatherQuery(const WorldCaches& caches, double latitudeDeg, double longitudeDeg, DataWeatherQuery& query);
void AnswerTrafficQuery(const WorldCaches& caches, DataTrafficQuery& query);

/// GetData for ids 61 to 63, query pointing at the caller's query record. A null query only asks
/// whether the id is provided (always, so the host routes it even when no simulator was there at
/// load); otherwise false while not connected, leaving the record alone.
bool AnswerWorldQuery(int32_t id, void* query, bool connected, const WorldCaches& caches,
                      const FlightDataRecord& record);

}  // namespace Zel
