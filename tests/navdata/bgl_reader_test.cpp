// The BGL reader on files made by the writer: header and table checks, airport records of
// both ids, sub-records, texts, navaids, and files cut short.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/gleanix/bgl_reader.h"
#include "plugins/gleanix/bgl_text.h"
#include "tests/navdata/bgl_fixtures.h"
#include "tests/navdata/log_has.h"

namespace {

using TestSupport::LogCapture;

// Overwrites four bytes at the offset in host byte order; the offset plus four must lie within the
// vector.
void Put32(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
    std::memcpy(bytes->data() + at, &value, 4);
}

// LoadMemory over the vector's bytes; its result tells whether the file was read.
bool Load(const std::vector<uint8_t>& bytes, BglReader* reader) {
    return reader->LoadMemory(bytes.data(), bytes.size());
}

// One airport KTST with runway 04L/22R whose primary end names ILS ITST, one parking spot GATE A
// 4, and the matching ITST navaid; recordId picks the airport record variant.
Bgl::File OneAirport(uint16_t recordId = 3) {
    Bgl::File file;
    Bgl::AirportRecord airport = BglFixtures::Airport("KTST");
    airport.recordId = recordId;
    BglFixtures::AddRunway(&airport, 4, 1, 2, 40.0, -73.0, 40.0f, 2500.0f, "ITST");
    airport.parkings.push_back(BglFixtures::Spot(12, 4));
    file.airports.push_back(airport);
    Bgl::NavaidRecord ils;
    ils.ident = "ITST";
    ils.frequencyMHz = 110.9;
    ils.hasLocalizer = true;
    ils.localizerHeadingDeg = 40.5f;
    file.navaids.push_back(ils);
    return file;
}

// Ids 3 and 60 must give the same entry and no log message; designator 1 prints L and 2 prints R,
// as in "04L" and "22R".
TEST(BglReader, AirportRecordsOfBothIds) {
    for (uint16_t id : {3, 60}) {
        std::vector<uint8_t> bytes = Bgl::Write(OneAirport(id));
        BglReader reader("t.bgl", "T.BGL");
        LogCapture log;
        ASSERT_TRUE(Load(bytes, &reader)) << id;
        ASSERT_EQ(reader.airports.size(), 1u);
        const BglAirportEntry& a = reader.airports[0];
        EXPECT_EQ(a.ident, "KTST");
        EXPECT_EQ(a.name, "KTST Field");  // the name sub-record starts right after the header
        EXPECT_NEAR(a.latitude, 40.0, 1e-6);
        EXPECT_NEAR(a.longitude, -73.0, 1e-6);
        EXPECT_NEAR(a.altitude, 100.0f, 1e-3);
        EXPECT_FLOAT_EQ(a.magneticVariation, -13.0f);
        ASSERT_EQ(a.runways.size(), 1u);
        EXPECT_EQ(a.runways[0].primaryIls, "ITST");
        EXPECT_FLOAT_EQ(a.runways[0].length, 2500.0f);
        ASSERT_EQ(a.starts.size(), 2u);
        EXPECT_EQ(a.starts[0].designatorText, "04L");
        EXPECT_EQ(a.starts[1].designatorText, "22R");
        EXPECT_EQ(a.starts[0].kind, 0u);
        ASSERT_EQ(a.parkings.size(), 1u);
        EXPECT_EQ(a.parkings[0].name, "GATE A 4");
        ASSERT_EQ(reader.navaids.size(), 1u);
        EXPECT_FLOAT_EQ(reader.navaids[0].frequency, 110.9f);
        EXPECT_FLOAT_EQ(reader.navaids[0].localizerHeading, 40.5f);
        EXPECT_TRUE(log.Messages().empty());
    }
}

// Each case spoils one 32-bit word of a good file; the load must fail and log that exact message.
// Offsets above kSections land in the airport section's header and its subsection table.
TEST(BglReader, HeaderAndTableChecks) {
    std::vector<uint8_t> good = Bgl::Write(OneAirport());
    const size_t kSections = 56;  // first section header; the airport section
    struct Case {
        size_t offset;
        uint32_t value;
        const char* message;
    } cases[] = {
        {0, 0x19920202u, "error: Unknown file format - T.BGL"},
        {4, 64, "error: Unknown file header - T.BGL"},
        {16, 0, "error: Unknown file format 2 - T.BGL"},
        {20, 0x7fffffffu, "error: Unknown file header - T.BGL"},               // section count
        {kSections + 16, 17, "error: Subsection size is incorrect - T.BGL"},    // table size
        {kSections + 12, 0x00ffffffu, "error: Subsection not found - T.BGL"},  // table offset
        // two sections, so the subsection entries start at 96: id, count, data offset, size
        {96 + 8, 0x00ffffffu, "error: Subsection not found - T.BGL"},   // data offset outside the file
        {96 + 12, 0x00ffffffu, "error: Subsection not found - T.BGL"},  // data size beyond the end
    };
    // A fresh copy per case, so only one field is wrong at a time.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        Put32(&bytes, c.offset, c.value);
        BglReader reader("t.bgl", "T.BGL");
        LogCapture log;
        EXPECT_FALSE(Load(bytes, &reader)) << c.message;
        EXPECT_TRUE(Has(log, c.message)) << c.message;
    }
}

