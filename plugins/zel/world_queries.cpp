// Copying the published grids and list for the queries.
#include "plugins/zel/world_queries.h"

#include "varnel/data_ids.h"

namespace Zel {

// A null buffer and a failed Copy both give result 0. The query's range and the position are
// passed on to the cache.
void AnswerTerrainQuery(const WorldCaches& caches, double latitudeDeg, double longitudeDeg, DataTerrainQuery& query) {
    bool copied = query.buffer != nullptr && caches.terrain.Copy(*query.buffer, latitudeDeg, longitudeDeg, query.range);
    query.result = copied ? 1 : 0;
}

void AnswerWeatherQuery(const WorldCaches& caches, double latitudeDeg, double longitudeDeg, DataWeatherQuery& query) {
    bool copied = query.buffer != nullptr && caches.weather.Copy(*query.buffer, latitudeDeg, longitudeDeg, query.range);
    query.result = copied ? 1 : 0;
}

void AnswerTrafficQuery(const WorldCaches& caches, DataTrafficQuery& query) {
    // The traffic list does not depend on the position; it is copied whole when valid.
    bool copied = query.buffer != nullptr && caches.traffic.Copy(*query.buffer);
    query.result = copied ? 1 : 0;
}

// The checks run in order: an unknown id gives false, a null query gives true, and no connection
// gives false. Only then is the position converted from radians.
bool AnswerWorldQuery(int32_t id, void* query, bool connected, const WorldCaches& caches,
                      const FlightDataRecord& record) {
    if (id != kDataTerrainQuery && id != kDataTrafficQuery && id != kDataWeatherQuery) return false;
    if (query == nullptr) return true;
    // While not connected, the query record, including its result, is left as the caller set it.
    if (!connected) return false;
    constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
    double latitudeDeg = record.Get(kPlaneLatitude) * kDegreesPerRadian;
    double longitudeDeg = record.Get(kPlaneLongitude) * kDegreesPerRadian;
    switch (id) {
    case kDataTerrainQuery:
        AnswerTerrainQuery(caches, latitudeDeg, longitudeDeg, *static_cast<DataTerrainQuery*>(query));
        break;
    case kDataWeatherQuery:
        AnswerWeatherQuery(caches, latitudeDeg, longitudeDeg, *static_cast<DataWeatherQuery*>(query));
        break;
    // Only the traffic id can reach this case, because the first check admits just the three query
    // ids.
    default:
        AnswerTrafficQuery(caches, *static_cast<DataTrafficQuery*>(query));
        break;
    }
    return true;
}

}  // namespace Zel
