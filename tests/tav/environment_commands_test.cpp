// Weather themes and observations, clock, season, traffic, and the environment read-back.
#include "tests/tav/command_fixture.h"
#include "varnel/data_air_data.h"
#include "varnel/data_altitude.h"
#include "varnel/data_gps_position.h"
#include "varnel/data_sim_commands.h"
#include "varnel/data_traffic_density.h"

namespace {

using TavTest::CommandTest;

// Each known preset name is echoed back in an info/value element and sends one theme block; an
// unknown name gets an empty reply and a log line and sends nothing, so two presets out of three
// leave exactly two theme blocks.
TEST_F(CommandTest, WeatherPresetsSendTheirThemes) {
    EXPECT_EQ(Ask("command=setWeatherPreset&value=Clear%20Skies"), "<info><value>Clear Skies</value></info>");
    EXPECT_EQ(Ask("command=setWeatherPreset&value=Major%20Thunderstorm"),
              "<info><value>Major Thunderstorm</value></info>");
    EXPECT_EQ(Ask("command=setWeatherPreset&value=Sunny"), "");
    EXPECT_TRUE(log.Contains("Unknonw weather preset - Sunny"));
    auto themes = bus.SentAs<DataSetWeatherTheme>(kDataSetWeatherTheme);
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0].theme, "");
    EXPECT_EQ(themes[1].theme, "weather/themes/tstorm");
}

TEST_F(CommandTest, SetWeatherSendsTheBuiltObservation) {
    // Ten underscore-separated fields make one observation text; the three-field value below is
    // refused with a log line and sends nothing, which is why only one weather block is expected.
    Ask("command=setWeather&value=10_270_5_2000_5000_15_lightRain_light_none_none");
    Ask("command=setWeather&value=10_270_5");
    EXPECT_TRUE(log.Contains("Unable to parse setWeather request"));
    auto sent = bus.SentAs<DataSetWeather>(kDataSetWeather);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].observation,
              "GLOB METAR 000000Z 27010KT&D20000NG 9260D&B2000&D3000 VCDCRA 4SC020&SC030FNMR000L 15/00 Q1013");
    EXPECT_EQ(sent[0].seconds, 0);
}

// The season name must match its case exactly: "Summer" is accepted and "summer" is logged and
// refused. Season and hour each go out as a clock block with an item number and a value, which the
// test expects as item 4 with 210 for the season and item 2 with 17 for the hour.
TEST_F(CommandTest, ClockAndSeason) {
    EXPECT_EQ(Ask("command=setSeason&value=Summer"), "<info><value>Summer</value></info>");
    EXPECT_EQ(Ask("command=setSeason&value=summer"), "");
    EXPECT_TRUE(log.Contains("Unknonw season - summer"));
    EXPECT_EQ(Ask("command=setTime&value=17"), "<info><value>17</value></info>");
    auto clock = bus.SentAs<DataSetClock>(kDataSetClock);
    ASSERT_EQ(clock.size(), 2u);
    EXPECT_EQ(clock[0].item, 4);
    EXPECT_EQ(clock[0].value, 210.0f);
    EXPECT_EQ(clock[1].item, 2);
    EXPECT_EQ(clock[1].value, 17.0f);
}

// The words are taken in the order airport, air, ground; the expected values show Heavy as 1.0,
// Light as 0.3 and Moderate as 0.7, and a two-word value is refused without sending.
TEST_F(CommandTest, TrafficWordsBecomeDensities) {
    Ask("command=setTraffic&value=Heavy_Light_Moderate");
    Ask("command=setTraffic&value=Heavy_Light");
    EXPECT_TRUE(log.Contains("Unable to parse setTraffic request"));
    auto sent = bus.SentAs<DataSetTraffic>(kDataSetTraffic);
    ASSERT_EQ(sent.size(), 1u);
    // Each word fills both fields of its pair, so airA and airB both carry the second word's
    // density.
    EXPECT_EQ(sent[0].airA, 0.3f);
    EXPECT_EQ(sent[0].airB, 0.3f);
    EXPECT_EQ(sent[0].groundC, 0.7f);
    EXPECT_EQ(sent[0].groundD, 0.7f);
    EXPECT_EQ(sent[0].airport, 1.0f);
}

