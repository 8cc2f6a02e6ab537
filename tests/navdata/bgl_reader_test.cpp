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

void Put32(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
    std::memcpy(bytes->data() + at, &value, 4);
}

bool Load(const std::vector<uint8_t>& bytes, BglReader* reader) {
    return reader->LoadMemory(bytes.data(), bytes.size());
}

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
        {kSections, 999, "error: Unknown section type - T.BGL"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        Put32(&bytes, c.offset, c.value);
        BglReader reader("t.bgl", "T.BGL");
        LogCapture log;
        EXPECT_FALSE(Load(bytes, &reader)) << c.message;
        EXPECT_TRUE(Has(log, c.message)) << c.message;
    }
}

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

TEST(BglReader, RecordIdsAndSubRecords) {
    {
        Bgl::File file = OneAirport();
        file.airports[0].recordId = 5;
        BglReader reader("t.bgl", "T.BGL");
        LogCapture log;
        EXPECT_FALSE(Load(Bgl::Write(file), &reader));
        EXPECT_TRUE(Has(log, "error: Unknown airport id - T.BGL"));
    }
    {
        Bgl::File file = OneAirport();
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
        EXPECT_FALSE(Load(bytes, &reader));
        EXPECT_TRUE(Has(log, "error: Unknown ILS VOR id - T.BGL"));
    }
}

TEST(BglReader, ParkingSpots) {
    Bgl::File file = OneAirport();
    auto& parkings = file.airports[0].parkings;
    parkings.clear();
    parkings.push_back(BglFixtures::Spot(12, 4, 10, 3));
    parkings.push_back(BglFixtures::Spot(1, 12, 1, 1));
    parkings.push_back(BglFixtures::Spot(11, 4095, 13, 2));
    parkings.back().airlines = {"AAL", "DAL"};
    parkings.push_back(BglFixtures::Spot(3, 7, 15, 0));
    for (bool extended : {false, true}) {
        file.airports[0].extendedParking = extended;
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

TEST(BglText, DesignatorsIdentsAndNames) {
    struct {
        uint32_t number, designator;
        const char* text;
    } designators[] = {{9, 1, "09L"}, {0, 0, "36"}, {38, 0, "05"}, {36, 3, "36C"}, {44, 2, "31R"}, {1, 7, "01"}};
    for (const auto& d : designators) EXPECT_EQ(BglText::RunwayDesignator(d.number, d.designator), d.text);
    EXPECT_EQ(BglText::UnpackIdent(0), "");
    EXPECT_EQ(BglText::UnpackIdent(Bgl::PackIdent("IJOC", false)), "IJOC");
    EXPECT_EQ(BglText::UnpackAirportIdent(Bgl::PackIdent("3C8", true)), "3C8");
    EXPECT_EQ(BglText::UnpackIdent(1), "6");  // digit 1 is not valid; it reads as 6
    EXPECT_EQ(BglText::ParkingName(12, 4), "GATE A 4");
    EXPECT_EQ(BglText::ParkingName(1, 12), "PARKING 12");
    EXPECT_EQ(BglText::ParkingName(0, 0), "NONE 0");
    EXPECT_NEAR(BglText::Latitude(Bgl::EncodeLatitude(-33.5)), -33.5, 1e-6);
    EXPECT_NEAR(BglText::Longitude(Bgl::EncodeLongitude(151.25)), 151.25, 1e-6);
    EXPECT_DOUBLE_EQ(BglText::Latitude(0), 90.0);
    EXPECT_DOUBLE_EQ(BglText::Longitude(0), -180.0);
}

}  // namespace
