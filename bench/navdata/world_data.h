// A generated world-size navigation data set: text files and one scenery file, the same on
// every run (fixed random seed).
#pragma once

#include <cstddef>
#include <string>

namespace WorldData {

struct Sizes {
    size_t navaids = 12000;
    size_t waypoints = 120000;
    size_t airways = 7000;
    size_t segmentsPerAirway = 9;  // 63 000 segments
    size_t airports = 25000;
};

/// Writes navaids.txt, airports.txt, waypoints.txt and ats.txt into textFolder and
/// world_<n>.bgl files into sceneryFolder (both must exist). Returns the scenery bytes written.
size_t Write(const std::string& textFolder, const std::string& sceneryFolder, const Sizes& sizes = Sizes());

}  // namespace WorldData