// Section type 32 gets the only warning; 101 and the empty 10001 load quietly, and wide
// subsections still yield the airport.
TEST(BglReader, IgnoredAndUnsupportedSections) {
    Bgl::File file = OneAirport();
    file.extraSections.push_back({32, 1, {1, 2, 3}});    // skipped with a warning
    file.extraSections.push_back({101, 5, {9, 9, 9}});   // ignored silently
    file.extraSections.push_back({10001, 1, {}});
    file.wideSubsections = true;
    BglReader reader("t.bgl", "T.BGL");
    LogCapture log;
    ASSERT_TRUE(Load(Bgl::Write(file), &reader));
    EXPECT_EQ(reader.airports.size(), 1u);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"warning: Unsupported section type - T.BGL"});
}

// Unknown sections are passed over by their recorded sizes, so the airport, runway, parking and
// navaid still come through; each unknown type warns once, so 0x99 appearing twice gives a single
// warning.
TEST(BglReader, UnknownSectionsAreSkippedByTheirSizes) {
    Bgl::File file = OneAirport();
    std::vector<uint8_t> summary(60, 0);  // the airport summary of current editors
    summary[0] = 0xAA;
    summary[2] = 60;
    file.extraSections.push_back({0xAA, 1, summary});
    file.extraSections.push_back({0x99, 3, {1, 2, 3, 4, 5, 6, 7}});  // unknown, read nothing of it
    file.extraSections.push_back({0xC8, 1, {0xff}});
    file.extraSections.push_back({0x99, 1, {}});                     // the same type again
    BglReader reader("t.bgl", "T.BGL");
    LogCapture log;
    ASSERT_TRUE(Load(Bgl::Write(file), &reader));
    ASSERT_EQ(reader.airports.size(), 1u);
    EXPECT_EQ(reader.airports[0].runways.size(), 1u);
    EXPECT_EQ(reader.airports[0].parkings.size(), 1u);
    EXPECT_EQ(reader.navaids.size(), 1u);
    // One warning per unknown type; the summary section is known and silent.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"warning: Unknown section type 0x99 - T.BGL",
                                                        "warning: Unknown section type 0xC8 - T.BGL"}));
}

