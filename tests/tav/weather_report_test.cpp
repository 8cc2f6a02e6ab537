// The observation text the instructor's weather builds, and the reader of the simulator's texts.
#include <gtest/gtest.h>

#include "plugins/tav/weather_report.h"

namespace {

using Tav::BuildObservation;
using Tav::ReadObservation;
using Tav::WeatherReport;

// Fills the ten fields in this fixed order, so each call reads as a row of numbers; fields it does
// not set, such as altitude, keep their defaults.
WeatherReport Report(int speed, int direction, int visibility, int base, int ceiling, int temperature,
                     int precipitation, int icing, int turbulence, int shear) {
    WeatherReport r;
    r.windSpeed = speed;
    r.windDirection = direction;
    r.visibility = visibility;
    r.cloudBase = base;
    r.cloudCeiling = ceiling;
    r.temperature = temperature;
    r.precipitation = precipitation;
    r.icing = icing;
    r.turbulence = turbulence;
    r.windShear = shear;
    return r;
}

TEST(WeatherBuilder, WritesEveryGroupWithinItsWidth) {
    // 10 kt from 270, 5 NM, clouds 2000 to 5000 ft, 15 C, light rain, light icing.
    WeatherReport r = Report(10, 270, 9260, 2000, 5000, 15, 1, 1, 0, 0);
    // Base 2000 and ceiling 5000 are sent as base &B2000 and depth &D3000, not as base and
    // ceiling. The layer group carries the same pair in hundreds of feet as SC020 and SC030.
    // Visibility 9260 m stays in metres because it fits four digits.
    EXPECT_EQ(BuildObservation(r),
              "GLOB METAR 000000Z 27010KT&D20000NG 9260D&B2000&D3000 VCDCRA 4SC020&SC030FNMR000L 15/00 Q1013");
}

TEST(WeatherBuilder, LeavesOutThePresentWeatherGroupWithoutPrecipitation) {
    // Turbulence 2 and shear 1 with no precipitation, so the present-weather group is left out
    // entirely.
    std::string text = BuildObservation(Report(5, 90, 9999, 1500, 4000, -3, 0, 0, 2, 1));
    EXPECT_EQ(text, "GLOB METAR 000000Z 09005KT&D20000MM 9999D&B1500&D2500 4SC015&SC025FMVN000N -3/00 Q1013");
    // A double space would be an empty field, which the reader refuses in the failure table below.
    EXPECT_EQ(text.find("  "), std::string::npos);
}

TEST(WeatherBuilder, ClampsValuesThatWouldWidenAGroup) {
    // Every argument is out of range. Speed 250 caps at 99 and direction 999 at 360. The base caps
    // at four digits, a negative ceiling gives depth 0000, and 300 C caps at 99. No group grows
    // past its width whatever the inputs.
    std::string text = BuildObservation(Report(250, 999, 5000000, 120000, -5, 300, 9, 7, -1, 8));
    EXPECT_EQ(text,
              "GLOB METAR 000000Z 36099KT&D20000NI 999KMD&B9999&D0000 VCSHSN 4SC099&SC000FNDS000S 99/00 Q1013");
}

// Four digits hold metres to 9999; from ten kilometres on the group is in whole kilometres, so
// what the instructor's page offers (up to 99 NM) is sent, not 9999 m.
TEST(WeatherBuilder, VisibilityInMetresThenKilometres) {
    // Each case pairs the metres sent with the group expected in the text and the metres the
    // reader returns.
    struct Case {
        int32_t metres;
        const char* group;
        int32_t readBack;
    };
    // 18520 m is 18.52 km and rounds up to 19KM, reading back as 19000. 183348 rounds down to
    // 183KM. 5000000 caps at 999KM and -5 at 0000. From ten kilometres up, the metres below a
    // whole kilometre are lost on the way back.
    const Case cases[] = {
        {0, "0000D&B", 0},           {4630, "4630D&B", 4630},        {9999, "9999D&B", 9999},
        {10000, "10KMD&B", 10000},   {18520, "19KMD&B", 19000},      {37040, "37KMD&B", 37000},
        {183348, "183KMD&B", 183000}, {5000000, "999KMD&B", 999000}, {-5, "0000D&B", 0},
    };
    for (const Case& c : cases) {
        std::string text = BuildObservation(Report(5, 90, c.metres, 1500, 4000, 10, 0, 0, 0, 0));
        // The leading space pins the match to the start of the visibility group.
        EXPECT_NE(text.find(std::string(" ") + c.group), std::string::npos) << c.metres << ": " << text;
        WeatherReport read;
        ASSERT_TRUE(ReadObservation(text, &read)) << text;
        EXPECT_EQ(read.visibility, c.readBack) << text;
        // Base and ceiling follow visibility in the same group, so they are checked to show that a
        // wider visibility field does not shift them.
        EXPECT_EQ(read.cloudBase, 1500) << text;
        EXPECT_EQ(read.cloudCeiling, 4000) << text;
    }
}

// Every report the instructor can set reads back the same from the text sent.
TEST(WeatherBuilder, WhatItWritesReadsBack) {
    // Precipitation 0 to 4 against every level 0 to 3. Turbulence runs opposite to icing, so equal
    // values cannot hide two swapped fields.
    for (int precipitation = 0; precipitation <= 4; ++precipitation) {
        for (int level = 0; level <= 3; ++level) {
            WeatherReport sent = Report(35, 180, 4630, 800, 6800, -12, precipitation, level, 3 - level, level);
            WeatherReport read;
            // Altitude at the cloud base makes the single layer the nearest one, and the reader
            // takes precipitation, icing and turbulence from the nearest layer.
            read.altitude = 800;
            ASSERT_TRUE(ReadObservation(BuildObservation(sent), &read)) << BuildObservation(sent);
            EXPECT_EQ(read.windSpeed, 35);
            EXPECT_EQ(read.windDirection, 180);
            EXPECT_EQ(read.visibility, 4630);
            EXPECT_EQ(read.cloudBase, 800);
            EXPECT_EQ(read.cloudCeiling, 6800);
            EXPECT_EQ(read.temperature, -12);
            EXPECT_EQ(read.precipitation, precipitation);
            EXPECT_EQ(read.icing, level);
            EXPECT_EQ(read.turbulence, 3 - level);
            EXPECT_EQ(read.windShear, level);
        }
    }
}

TEST(WeatherReader, TakesTheLayerNearestTheAltitude) {
    // Two layers: base 3000 with depth 1000, and base 8000 with depth 2000.
    const char* text =
        "GLOB METAR 000000Z 27010KT&D20000NG 9000D&B3000&D1000 3SC030&SC010FLLR000L 5CU080&CU020FSHS000S 10/05 Q1013";
    WeatherReport low;
    // At 2000 ft the first base is 1000 away and the second 6000, so the first layer's letters are
    // read.
    low.altitude = 2000;
    ASSERT_TRUE(ReadObservation(text, &low));
    EXPECT_EQ(low.precipitation, 1);  // L and R: light rain
    EXPECT_EQ(low.icing, 1);
    EXPECT_EQ(low.turbulence, 1);
    WeatherReport high;
    // At 7000 ft the second base is 1000 away and the first 4000, so the second layer is read and
    // 1000 is reported as its distance.
    high.altitude = 7000;
    ASSERT_TRUE(ReadObservation(text, &high));
    EXPECT_EQ(high.precipitation, 4);  // H and S: heavy snow
    EXPECT_EQ(high.icing, 3);
    EXPECT_EQ(high.turbulence, 3);
    EXPECT_EQ(high.nearestLayerDistance, 1000);
}

TEST(WeatherReader, ReadsStationsWithoutTheMetarWord) {
    WeatherReport r;
    // The gust, variable-wind and cloud groups do not stop the read; temperature and dew point
    // both come from the slash group.
    ASSERT_TRUE(ReadObservation("EGLL 121250Z 24015G25KT 200V280 9999 -RA FEW000 3SC030&SC010FLLR000N 12/08 Q1001", &r));
    EXPECT_EQ(r.windDirection, 240);
    EXPECT_EQ(r.windSpeed, 15);
    EXPECT_EQ(r.visibility, 0);  // a bare four-digit group is not read
    EXPECT_EQ(r.temperature, 12);
    EXPECT_EQ(r.dewPoint, 8);
    WeatherReport miles;
    // AUTO and COR are passed over before the time group, and 05KM gives visibility in kilometres,
    // 5000 m.
    ASSERT_TRUE(ReadObservation("GLOB METAR AUTO COR 000000Z 18005MPS&D20000NG 05KMM CLR 01/-1", &miles));
    EXPECT_EQ(miles.visibility, 5000);
    EXPECT_EQ(miles.dewPoint, -1);
}

TEST(WeatherReader, ReadsTheSimulatorsOwnTexts) {
    // As the simulator writes them: a rate letter for layers without precipitation, and CLR.
    WeatherReport fair;
    // The layer carries a rate letter even without precipitation, and base 4500 plus depth 1500
    // reads back as ceiling 6000.
    ASSERT_TRUE(ReadObservation(
        "GLOB METAR 000000Z 24008KT&D20000NG 9999D&B4500&D1500 3CU045&CU015FNVN000N 22/10 Q1018", &fair));
    EXPECT_EQ(fair.precipitation, 0);
    EXPECT_EQ(fair.cloudCeiling, 6000);
    WeatherReport clear;
    // CLR with zero base and depth still reads, and the fields after it are taken.
    ASSERT_TRUE(ReadObservation("GLOB METAR 000000Z 27005KT&D20000NG 9999D&B0000&D0000 CLR 20/08 Q1016", &clear));
    EXPECT_EQ(clear.windSpeed, 5);
    EXPECT_EQ(clear.temperature, 20);
}

TEST(WeatherReader, FailsOnTextsItCannotRead) {
    struct Bad {
        const char* text;
        const char* why;
    } bad[] = {
        {"", "no fields"},
        {"GLOB METAR", "two fields"},
        {"GLOB METAR 000000Z NIL", "no observation"},
        {"GLOB METAR 000000Z 27010", "short wind group"},
        {"GLOB METAR 000000Z 27010XYZ&D2 9999 CLR 10/05", "unknown wind unit"},
        {"GLOB METAR 000000Z 27010KT&D20000XG 9999 CLR 10/05", "unknown turbulence letter"},
        {"GLOB METAR 000000Z 27010KT&D20000NG 9999 FOGGY 10/05", "unknown cloud group"},
        {"GLOB METAR 000000Z 27010KT&D20000NG 9999 3SC030&SC010FLQR000N 10/05", "unknown precipitation rate"},
        {"GLOB METAR 000000Z 27010KT&D20000NG 9999 CLR 1005", "temperature without a slash"},
        {"GLOB METAR 000000Z 27010KT&D20000NG 9999 CLR", "ends after the clouds"},
        {"GLOB METAR 000000Z 27010KT&D20000NG 9999  4SC020&SC030FNVN000N 10/05", "empty present-weather field"},
        {"GLOB METAR AUTO", "ends after AUTO"},
    };
    // A fresh report per text, so a field left by an earlier case cannot affect the result.
    for (const Bad& b : bad) {
        WeatherReport r;
        EXPECT_FALSE(ReadObservation(b.text, &r)) << b.why;
    }
}

TEST(WeatherReader, KeepsWhatItReadBeforeFailing) {
    WeatherReport r;
    // The reader fills fields as it goes. After a false return the report holds everything read
    // before the bad field, so a caller cannot treat it as untouched.
    EXPECT_FALSE(ReadObservation("GLOB METAR 000000Z 31020KT&D20000NG 7000D junk", &r));
    EXPECT_EQ(r.windSpeed, 20);
    EXPECT_EQ(r.windDirection, 310);
    EXPECT_EQ(r.visibility, 7000);
}

TEST(WeatherWords, MapBothWays) {
    // A level outside the known range comes back as "none".
    EXPECT_STREQ(Tav::LevelWord(2), "moderate");
    EXPECT_STREQ(Tav::LevelWord(9), "none");
    EXPECT_EQ(Tav::LevelFromWord("heavy"), 3);
    // Matching is case-sensitive, and an unknown word gives 0.
    EXPECT_EQ(Tav::LevelFromWord("Heavy"), 0);
    EXPECT_STREQ(Tav::PrecipitationWord(4), "heavySnow");
    EXPECT_EQ(Tav::PrecipitationFromWord("lightSnow"), 3);
    EXPECT_EQ(Tav::PrecipitationFromWord("hail"), 0);
}

}  // namespace
