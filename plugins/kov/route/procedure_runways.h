// Which runways a terminal procedure serves, from the runway text its file gives it
// ("31L,31R", "RW04L", or nothing for every runway), and a short label that tells apart
// procedures of one name made for different runways.
#pragma once

#include <string>

/// True when the runway text is empty (every runway) or names the designator.
bool ServesRunway(const std::string& runwayText, const std::string& designator);

/// "04R" for one runway, "31B" for both sides of one number, else the first runway named;
/// empty for an empty text.
std::string RunwayLabel(const std::string& runwayText);
