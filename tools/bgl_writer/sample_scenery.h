// Turns the sample region's airports.json (airports with runway ends, ILS and parking spots)
// into the records of one BGL file.
#pragma once

#include <string>

#include "tools/bgl_writer/bgl_writer.h"

namespace SampleScenery {

/// False with the reason in *error when the text is not the expected JSON.
bool FromJson(const std::string& jsonText, Bgl::File* file, std::string* error);

/// Parking spots keep only a kind and a running number through the scenery format: spots
/// typed "gate" become "GATE n", all others "PARKING n", n counting from 1 per airport.
constexpr uint8_t kGateNameCode = 10;
constexpr uint8_t kParkingNameCode = 1;

}  // namespace SampleScenery