TEST(BglReader, RecordIdsAndSubRecords) {
    {
        // A record of an unknown kind is passed over by its size; the next one is read.
        Bgl::File file = OneAirport();
        // The first airport is given record id 5, which the reader does not know; the KTWO record
        // after it is still read, and the only log line is the warning.
        file.airports.push_back(BglFixtures::Airport("KTWO"));
        file.airports[0].recordId = 5;
        BglReader reader("t.bgl", "T.BGL");
        LogCapture log;
        ASSERT_TRUE(Load(Bgl::Write(file), &reader));
        ASSERT_EQ(reader.airports.size(), 1u);
        EXPECT_EQ(reader.airports[0].ident, "KTWO");
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"warning: Unknown airport id - T.BGL"});
    }
    {
        Bgl::File file = OneAirport();
        // Sub-record 0x77 (119) warns, while 0x12 and 0xFE30 pass silently; navaid sub-record 99
        // logs an error, 21 passes, and the navaid still loads.
        file.airports[0].extra.push_back({0x77, {1, 2, 3, 4}});
        file.airports[0].extra.push_back({0x12, {1, 2}});    // known, skipped silently
        file.airports[0].extra.push_back({0xFE30, {}});
        file.navaids[0].extra.push_back({99, {0, 0}});
        file.navaids[0].extra.push_back({21, {0, 0, 0}});
        BglReader reader("t.bgl", "T.BGL");
        LogCapture log;
        ASSERT_TRUE(Load(Bgl::Write(file), &reader));
        EXPECT_EQ(reader.airports[0].runways.size(), 1u);
        EXPECT_EQ(reader.navaids.size(), 1u);  // still counts
        EXPECT_EQ(log.Messages(), (std::vector<std::string>{"warning: Unknown airport record id (119) in T.BGL",
                                                            "error: Unknown ILS/VOR record id (99) in T.BGL"}));
    }
    {
        Bgl::File file = OneAirport();
        std::vector<uint8_t> bytes = Bgl::Write(file);
        // The navaid record is the last; its id is the first 2 bytes of the last 56 (40 + 16).
        bytes[bytes.size() - 56] = 18;
        BglReader reader("t.bgl", "T.BGL");
        LogCapture log;
        // Only the low byte of the id becomes 18; unlike a bad sub-record, a bad navaid id makes
        // the whole load fail.
        EXPECT_FALSE(Load(bytes, &reader));
        EXPECT_TRUE(Has(log, "error: Unknown ILS VOR id - T.BGL"));
    }
}

// Name code, number, type code and pushback come back the same under all three parking record ids;
// 11 reads as DOCK, type 13 as VEHICLE, type 15 as an empty type, and the airlines on the third
// spot do not shift the fourth.
TEST(BglReader, ParkingSpots) {
    Bgl::File file = OneAirport();
    auto& parkings = file.airports[0].parkings;
    parkings.clear();
    parkings.push_back(BglFixtures::Spot(12, 4, 10, 3));
    parkings.push_back(BglFixtures::Spot(1, 12, 1, 1));
    parkings.push_back(BglFixtures::Spot(11, 4095, 13, 2));
    parkings.back().airlines = {"AAL", "DAL"};
    parkings.push_back(BglFixtures::Spot(3, 7, 15, 0));
    for (uint16_t listId : {0x1B, 0x3D, 0xAD}) {
        file.airports[0].parkingRecordId = listId;
        BglReader reader("t.bgl", "T.BGL");
        ASSERT_TRUE(Load(Bgl::Write(file), &reader));
        const auto& spots = reader.airports[0].parkings;
        ASSERT_EQ(spots.size(), 4u);
        const char* names[] = {"GATE A 4", "PARKING 12", "DOCK 4095", "NE PARKING 7"};
        const char* types[] = {"GATE HEAVY", "RAMP GA", "VEHICLE", ""};
        const uint32_t pushbacks[] = {3, 1, 2, 0};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(spots[i].name, names[i]);
            EXPECT_EQ(spots[i].type, types[i]);
            EXPECT_EQ(spots[i].pushback, pushbacks[i]);
            EXPECT_FLOAT_EQ(spots[i].radius, 36.0f);
            EXPECT_FLOAT_EQ(spots[i].heading, 270.0f);
            EXPECT_NEAR(spots[i].latitude, 40.001, 1e-6);
        }
    }
}

