// Deterministic generation of the world-size data set.
#include "bench/navdata/world_data.h"

#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "tools/bgl_writer/bgl_writer.h"

namespace WorldData {
namespace {

// The integer coordinates are written to the text files as they stand; the airports divide the
// same draws by 1e6 to get degrees.
struct Point {
    std::string ident;
    int latitude;
    int longitude;
};

// Draws length letters from A to Z out of the shared generator.
std::string Ident(std::mt19937& random, size_t length) {
    std::string ident;
    for (size_t i = 0; i < length; ++i) ident.push_back(static_cast<char>('A' + random() % 26));
    return ident;
}

}  // namespace

size_t Write(const std::string& textFolder, const std::string& sceneryFolder, const Sizes& sizes) {
    // The fixed seed makes every run write the same set. The values depend on the order of draws,
    // so one more draw anywhere shifts everything after it.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> lat(-80000000, 80000000);
    std::uniform_int_distribution<int> lon(-179000000, 179000000);

    // Holds the navaids and then the waypoints, and the airways pick their fixes from both.
    std::vector<Point> points;
    std::ostringstream navaids;
    for (size_t i = 0; i < sizes.navaids; ++i) {
        Point p{Ident(random, 3), lat(random), lon(random)};
        // Frequencies fall in 108000 to 117999, and the "11"/"00" field alternates with the
        // navaid's number.
        navaids << p.ident << "|NAVAID " << i << "|" << 108000 + random() % 10000 << "|" << (i % 2 ? "11" : "00")
                << "|0|40|" << p.latitude << "|" << p.longitude << "|" << random() % 5000 << "|0\n";
        points.push_back(p);
    }
    std::ostringstream waypoints;
    for (size_t i = 0; i < sizes.waypoints; ++i) {
        Point p{Ident(random, 5), lat(random), lon(random)};
        waypoints << p.ident << "|" << p.latitude << "|" << p.longitude << "|0\n";
        points.push_back(p);
    }
    std::ostringstream ats;
    // Airway names alternate between V and J with the airway's number (V0, J1, V2 and so on). The
    // header line carries the segment count.
    for (size_t a = 0; a < sizes.airways; ++a) {
        ats << "A|" << (a % 2 ? "J" : "V") << a << "|" << sizes.segmentsPerAirway << "\n";
        // Each segment starts where the one before ended, so every airway is a random walk over
        // the navaids and waypoints.
        const Point* from = &points[random() % points.size()];
        for (size_t s = 0; s < sizes.segmentsPerAirway; ++s) {
            const Point* to = &points[random() % points.size()];
            ats << "S|" << from->ident << "|" << from->latitude << "|" << from->longitude << "|" << to->ident << "|"
                << to->latitude << "|" << to->longitude << "|0|60|600\n";
            from = to;
        }
    }
    std::ofstream(textFolder + "/navaids.txt") << navaids.str();
    std::ofstream(textFolder + "/waypoints.txt") << waypoints.str();
    std::ofstream(textFolder + "/ats.txt") << ats.str();
    std::ofstream(textFolder + "/airports.txt") << "X|1701|JAN05FEB01/17\n";

    // Scenery comes in many files of a few hundred airports, as a simulator's does.
    constexpr size_t kAirportsPerFile = 250;
    // totalBytes adds up the encoded size of every scenery file, and fileNumber names the next
    // one.
    size_t totalBytes = 0;
    size_t fileNumber = 0;
    Bgl::File scenery;
    // Writes the airports gathered so far as world_N.bgl and then starts an empty file. It does
    // nothing when no airports are pending, so the final call writes no empty file when the count
    // is a multiple of 250.
    auto flush = [&]() {
        if (scenery.airports.empty()) return;
        // As current editors write them: a summary record per airport in a section of its own.
        std::vector<uint8_t> summary(60 * scenery.airports.size(), 0);
        for (size_t a = 0; a < scenery.airports.size(); ++a) {
            summary[60 * a] = 0xAA;
            summary[60 * a + 2] = 60;
        }
        scenery.extraSections.push_back({0xAA, static_cast<uint32_t>(scenery.airports.size()), summary});
        totalBytes += Bgl::Write(scenery).size();
        Bgl::WriteFile(scenery, sceneryFolder + "/world_" + std::to_string(fileNumber++) + ".bgl");
        scenery = Bgl::File();
    };
    for (size_t i = 0; i < sizes.airports; ++i) {
        Bgl::AirportRecord airport;
        airport.recordId = 0xAB;  // the newer records, with their larger runway and parking entries
        airport.parkingRecordId = 0xAD;
        // Unique idents: base-26 of the number, four letters.
        size_t n = i;
        // Four letters, most significant first. For i = 27 that gives "AABB". The idents stay
        // unique while i is below 26^4 = 456976.
        for (int c = 0; c < 4; ++c, n /= 26) airport.ident.insert(airport.ident.begin(), static_cast<char>('A' + n % 26));
        airport.name = "AIRPORT " + std::to_string(i);
        airport.latitude = lat(random) / 1e6;
        airport.longitude = lon(random) / 1e6;
        airport.altitudeM = static_cast<float>(random() % 2000);
        // Two runways, numbered 4/22 and 13/31 with headings 40 and 130. Only the first one gets
        // an ILS ident: "I" followed by the last three letters of the airport ident.
        for (uint8_t r = 0; r < 2; ++r) {
            Bgl::RunwayRecord runway;
            runway.recordId = 0x3E;
            runway.primaryNumber = static_cast<uint8_t>(4 + r * 9);
            runway.secondaryNumber = static_cast<uint8_t>(22 + r * 9);
            runway.primaryIls = r == 0 ? "I" + airport.ident.substr(1) : "";
            runway.latitude = airport.latitude;
            runway.longitude = airport.longitude;
            runway.lengthM = 3000.0f;
            runway.headingDeg = 40.0f + r * 90.0f;
            airport.runways.push_back(runway);
            // Adds one start per runway end, carrying that end's number.
            for (uint8_t end = 0; end < 2; ++end) {
                Bgl::StartRecord start;
                start.number = end == 0 ? runway.primaryNumber : runway.secondaryNumber;
                start.latitude = airport.latitude;
                start.longitude = airport.longitude;
                airport.starts.push_back(start);
            }
        }
        for (uint16_t p = 1; p <= 4; ++p) {
            Bgl::ParkingSpot spot;
            spot.nameCode = 10;
            spot.number = p;
            spot.latitude = airport.latitude;
            spot.longitude = airport.longitude;
            airport.parkings.push_back(spot);
        }
        // Adds one ILS navaid per airport, under the first runway's ILS ident.
        Bgl::NavaidRecord ils;
        ils.ident = airport.runways[0].primaryIls;
        ils.frequencyMHz = 110.1;
        ils.hasLocalizer = true;
        ils.localizerHeadingDeg = 40.0f;
        scenery.navaids.push_back(ils);
        scenery.airports.push_back(std::move(airport));
        // Writes a file at every 250 airports; the call after the loop writes the rest.
        if (scenery.airports.size() == kAirportsPerFile) flush();
    }
    flush();
    // The return value is the total scenery bytes, which the extraction benchmark turns into MB/s.
    return totalBytes;
}

}  // namespace WorldData
