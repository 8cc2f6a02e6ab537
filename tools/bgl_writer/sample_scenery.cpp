// airports.json to BGL records: a runway record at the great-circle midpoint of each runway
// pair, a start at each end, an ILS navaid (with localizer) per ILS, and the parking spots.
#include "tools/bgl_writer/sample_scenery.h"

#include <cmath>

#include "shared/geo/great_circle.h"
#include "shared/json/json_value.h"

namespace SampleScenery {
namespace {

// Feet are turned into metres by dividing by this: 1000 ft / 3.28084 gives about 304.8 m.
constexpr double kFeetPerMetre = 3.28084;

// Gives the side code the runway records use (1 L, 2 R, 3 C). Any other text, empty included,
// gives 0, meaning no side.
uint8_t SideCode(const std::string& side) {
    if (side == "L") return 1;
    if (side == "R") return 2;
    if (side == "C") return 3;
    return 0;
}

/// Number and side code of a designator such as "04L".
void Designator(const std::string& designator, uint8_t* number, uint8_t* side) {
    *number = static_cast<uint8_t>(std::atoi(designator.c_str()));
    *side = designator.size() > 2 ? SideCode(designator.substr(2, 1)) : 0;
}

// Great-circle midpoint of two points, worked in radians and returned in degrees. Ends at (0, 0)
// and (0, 10) give bx = cos 10°, by = sin 10°, a latitude of atan2(0, ...) = 0 and a longitude of
// atan2(sin 10°, 1 + cos 10°) = 5°.
void Midpoint(double lat1, double lon1, double lat2, double lon2, double* lat, double* lon) {
    double p1 = lat1 * Geo::kDegToRad, p2 = lat2 * Geo::kDegToRad, l1 = lon1 * Geo::kDegToRad;
    double dl = (lon2 - lon1) * Geo::kDegToRad;
    double bx = std::cos(p2) * std::cos(dl);
    double by = std::cos(p2) * std::sin(dl);
    *lat = std::atan2(std::sin(p1) + std::sin(p2), std::sqrt((std::cos(p1) + bx) * (std::cos(p1) + bx) + by * by)) * Geo::kRadToDeg;
    *lon = (l1 + std::atan2(by, std::cos(p1) + bx)) * Geo::kRadToDeg;
}

// Type codes for the parking record; any type other than the three named, missing ones included,
// becomes 0.
uint8_t ParkingType(const std::string& type) {
    if (type == "gate") return 9;                         // GATE MEDIUM
    if (type == "tie_down" || type == "hangar") return 1;  // RAMP GA
    return 0;                                             // NONE
}

}  // namespace

// Appends to *file without clearing it. It returns false only when the text does not parse or has
// no "airports" array. Missing fields read as 0 or as an empty string through the Number and
// String fallbacks, so incomplete entries still become records.
bool FromJson(const std::string& jsonText, Bgl::File* file, std::string* error) {
    auto root = JsonValue::Parse(jsonText, error);
    if (!root) return false;
    const JsonValue& airports = (*root)["airports"];
    if (airports.kind != JsonValue::Kind::kArray) {
        if (error) *error = "no airports list";
        return false;
    }
    for (const auto& a : airports.array) {
        Bgl::AirportRecord airport;
        airport.ident = (*a)["ident"].String();
        airport.name = (*a)["name"].String();
        airport.latitude = (*a)["latitude"].Number();
        airport.longitude = (*a)["longitude"].Number();
        airport.altitudeM = static_cast<float>((*a)["elevation_ft"].Number() / kFeetPerMetre);
        airport.magneticVariation = static_cast<float>((*a)["magvar_deg"].Number());

        // When an airport has no "ils" list, this is the shared null value, whose array is empty.
        // ilsFor then returns empty and no navaids are made for that airport.
        const JsonValue& ilsList = (*a)["ils"];
        // The first ILS whose "runway" text equals the end's designator text exactly. The
        // comparison is on the strings, so "4L" does not match "04L".
        auto ilsFor = [&](const std::string& designator) -> std::string {
            for (const auto& ils : ilsList.array) {
                if ((*ils)["runway"].String() == designator) return (*ils)["ident"].String();
            }
            return {};
        };
        for (const auto& pair : (*a)["runways"].array) {
            const JsonValue& ends = (*pair)["ends"];
            // Runway pairs that do not list exactly two ends are dropped without a message.
            if (ends.array.size() != 2) continue;
            const JsonValue& p = *ends.array[0];
            const JsonValue& s = *ends.array[1];
            Bgl::RunwayRecord runway;
            Designator(p["designator"].String(), &runway.primaryNumber, &runway.primaryDesignator);
            Designator(s["designator"].String(), &runway.secondaryNumber, &runway.secondaryDesignator);
            runway.primaryIls = ilsFor(p["designator"].String());
            runway.secondaryIls = ilsFor(s["designator"].String());
            Midpoint(p["latitude"].Number(), p["longitude"].Number(), s["latitude"].Number(), s["longitude"].Number(),
                     &runway.latitude, &runway.longitude);
            // The heading is the course from the centre, not from the primary end, towards the
            // secondary end; this is the direction the runway record's heading field holds.
            runway.headingDeg = static_cast<float>(
                Geo::InitialCourseDeg(runway.latitude, runway.longitude, s["latitude"].Number(), s["longitude"].Number()));
            runway.lengthM = static_cast<float>((*pair)["length_m"].Number());
            // Width falls back to 45 m and surface to code 1 when the fields are absent.
            runway.widthM = static_cast<float>((*pair)["width_m"].Number(45.0));
            runway.surface = static_cast<uint16_t>((*pair)["surface_code"].Number(1));
            runway.altitudeM = airport.altitudeM;
            airport.runways.push_back(runway);
            // Two starts per runway, primary end first. Each takes the end's own true heading from
            // the JSON and kind 1 (runway), and takes the airport's elevation.
            for (const JsonValue* end : {&p, &s}) {
                Bgl::StartRecord start;
                Designator((*end)["designator"].String(), &start.number, &start.designator);
                start.kindCode = 1;
                start.latitude = (*end)["latitude"].Number();
                start.longitude = (*end)["longitude"].Number();
                start.altitudeM = airport.altitudeM;
                start.headingDeg = static_cast<float>((*end)["heading_true_deg"].Number());
                airport.starts.push_back(start);
            }
        }
        // A single counter serves gates and other spots alike, so a gate, a tie-down and a gate
        // become GATE 1, PARKING 2 and GATE 3.
        uint16_t number = 0;
        for (const auto& spot : (*a)["parking"].array) {
            Bgl::ParkingSpot parking;
            std::string type = (*spot)["type"].String();
            parking.nameCode = type == "gate" ? kGateNameCode : kParkingNameCode;
            parking.typeCode = ParkingType(type);
            parking.number = ++number;
            parking.radiusM = type == "gate" ? 30.0f : 15.0f;
            parking.headingDeg = static_cast<float>((*spot)["heading_true_deg"].Number());
            parking.latitude = (*spot)["latitude"].Number();
            parking.longitude = (*spot)["longitude"].Number();
            airport.parkings.push_back(parking);
        }
        // ilsList still refers into the JSON entry *a, not into the moved record, so the navaid
        // loop below is unaffected by the move.
        file->airports.push_back(std::move(airport));

        // One navaid with a localizer per ILS entry, made even when no runway end matched it; the
        // magnetic variation is taken from the airport.
        for (const auto& ils : ilsList.array) {
            Bgl::NavaidRecord navaid;
            navaid.ident = (*ils)["ident"].String();
            navaid.frequencyMHz = (*ils)["frequency_mhz"].Number();
            navaid.latitude = (*ils)["latitude"].Number();
            navaid.longitude = (*ils)["longitude"].Number();
            navaid.altitudeM = static_cast<float>((*ils)["elevation_ft"].Number() / kFeetPerMetre);
            navaid.magneticVariation = static_cast<float>((*a)["magvar_deg"].Number());
            navaid.hasLocalizer = true;
            navaid.localizerHeadingDeg = static_cast<float>((*ils)["localizer_heading_true_deg"].Number());
            Designator((*ils)["runway"].String(), &navaid.runwayNumber, &navaid.runwayDesignator);
            file->navaids.push_back(std::move(navaid));
        }
    }
    return true;
}

}  // namespace SampleScenery