// Adds the four blocks the environment read-back needs, each marked valid: month 7 and hour 14
// come back as Summer and 14, airA 0.7 and groundC 0.3 come back as Moderate and Light, and the
// airport density, never set here, comes back as None.
class EnvironmentTest : public CommandTest {
protected:
    EnvironmentTest() {
        air.valid = 1;
        gps.valid = 1;
        gps.left.utcMonth = 7;
        gps.left.utcHour = 14;
        altitude.valid = 1;
        altitude.altitude = 7000.0f;
        density.airA = 0.7f;
        density.groundC = 0.3f;
        bus.Provide(kDataAirData, &air);
        bus.Provide(kDataGpsPosition, &gps);
        bus.Provide(kDataTrafficDensity, &density);
        bus.Provide(kDataAltitude, &altitude);
    }
    DataAirData air;
    DataGpsPosition gps;
    DataTrafficDensity density;
    DataAltitude altitude;
};

TEST_F(EnvironmentTest, ReadsTheObservationAtTheAircraft) {
    air.weatherText =
        "GLOB METAR 000000Z 27010KT&D20000NG 9260D&B3000&D1000 3SC030&SC010FLLR000L 5CU080&CU020FSHS000S 10/05 Q1013";
    // The weather fields come from the observation text, read for the aircraft at the fixture's
    // 7000 ft; season, time and densities come from the GPS and traffic blocks.
    std::string reply = Ask("command=getEnvirnomentInfo");
    EXPECT_EQ(reply,
              "<envirnoment><windSpeed>10</windSpeed><windDirection>270</windDirection>"
              "<visibility>5.000000</visibility><cloudBase>3000</cloudBase><cloudCeiling>4000</cloudCeiling>"
              "<temperature>10</temperature><precipitation>heavySnow</precipitation><icing>heavy</icing>"
              "<turbulence>heavy</turbulence><windShear>none</windShear><season>Summer</season><time>14</time>"
              "<densityAirport>None</densityAirport><densityAir>Moderate</densityAir>"
              "<densityGround>Light</densityGround></envirnoment>");
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply));
}

TEST_F(EnvironmentTest, ReportsWhatItReadWhenTheTextIsBad) {
    // The text breaks off into junk holding XML-special characters; the decoder logs the whole
    // text, still reports the wind it read before the junk (310 degrees at 20), and nothing from
    // the junk may break the reply's XML.
    air.weatherText = "GLOB METAR 000000Z 31020KT&D20000NG 7000D <junk&>";
    std::string reply = Ask("command=getEnvirnomentInfo");
    EXPECT_TRUE(log.Contains("METAR decoding failed for - \"GLOB METAR 000000Z 31020KT&D20000NG 7000D <junk&>\""));
    EXPECT_NE(reply.find("<windSpeed>20</windSpeed><windDirection>310</windDirection>"), std::string::npos);
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply));
}

TEST_F(EnvironmentTest, SeasonsByMonth) {
    air.weatherText = "GLOB METAR 000000Z 27005KT&D20000NG 9999D&B0000&D0000 CLR 20/08 Q1016";
    // Index 0 is unused so months index the table directly; December is Autumn and only January
    // and February are Winter.
    const char* expected[13] = {"", "Winter", "Winter", "Spring", "Spring", "Spring", "Summer",
                                "Summer", "Summer", "Autumn", "Autumn", "Autumn", "Autumn"};
    for (int month = 1; month <= 12; ++month) {
        gps.left.utcMonth = month;
        std::string reply = Ask("command=getEnvirnomentInfo");
        EXPECT_NE(reply.find(std::string("<season>") + expected[month] + "</season>"), std::string::npos) << month;
    }
}

// Each block in turn is made unavailable, altitude and GPS through their valid flags, traffic
// density by withdrawing it from the bus and air data through its valid flag, and any one of them
// alone empties the reply; each is restored before the next so only one is missing at a time.
TEST_F(EnvironmentTest, NeedsEveryBlockValid) {
    air.weatherText = "GLOB METAR 000000Z 27005KT&D20000NG 9999D&B0000&D0000 CLR 20/08 Q1016";
    altitude.valid = 0;
    EXPECT_EQ(Ask("command=getEnvirnomentInfo"), "");
    altitude.valid = 1;
    gps.valid = 0;
    EXPECT_EQ(Ask("command=getEnvirnomentInfo"), "");
    gps.valid = 1;
    bus.Withdraw(kDataTrafficDensity);
    EXPECT_EQ(Ask("command=getEnvirnomentInfo"), "");
    bus.Provide(kDataTrafficDensity, &density);
    air.valid = 0;
    EXPECT_EQ(Ask("command=getEnvirnomentInfo"), "");
}

}  // namespace