// Four record id combinations, from oldest to newest; each must load with no log message and give
// the same airport, runway, starts, spots and navaids, except that a spot's altitude is read only
// for parking id 0xAD.
TEST(BglReader, OlderAndNewerRecordVariantsReadAlike) {
    struct Variant {
        const char* name;
        uint16_t airportId, runwayId, parkingId;
    } variants[] = {
        {"oldest airport, runway 0x04, parking 0x1B", 0x03, 0x04, 0x1B},
        {"airport 0x3C, runway 0x04, parking 0x3D", 0x3C, 0x04, 0x3D},
        {"airport 0x3C, runway 0x3E, parking 0x3D", 0x3C, 0x3E, 0x3D},
        {"newer airport 0xAB, runway 0x3E, parking 0xAD", 0xAB, 0x3E, 0xAD},
    };
    for (const Variant& v : variants) {
        Bgl::File file;
        Bgl::AirportRecord airport = BglFixtures::Airport("LSZH", 47.4647, 8.5492);
        airport.recordId = v.airportId;
        airport.name = "Z\xc3\xbcrich";  // UTF-8, and a record filled without a NUL
        BglFixtures::AddRunway(&airport, 9, 1, 2, 47.46, 8.55, 92.5f, 3700.0f, "IABC", "IXYZ");
        airport.runways[0].recordId = v.runwayId;
        airport.runways[0].altitudeM = 420.0f;
        // Runway id 0x3E gets two child records; the expected values show they change none of the
        // runway's fields.
        if (v.runwayId == 0x3E) {
            airport.runways[0].children.push_back({0x05, {4, 0, 0, 0, 0x48, 0x43, 0, 0, 0x34, 0x42}});
            airport.runways[0].children.push_back({0xB3, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
        }
        airport.starts[1].altitudeM = 421.5f;
        airport.starts[1].latitude = 47.461;
        airport.starts[1].longitude = 8.551;
        Bgl::ParkingSpot spot = BglFixtures::Spot(13, 77, 10, 2);
        spot.altitudeM = 432.0f;
        spot.airlines = {"SWR", "DLH", "AUA"};
        airport.parkings = {BglFixtures::Spot(1, 5, 1, 0), spot, BglFixtures::Spot(10, 4095, 9, 3)};
        airport.parkingRecordId = v.parkingId;
        // Eight more two-byte sub-records; the empty log shows the reader takes all of them
        // silently.
        for (uint16_t id : {0xAC, 0xAE, 0xAF, 0xB0, 0xB5, 0xB6, 0x40, 0x41}) airport.extra.push_back({id, {0, 0}});
        file.airports.push_back(airport);
        for (const char* ident : {"IABC", "IXYZ"}) {
            Bgl::NavaidRecord ils;
            ils.ident = ident;
            // The second letter tells the two navaids apart: IABC gets 110.5 MHz and 92.4, IXYZ
            // gets 109.3 MHz and 272.4.
            ils.frequencyMHz = ident[1] == 'A' ? 110.5 : 109.3;
            ils.latitude = 47.47;
            ils.longitude = 8.56;
            ils.altitudeM = 410.0f;
            ils.magneticVariation = 357.0f;
            ils.hasLocalizer = true;
            ils.localizerHeadingDeg = ident[1] == 'A' ? 92.4f : 272.4f;
            file.navaids.push_back(ils);
        }

        BglReader reader("t.bgl", "T.BGL");
        LogCapture log;
        ASSERT_TRUE(Load(Bgl::Write(file), &reader)) << v.name;
        EXPECT_TRUE(log.Messages().empty()) << v.name;
        ASSERT_EQ(reader.airports.size(), 1u) << v.name;
        const BglAirportEntry& a = reader.airports[0];
        EXPECT_EQ(a.ident, "LSZH") << v.name;
        EXPECT_EQ(a.name, "Z\xc3\xbcrich") << v.name;
        EXPECT_NEAR(a.latitude, 47.4647, 1e-6) << v.name;
        EXPECT_NEAR(a.longitude, 8.5492, 1e-6) << v.name;
        EXPECT_NEAR(a.altitude, 100.0f, 1e-3) << v.name;
        EXPECT_FLOAT_EQ(a.magneticVariation, -13.0f) << v.name;

        ASSERT_EQ(a.runways.size(), 1u) << v.name;
        const BglRunwayEntry& r = a.runways[0];
        EXPECT_EQ(r.primaryNumber, 9u) << v.name;
        EXPECT_EQ(r.primaryDesignator, 1u) << v.name;
        EXPECT_EQ(r.secondaryNumber, 27u) << v.name;
        EXPECT_EQ(r.secondaryDesignator, 2u) << v.name;
        EXPECT_EQ(r.primaryIls, "IABC") << v.name;
        EXPECT_EQ(r.secondaryIls, "IXYZ") << v.name;
        EXPECT_FLOAT_EQ(r.length, 3700.0f) << v.name;
        EXPECT_FLOAT_EQ(r.heading, 92.5f) << v.name;
        EXPECT_NEAR(r.latitude, 47.46, 1e-6) << v.name;
        EXPECT_NEAR(r.longitude, 8.55, 1e-6) << v.name;

        ASSERT_EQ(a.starts.size(), 2u) << v.name;
        EXPECT_EQ(a.starts[0].designatorText, "09L") << v.name;
        EXPECT_EQ(a.starts[1].designatorText, "27R") << v.name;
        EXPECT_EQ(a.starts[1].kind, 0u) << v.name;
        // The fixture's 92.5 plus 180.
        EXPECT_FLOAT_EQ(a.starts[1].heading, 272.5f) << v.name;
        EXPECT_NEAR(a.starts[1].altitude, 421.5f, 1e-3) << v.name;
        EXPECT_NEAR(a.starts[1].latitude, 47.461, 1e-6) << v.name;
        EXPECT_NEAR(a.starts[1].longitude, 8.551, 1e-6) << v.name;

        // A spot of the wrong length would shift every later one: the last one proves the layout.
        ASSERT_EQ(a.parkings.size(), 3u) << v.name;
        struct Expected {
            const char* name;
            const char* type;
            uint32_t pushback, number;
            float altitude;
        } spots[] = {{"PARKING 5", "RAMP GA", 0, 5, 0.0f},
                     {"GATE B 77", "GATE HEAVY", 2, 77, v.parkingId == 0xAD ? 432.0f : 0.0f},
                     {"GATE 4095", "GATE MEDIUM", 3, 4095, 0.0f}};
        for (size_t i = 0; i < 3; ++i) {
            const BglParkingEntry& p = a.parkings[i];
            EXPECT_EQ(p.name, spots[i].name) << v.name << " " << i;
            EXPECT_EQ(p.type, spots[i].type) << v.name << " " << i;
            EXPECT_EQ(p.pushback, spots[i].pushback) << v.name << " " << i;
            EXPECT_EQ(p.number, spots[i].number) << v.name << " " << i;
            EXPECT_NEAR(p.altitude, spots[i].altitude, 1e-3) << v.name << " " << i;
            EXPECT_FLOAT_EQ(p.radius, 36.0f) << v.name << " " << i;
            EXPECT_FLOAT_EQ(p.heading, 270.0f) << v.name << " " << i;
            EXPECT_NEAR(p.latitude, 40.001, 1e-6) << v.name << " " << i;
            EXPECT_NEAR(p.longitude, -73.001, 1e-6) << v.name << " " << i;
        }

        // The navaid ident is stored shifted, the runway's ILS fields whole: both read alike.
        ASSERT_EQ(reader.navaids.size(), 2u) << v.name;
        const BglNavaidEntry& n = reader.navaids[1];
        EXPECT_EQ(reader.navaids[0].ident, "IABC") << v.name;
        EXPECT_EQ(n.ident, "IXYZ") << v.name;
        EXPECT_FLOAT_EQ(n.frequency, 109.3f) << v.name;
        EXPECT_FLOAT_EQ(n.localizerHeading, 272.4f) << v.name;
        EXPECT_NEAR(n.latitude, 47.47, 1e-6) << v.name;
        EXPECT_NEAR(n.longitude, 8.56, 1e-6) << v.name;
        EXPECT_NEAR(n.altitude, 410.0f, 1e-3) << v.name;
        EXPECT_FLOAT_EQ(n.magneticVariation, 357.0f) << v.name;
    }
}

// The flags come back as deleteBits, one deleted runway is kept, and the two deleted starts read
// as designators: number 9 with designator 1 as "09L", number 0 as "36".
TEST(BglReader, DeleteRecord) {
    Bgl::File file = OneAirport();
    file.airports[0].hasDelete = true;
    file.airports[0].deletes.flags = 0xa0;
    file.airports[0].deletes.runways.push_back({1, 4, 22, 0x21});
    file.airports[0].deletes.starts.push_back({9, 1, 1});
    file.airports[0].deletes.starts.push_back({0, 0, 1});
    BglReader reader("t.bgl", "T.BGL");
    ASSERT_TRUE(Load(Bgl::Write(file), &reader));
    const BglAirportEntry& a = reader.airports[0];
    EXPECT_TRUE(a.hasDelete);
    EXPECT_EQ(a.deleteBits, 0xa0);
    EXPECT_EQ(a.deletedRunways.size(), 1u);
    EXPECT_EQ(a.deletedStarts, (std::vector<std::string>{"09L", "36"}));
}

// Every prefix of a valid file, from zero bytes up to one byte short, must fail to load and log at
// least one message.
TEST(BglReader, EveryTruncationFailsCleanly) {
    std::vector<uint8_t> bytes = Bgl::Write(OneAirport(60));
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        BglReader reader("t.bgl", "T.BGL");
        LogCapture log;
        EXPECT_FALSE(Load(cut, &reader)) << length;
        EXPECT_FALSE(log.Messages().empty()) << length;
    }
}

// Number 0 reads as "36", designator 7 adds no letter, and the largest 32-bit number is printed in
// full rather than cut to two digits.
TEST(BglText, DesignatorsIdentsAndNames) {
    struct {
        uint32_t number, designator;
        const char* text;
    } designators[] = {{9, 1, "09L"}, {0, 0, "36"}, {38, 0, "05"}, {36, 3, "36C"}, {44, 2, "31R"}, {1, 7, "01"},
                       {45, 1, "45L"}, {4294967295u, 0, "4294967295"}};
    for (const auto& d : designators) EXPECT_EQ(BglText::RunwayDesignator(d.number, d.designator), d.text);
    // A zero ident unpacks to empty text.
    EXPECT_EQ(BglText::UnpackIdent(0), "");
    EXPECT_EQ(BglText::UnpackIdent(Bgl::PackIdent("IJOC", false)), "IJOC");
    // Airport idents are packed with the airport flag set and unpacked by their own function.
    EXPECT_EQ(BglText::UnpackAirportIdent(Bgl::PackIdent("3C8", true)), "3C8");
    EXPECT_EQ(BglText::UnpackIdent(1), "6");  // digit 1 is not valid; it reads as 6
    EXPECT_EQ(BglText::ParkingName(12, 4), "GATE A 4");
    EXPECT_EQ(BglText::ParkingName(1, 12), "PARKING 12");
    EXPECT_EQ(BglText::ParkingName(0, 0), "NONE 0");
    EXPECT_EQ(BglText::ParkingName(11, 7), "DOCK 7");
    EXPECT_EQ(BglText::ParkingName(63, 4095), "GATE t 4095");
    EXPECT_EQ(BglText::UnpackIdent(0xFFFFFFFFu), "6E5SG13");
    EXPECT_NEAR(BglText::Latitude(Bgl::EncodeLatitude(-33.5)), -33.5, 1e-6);
    EXPECT_NEAR(BglText::Longitude(Bgl::EncodeLongitude(151.25)), 151.25, 1e-6);
    // A raw zero is latitude 90 and longitude -180, not the equator or the prime meridian.
    EXPECT_DOUBLE_EQ(BglText::Latitude(0), 90.0);
    EXPECT_DOUBLE_EQ(BglText::Longitude(0), -180.0);
}

}  // namespace
