// A generated world-size X-Plane data set (nav.dat 810, fix.dat 600, awy.dat 640, apt.dat
// 1000, gzip-compressed like FlightGear's), the same on every run (fixed seed).
#pragma once

#include <cstddef>
#include <string>

namespace WorldSource {

struct Sizes {
    size_t navaids = 12000;  ///< VOR, VOR-DME (two rows each), NDB, DME
    size_t fixes = 120000;
    size_t airways = 7000;
    size_t segmentsPerAirway = 9;
    size_t airports = 30000;  ///< with runways, ILS, parking and the pavement rows real files carry
};

/// Writes Navaids/{nav,fix,awy}.dat.gz and Airports/apt.dat.gz below folder (created).
/// Returns the bytes written, compressed.
size_t Write(const std::string& folder, const Sizes& sizes = Sizes());

}  // namespace WorldSource
