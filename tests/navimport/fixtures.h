// Small X-Plane navigation files in every version the importer reads, with the irregular cases
// of real files: CRLF line ends, a Latin-1 byte in the header, duplicates, 1-letter fixes,
// names with blanks, airways in several chains, unknown rows.
#pragma once

#include <string>
#include <vector>

namespace Fixtures {

/// Lines joined with CRLF, as the real files are.
inline std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

inline std::string Header(int version) {
    // 0xA9 is the copyright sign in Latin-1: not UTF-8.
    return std::to_string(version) + " Version - data cycle 2013.10, build 20131335, metadata XP. Copyright \xA9 2013";
}

/// nav.dat. From 1100 every navaid has terminal region and ICAO region after the ident, ILS
/// rows the region after the airport; 1150 adds the magnetic course (x 360) to the localiser.
inline std::string Nav(int version) {
    const bool modern = version >= 1100;
    auto navaid = [&](const std::string& fields, const std::string& ident, const std::string& name) {
        return fields + " " + ident + (modern ? " ENRT K6 " : " ") + name;
    };
    auto ils = [&](const std::string& fields, const std::string& ident, const std::string& rest) {
        return fields + " " + ident + (modern ? " KJFK K6 " : " KJFK ") + rest;
    };
    std::string course = version >= 1150 ? "20203.000" : "43.000";  // magnetic 56, true 43
    return Crlf({
        "",  // the real nav.dat starts with an empty line
        Header(version),
        "",
        navaid("2  40.63222222 -073.77833333      0   390  50    0.000", "JF", "JOHNNY NDB"),
        navaid("3  40.63992500 -073.77130000     12 11590 130   -13.000", "JFK", "KENNEDY VORTAC"),
        navaid("3  41.16069444 -073.12450000      9 10880  40   -13.000", "BDR", "BRIDGEPORT VOR"),
        navaid("2  1.00000000 2.00000000 0 300 25 0.000", "X", "SAINT-\xC9LOI NDB"),
        navaid("3  10.00000000 20.00000000 0 11000 40 0.000", "ABCDE", "TOO LONG VOR"),
        ils("4  40.62000000 -073.78500000     12 10990  18 " + course, "IJFK", "04L ILS-cat-I"),
        ils("6  40.62100000 -073.78600000     12 10990  10 300043.000", "IJFK", "04L GS"),
        ils("7  40.50000000 -073.90000000      0     0   0    43.000", "----", "04L OM"),
        ils("5  40.70000000 -073.60000000      9 10850  18   130.000", "ILGA", "13 LOC"),
        navaid("12 40.63992500 -073.77130000     12 11590 130     0.000", "JFK", "KENNEDY VORTAC"),
        modern ? "12 40.62000000 -073.78500000 12 10990 18 0.000 IJFK KJFK K6 KJFK 04L DME-ILS"
               : "12 40.62000000 -073.78500000 12 10990 18 0.000 IJFK KJFK 04L DME-ILS",
        navaid("13 40.03333300 -074.35000000    100 11340  40     0.000", "NEL", "LAKEHURST TACAN"),
        navaid("2  40.63222222 -073.77833333      0   390  50    0.000", "JF", "JOHNNY NDB"),  // listed twice
        "17 1 2 3",                                                                            // unknown row
        "3 not a number",
        "99",
    });
}

/// The navaids.txt every nav.dat version above gives.
inline std::string NavExpected() {
    return "JF|JOHNNY|390|00|0|50|40632222|-73778333|0|0\n"
           "JFK|KENNEDY|115900|11|0|130|40639925|-73771300|12|0\n"
           "BDR|BRIDGEPORT|108800|10|0|40|41160694|-73124500|9|0\n"
           "X|SAINT-\xC3\x89LOI|300|00|0|25|1000000|2000000|0|0\n"
           "NEL|LAKEHURST|113400|01|0|40|40033333|-74350000|100|0\n";
}

inline std::string Fix(int version) {
    auto fix = [&](const std::string& position, const std::string& ident, const std::string& name) {
        if (version == 600) return position + " " + ident;
        std::string line = position + " " + ident + " ENRT K6 2097152";
        return version >= 1200 ? line + " " + name : line;
    };
    return Crlf({
        "I",
        Header(version),
        "",
        fix(" 40.793822 -072.519839", "11785", "ELEVEN"),
        fix(" 40.500000 -073.000000", "A", "ALPHA POINT"),
        fix(" 10.000000  010.000000", "A", "ANOTHER A"),   // the same ident elsewhere
        fix(" 40.793822 -072.519839", "11785", "ELEVEN"),  // listed twice
        fix(" 41.000000 -074.000000", "TOOLONGID", "TOO LONG"),
        "garbage",
        fix(" 39.1234565 -75.1234565", "ROUND", "HALF UP"),
        "99",
    });
}

inline std::string FixExpected() {
    return "11785|40793822|-72519839|0\n"
           "A|40500000|-73000000|0\n"
           "A|10000000|10000000|0\n"
           "ROUND|39123457|-75123457|0\n";
}

/// awy.dat 640: ends by ident and coordinates.
inline std::string Awy640() {
    return Crlf({
        "I",
        Header(640),
        "",
        "JFK 40.639925 -073.771300 11785 40.793822 -072.519839 1 60 180 V16-J80",
        "11785 40.793822 -072.519839 ROUND 39.123457 -075.123457 1 60 180 V16",
        "ZZZ 41.000000 -070.000000 YYY 41.500000 -070.500000 2 180 450 J80",
        "BDR 41.160700 -073.124500 A 40.500000 -073.000000 2 180 450 Q 42 A",
        "JFK 40.639925 -073.771300 11785 40.793822 -072.519839 2 180 450 V16",
        "ROUND 39.123457 -075.123457 A 40.500000 -073.000000 1 10 100 T1",
        "11785 40.793822 -072.519839 ROUND 39.123457 -075.123457 1 10 100 T1",
        "bad line",
        "99",
    });
}

inline std::string Awy640Expected() {
    return "A|V16|2\n"
           "S|JFK|40639925|-73771300|11785|40793822|-72519839|0|60|450\n"
           "S|11785|40793822|-72519839|ROUND|39123457|-75123457|0|60|180\n"
           "A|J80|1\n"
           "S|JFK|40639925|-73771300|11785|40793822|-72519839|0|60|180\n"
           "A|J80|1\n"
           "S|ZZZ|41000000|-70000000|YYY|41500000|-70500000|0|180|450\n"
           "A|Q 42 A|1\n"
           "S|BDR|41160694|-73124500|A|40500000|-73000000|0|180|450\n"
           "A|T1|2\n"
           "S|A|40500000|-73000000|ROUND|39123457|-75123457|0|10|100\n"
           "S|ROUND|39123457|-75123457|11785|40793822|-72519839|0|10|100\n";
}

/// awy.dat 1100: ends by ident, region and type; direction N, F or B.
inline std::string Awy1100() {
    return Crlf({
        "I",
        Header(1100),
        "",
        "JFK K6 3 11785 K6 11 N 1 60 180 V16-J80",
        "11785 K6 11 ROUND K6 11 F 1 60 180 V16",
        "A K6 11 BDR K6 3 B 2 180 450 Q 42 A",
        "ROUND K6 11 A K6 11 F 1 10 100 T1",
        "11785 K6 11 ROUND K6 11 N 1 10 100 T1",
        "MISSING K6 11 A K6 11 N 1 0 100 V99",
        "JF K6 2 A K6 11 X 1 0 100 V98",
        "99",
    });
}

inline std::string Awy1100Expected() {
    return "A|V16|2\n"
           "S|JFK|40639925|-73771300|11785|40793822|-72519839|0|60|180\n"
           "S|11785|40793822|-72519839|ROUND|39123457|-75123457|1|60|180\n"
           "A|J80|1\n"
           "S|JFK|40639925|-73771300|11785|40793822|-72519839|0|60|180\n"
           "A|Q 42 A|1\n"
           "S|A|40500000|-73000000|BDR|41160694|-73124500|2|180|450\n"
           "A|T1|2\n"
           "S|A|40500000|-73000000|ROUND|39123457|-75123457|2|10|100\n"
           "S|ROUND|39123457|-75123457|11785|40793822|-72519839|0|10|100\n";
}

/// apt.dat: KJFK with two runways (04L with the ILS of nav.dat), a helipad, a tower and spots;
/// from 1000 start locations 1300, from 1050 their extras 1301 and the metadata 1302. Then a
/// long ident, a seaplane base, a heliport and a second KJFK.
inline std::string Apt(int version) {
    std::vector<std::string> lines = {
        "I",
        Header(version),
        "",
        "1    13 1 0 KJFK John F Kennedy Intl",
        "100 60.96 1 0 0.25 1 3 0 04L 40.62202 -073.78558 0 0 3 6 1 0 22R 40.64512 -073.76401 300 100 3 0 0 0",
        "100 45.72 3 0 0.25 0 0 0 13 40.60000 -073.80000 0 0 0 0 0 0 31 40.61000 -073.79000 0 0 0 0 0 0",
        "102 H1 40.63 -73.77 0 20 20 1 0 0 0.25 0",
        "14 40.6425 -073.7828 100 0 Tower",
        "110 2 0.25 0.00 Taxiway",
        "50 12345 ATIS",
        "15 40.643 -073.783 45 Hangar 7",
    };
    if (version >= 1000) {
        lines.push_back("1300 40.64000 -073.78000 120.5 gate heavy|jets Gate B 12");
        if (version >= 1050) lines.push_back("1301 E airline AAL");
        lines.push_back("1300 40.64100 -073.78100 90 tie_down props Ramp");
        lines.push_back("1300 40.64200 -073.78200 90 tie_down props Ramp");
    }
    if (version >= 1050) {
        lines.push_back("1302 icao_code KJFK");
        lines.push_back("1302 datum_lat 40.639751");
        lines.push_back("1302 datum_lon -73.778925");
    }
    for (const std::string& line : {
             std::string("1 20 0 0 X01NY Too long an ident"),
             std::string("100 30 1 0 0.25 0 0 0 09 41.0 -74.0 0 0 0 0 0 0 27 41.0 -73.99 0 0 0 0 0 0"),
             std::string("16 0 0 0 SEA1 Seaplane Base"),
             std::string("101 50 1 04 40.70000 -074.00000 22 40.71000 -073.99000"),
             std::string("17 10 0 0 HEL1 City Heliport"),
             std::string("102 H1 40.75 -73.97 0 20 20 1 0 0 0.25 0"),
             std::string("14 40.7501 -073.9701 50 0 Tower"),
             std::string("1 50 0 0 KJFK Second Kennedy"),
             std::string("100 30 1 0 0.25 0 0 0 09 41.0 -74.0 0 0 0 0 0 0 27 41.0 -73.99 0 0 0 0 0 0"),
             std::string("9999 strange row"),
             std::string("99"),
         }) {
        lines.push_back(line);
    }
    return Crlf(lines);
}

}  // namespace Fixtures
