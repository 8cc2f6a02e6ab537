/*
 * Generates a world-size X-Plane source set that is identical on every run, because one seeded
 * Mersenne Twister feeds every random draw in a fixed order. The draws pass through four gzip
 * writers in turn: nav.dat, fix.dat, awy.dat and apt.dat. Navaids and fixes are collected as
 * points, which the airway pass then joins into segments. Airport idents are drawn during the
 * nav.dat pass, so the ILS rows written there and the runways later written to apt.dat name the
 * same airports. Each writer is closed at the end of its block, and the result is the sum of the
 * four compressed file sizes.
 */
#include "bench/navimport/world_source.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace WorldSource {

namespace {

// Owns one gzip stream opened for writing at zlib level 6. Closing it in the destructor flushes
// the compressed data, so a file's size is final only once its GzOut is gone.
class GzOut {
public:
    // The 256 KiB buffer (1 << 18) is set right after opening, since zlib needs it set before the
    // first write.
    explicit GzOut(const std::string& path) : file(gzopen(path.c_str(), "wb6")), path(path) { gzbuffer(file, 1 << 18); }
    ~GzOut() { gzclose(file); }
    void Line(const char* text) {
        gzputs(file, text);
        gzputs(file, "\r\n");
    }
    gzFile file;
    std::string path;
};

// Uppercase letters only, each from rng() % 26. Every call advances the shared engine, so adding
// or reordering any draw changes all data generated after it.
std::string Ident(std::mt19937& rng, size_t length) {
    std::string ident;
    for (size_t i = 0; i < length; ++i) ident += static_cast<char>('A' + rng() % 26);
    return ident;
}

struct Point {
    std::string ident;
    double lat, lon;
};

// Size of the file in bytes, or 0 when stat fails.
size_t SizeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

}  // namespace

