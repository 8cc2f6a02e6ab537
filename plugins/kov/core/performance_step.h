// The per-step derivations of the performance data: fuel and gross weight, takeoff trim, outside
// air temperature, the takeoff speeds, VREF and the flap speeds, all into block 6.
#pragma once

#include "plugins/kov/core/performance_database.h"
#include "varnel/data_flight_management.h"

struct DataAirData;
struct DataFuel;

/// Gross weight in tonnes with its fraction.
float GrossWeightTonnes(const PerfInitRecord& record);

/// Works on the modified record (the one the pages edit). fuel (block 53) and airData (block 48)
/// may be null when their providers are absent.
void DerivePerformance(const PerformanceDatabase& database, const DataFuel* fuel, const DataAirData* airData,
                       DataFlightManagement* block);