size_t Write(const std::string& folder, const Sizes& sizes) {
    std::filesystem::create_directories(folder + "/Navaids");
    std::filesystem::create_directories(folder + "/Airports");
    std::mt19937 rng(20131);
    std::uniform_real_distribution<double> lat(-60.0, 70.0), lon(-180.0, 179.9);
    char line[512];
    const char* header = "810 Version - data cycle 2013.10, build 20131335, metadata NavXP810. Copyright \xA9 2013";

    std::vector<Point> points;
    std::vector<std::string> airportIdents;
    {
        GzOut nav(folder + "/Navaids/nav.dat.gz");
        nav.Line("");
        nav.Line(header);
        nav.Line("");
        for (size_t i = 0; i < sizes.navaids; ++i) {
            Point p{Ident(rng, 3), lat(rng), lon(rng)};
            int kind = static_cast<int>(i % 4);  // NDB, VOR, VOR-DME, DME
            // Even values from 10800 to 12798.
            int frequency = 10800 + static_cast<int>(rng() % 1000) * 2;
            if (kind == 0) {
                std::snprintf(line, sizeof(line), "2 %12.8f %13.8f %5d %5d %3d %9.3f %s %s NDB", p.lat, p.lon, 100,
                              200 + static_cast<int>(rng() % 300), 50, 0.0, p.ident.c_str(), "SOME BEACON");
                nav.Line(line);
            } else if (kind == 3) {
                std::snprintf(line, sizeof(line), "13 %12.8f %13.8f %5d %5d %3d %9.3f %s %s TACAN", p.lat, p.lon, 100,
                              frequency, 40, 0.0, p.ident.c_str(), "SOME STATION");
                nav.Line(line);
            } else {
                std::snprintf(line, sizeof(line), "3 %12.8f %13.8f %5d %5d %3d %9.3f %s %s %s", p.lat, p.lon, 100,
                              frequency, 130, -13.0, p.ident.c_str(), "SOME RANGE", kind == 2 ? "VOR-DME" : "VOR");
                nav.Line(line);
                // A VOR-DME gets a second, DME row at the same place and frequency.
                if (kind == 2) {
                    std::snprintf(line, sizeof(line), "12 %12.8f %13.8f %5d %5d %3d %9.3f %s %s VOR-DME", p.lat, p.lon,
                                  100, frequency, 130, 0.0, p.ident.c_str(), "SOME RANGE");
                    nav.Line(line);
                }
            }
            // DME-only stations never become airway points; NDBs, VORs and VOR-DMEs do.
            if (kind != 3) points.push_back(p);
        }
        // Airports' idents first: their ILS rows belong to nav.dat.
        for (size_t i = 0; i < sizes.airports; ++i) airportIdents.push_back(Ident(rng, 4));
        for (size_t i = 0; i < sizes.airports; i += 6) {
            std::snprintf(line, sizeof(line), "4 %12.8f %13.8f 12 %5d 18 %9.3f I%s %s 09 ILS-cat-I", 0.0, 0.0,
                          10800 + static_cast<int>(i % 400) * 5, 90.0, airportIdents[i].substr(0, 3).c_str(),
                          airportIdents[i].c_str());
            nav.Line(line);
            std::snprintf(line, sizeof(line), "6 %12.8f %13.8f 12 %5d 10 %11.3f I%s %s 09 GS", 0.0, 0.0,
                          10800 + static_cast<int>(i % 400) * 5, 300090.0, airportIdents[i].substr(0, 3).c_str(),
                          airportIdents[i].c_str());
            nav.Line(line);
        }
        nav.Line("99");
    }
    {
        GzOut fix(folder + "/Navaids/fix.dat.gz");
        fix.Line("I");
        fix.Line("600 Version - data cycle 2013.10, build 20131335, metadata FixXP700. Copyright \xA9 2013");
        fix.Line("");
        for (size_t i = 0; i < sizes.fixes; ++i) {
            // One fix in fifty (index 0, 50, 100, ...) gets a one-letter ident; the rest get five
            // letters.
            Point p{Ident(rng, i % 50 == 0 ? 1 : 5), lat(rng), lon(rng)};
            std::snprintf(line, sizeof(line), "%10.6f %11.6f %s", p.lat, p.lon, p.ident.c_str());
            fix.Line(line);
            points.push_back(p);
        }
        fix.Line("99");
    }
    {
        GzOut awy(folder + "/Navaids/awy.dat.gz");
        awy.Line("I");
        awy.Line("640 Version - data cycle 2013.10, build 20131335, metadata AwyXP700. Copyright \xA9 2013");
        awy.Line("");
        for (size_t a = 0; a < sizes.airways; ++a) {
            // Odd indices get J and even ones V, so a = 7 gives J7; the type field written below
            // is 2 for odd indices and 1 for even ones.
            std::string name = (a % 2 ? "J" : "V") + std::to_string(a);
            // Each airway is a chain in which a segment starts where the previous one ended. For
            // example, at = 5 and next = 17 writes points[5] to points[17], and the next segment
            // starts at 17. Points may repeat.
            size_t at = rng() % points.size();
            for (size_t s = 0; s < sizes.segmentsPerAirway; ++s) {
                size_t next = rng() % points.size();
                const Point& p = points[at];
                const Point& q = points[next];
                std::snprintf(line, sizeof(line), "%s %10.6f %11.6f %s %10.6f %11.6f %d %d %d %s", p.ident.c_str(),
                              p.lat, p.lon, q.ident.c_str(), q.lat, q.lon, 1 + static_cast<int>(a % 2), 60, 450,
                              name.c_str());
                awy.Line(line);
                at = next;
            }
        }
        awy.Line("99");
    }
    {
        GzOut apt(folder + "/Airports/apt.dat.gz");
        apt.Line("I");
        apt.Line("1000 Version - data cycle 2013.10, build 20131335, metadata AptXP1000. Copyright \xA9 2013");
        apt.Line("");
        for (size_t i = 0; i < sizes.airports; ++i) {
            double la = lat(rng), lo = lon(rng);
            std::snprintf(line, sizeof(line), "1 %d 1 0 %s Airport Number %zu", static_cast<int>(rng() % 5000),
                          airportIdents[i].c_str(), i);
            apt.Line(line);
            int runways = 1 + static_cast<int>(i % 3);
            for (int r = 0; r < runways; ++r) {
                // Runway numbers stay in 1..18, and the opposite end adds 18. For example, i = 4
                // and r = 1 give 1 + 10 % 18 = 11 and 29. Each later runway sits 0.01 degrees
                // further north.
                int number = 1 + (r * 6 + static_cast<int>(i)) % 18;
                // The first runway of every sixth airport is forced to 09, the runway its ILS rows
                // in nav.dat name.
                if (r == 0 && i % 6 == 0) number = 9;
                std::snprintf(line, sizeof(line),
                              "100 45.00 1 0 0.25 1 2 0 %02d %12.8f %13.8f 0 0 3 0 0 0 %02d %12.8f %13.8f 0 0 3 0 0 0",
                              number, la + r * 0.01, lo, number + 18, la + r * 0.01 + 0.02, lo + 0.01);
                apt.Line(line);
            }
            // Pavement outlines and taxi routes: most of a real apt.dat.
            for (int k = 0; k < 20; ++k) {
                std::snprintf(line, sizeof(line), "111 %12.8f %13.8f", la + k * 0.0001, lo - k * 0.0001);
                apt.Line(line);
            }
            std::snprintf(line, sizeof(line), "14 %12.8f %13.8f 50 0 Tower", la + 0.005, lo + 0.005);
            apt.Line(line);
            for (int g = 0; g < static_cast<int>(i % 8); ++g) {
                std::snprintf(line, sizeof(line), "1300 %12.8f %13.8f %6.1f gate jets|turboprops Gate A%d",
                              la + g * 0.0003, lo + 0.003, 90.0, g + 1);
                apt.Line(line);
            }
            apt.Line("50 12345 ATIS");
        }
        apt.Line("99");
    }
    // Sum of the four compressed sizes; a file that stat cannot read counts as 0.
    return SizeOf(folder + "/Navaids/nav.dat.gz") + SizeOf(folder + "/Navaids/fix.dat.gz") +
           SizeOf(folder + "/Navaids/awy.dat.gz") + SizeOf(folder + "/Airports/apt.dat.gz");
}

}  // namespace WorldSource
