// simhost's world through the link: weather observations and themes, the cloud grid, the ground
// grid against the aircraft's own ground altitude, traffic within a radius and its density, and
// the radios tuned to navigation data given on the command line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "tests/support/simhost_process.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace SimLinkTest;

// Starts simhost as a separate process and talks to it over the link as a client would. The
// SimLinkWorld fixture starts a host at rate 4 for each test and opens a Client in SetUp. The
// radio tests start their own hosts with their own options. Replies are matched by message id and
// dwRequestID through Reply, which waits on the client's message stream. Observation wraps one
// observation request at a fixed point. A refusal arrives later as an exception message rather
// than as a call result, so tests that expect one wait for that message.
class SimLinkWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // A port of 0 means the host did not start; its error output is attached to the failure.
        ASSERT_NE(host.Port(), 0) << host.ErrorOutput();
        ASSERT_EQ(client.Open(), S_OK);
    }
    template <typename T>
    const T* Reply(DWORD id, DWORD request) {
        // Replies to other requests of the same kind are skipped, so each request id must be new
        // within a test.
        const Message* m = client.WaitFor([&](const Message& x) {
            return x.Id() == id && x.As<T>().dwRequestID == request;
        });
        // The result is null if the wait ended without a matching reply.
        return m != nullptr ? &m->As<T>() : nullptr;
    }
    std::string Observation(DWORD request) {
        // A missing reply comes back as "(none)", so the string comparison shows it.
        EXPECT_EQ(SimConnect_WeatherRequestInterpolatedObservation(client.Handle(), request, 40.64f, -73.78f, 3000.0f), S_OK);
        auto* r = Reply<SIMCONNECT_RECV_WEATHER_OBSERVATION>(SIMCONNECT_RECV_ID_WEATHER_OBSERVATION, request);
        return r != nullptr ? std::string(r->szMetar) : std::string("(none)");
    }
    SimhostProcess host{{"--rate", "4"}};
    Client client;
};

TEST_F(SimLinkWorld, SetObservationReadsBackInTheSimulatorsNotation) {
    HANDLE h = client.Handle();
    struct Case {
        const char* set;
        const char* readBack;
    };
    // What the instructor station builds, and what simhost then reports.
    const Case cases[] = {
        {"GLOB METAR 000000Z 27010KT&D20000NG 9260D&B2000&D3000 VCDCRA 4SC6000&SC000FNMR0L 15/00 Q1013",
         "GLOB METAR 000000Z 27010KT&D20000NG 9260D&B2000&D3000 4SC020&SC030FNMR000L 15/00 Q1013"},
        {"GLOB METAR 000000Z 09025KT&D20000SI 1852D&B0500&D1500  4SC1500&SC000FSNN0N -5/-9 Q0998",
         "GLOB METAR 000000Z 09025KT&D20000SI 1852D&B0500&D1500 4SC005&SC015FSVN000N -5/-9 Q0998"},
        {"GLOB METAR 000000Z 18005KT&D20000NG 9999D&B0000&D0000 CLR 21/10 Q1021",
         "GLOB METAR 000000Z 18005KT&D20000NG 9999D&B0000&D0000 CLR 21/10 Q1021"},
        // From ten kilometres on, whole kilometres.
        {"GLOB METAR 000000Z 27010KT&D20000NG 37KMD&B2000&D3000  4SC020&SC030FNVN000N 15/00 Q1013",
         "GLOB METAR 000000Z 27010KT&D20000NG 37KMD&B2000&D3000 4SC020&SC030FNVN000N 15/00 Q1013"},
        {"GLOB METAR 000000Z 18005KT&D20000NG 183KMD&B0000&D0000 CLR 21/10 Q1021",
         "GLOB METAR 000000Z 18005KT&D20000NG 183KMD&B0000&D0000 CLR 21/10 Q1021"},
    };
    // The ids count up from 101, so one case's reply cannot be taken for an earlier one's.
    DWORD request = 100;
    for (const Case& c : cases) {
        ASSERT_EQ(SimConnect_WeatherSetModeGlobal(h), S_OK);
        ASSERT_EQ(SimConnect_WeatherSetObservation(h, 0, c.set), S_OK);
        // The read-back is not the text that was set: a double space collapses to one, the VCDCRA
        // group does not come back and the cloud-layer group is rewritten.
        EXPECT_EQ(Observation(++request), c.readBack) << c.set;
    }
}

TEST_F(SimLinkWorld, UnreadableObservationChangesNothing) {
    std::string before = Observation(1);
    // The call itself succeeds. The refusal comes back afterwards as a DATA_ERROR exception, and
    // the observation that follows must equal the one before.
    ASSERT_EQ(SimConnect_WeatherSetObservation(client.Handle(), 0, "no weather here"), S_OK);
    const Message* e = client.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_EXCEPTION; });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->As<SIMCONNECT_RECV_EXCEPTION>().dwException, static_cast<DWORD>(SIMCONNECT_EXCEPTION_DATA_ERROR));
    EXPECT_EQ(Observation(2), before);
}

TEST_F(SimLinkWorld, ThemesSetTheirWeather) {
    HANDLE h = client.Handle();
    ASSERT_EQ(SimConnect_WeatherSetModeTheme(h, "weather/themes/foggedin"), S_OK);
    EXPECT_NE(Observation(1).find(" 0200D"), std::string::npos) << "fog: 200 m visibility";
    ASSERT_EQ(SimConnect_WeatherSetModeTheme(h, "weather/themes/whiteout"), S_OK);
    std::string snow = Observation(2);
    EXPECT_NE(snow.find("FMHS000M"), std::string::npos) << snow;  // heavy snow, moderate icing
    ASSERT_EQ(SimConnect_WeatherSetModeTheme(h, ""), S_OK);
    // An empty theme name leaves a clear sky, with CLR in the observation.
    EXPECT_NE(Observation(3).find(" CLR "), std::string::npos);
}

TEST_F(SimLinkWorld, CloudGridFollowsTheLayersSet) {
    HANDLE h = client.Handle();
    // One overcast stratus layer; the three grids below probe inside it, above its tops and below
    // its base.
    ASSERT_EQ(SimConnect_WeatherSetObservation(h, 0, "GLOB METAR 000000Z 27010KT&D20000NG 9999D&B3000&D2000 8ST030&ST020FNVN000N 15/05 Q1013"), S_OK);
    auto grid = [&](DWORD request, float low, float high) {
        // Covers 40.0 to 40.5 degrees of latitude and -74.0 to -73.5 of longitude between the two
        // altitudes. The reply must hold 64 x 64 = 4096 cells.
        EXPECT_EQ(SimConnect_WeatherRequestCloudState(h, request, 40.0f, -74.0f, low, 40.5f, -73.5f, high, 0), S_OK);
        auto* r = Reply<SIMCONNECT_RECV_CLOUD_STATE>(SIMCONNECT_RECV_ID_CLOUD_STATE, request);
        std::vector<uint8_t> cells;
        // With no reply, cells stays empty, so the size check fails instead of the code reading
        // through a null.
        if (r != nullptr) cells.assign(r->rgbData, r->rgbData + r->dwArraySize);
        return cells;
    };
    std::vector<uint8_t> inLayer = grid(1, 3500, 4500);
    ASSERT_EQ(inLayer.size(), 64u * 64u);
    for (uint8_t cell : inLayer) ASSERT_EQ(cell, 255) << "overcast: dense everywhere inside the layer";
    for (uint8_t cell : grid(2, 6000, 7000)) ASSERT_EQ(cell, 0) << "clear above the tops";
    for (uint8_t cell : grid(3, 500, 1500)) ASSERT_EQ(cell, 0) << "clear below the base";
}

TEST_F(SimLinkWorld, GroundGridAgreesWithTheAircraftsGroundAltitude) {
    HANDLE h = client.Handle();
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, 1, "PLANE LATITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, 1, "PLANE LONGITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, 1, "GROUND ALTITUDE", "Feet", SIMCONNECT_DATATYPE_FLOAT64), S_OK);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 7, 1, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_ONCE), S_OK);
    auto* data = Reply<SIMCONNECT_RECV_SIMOBJECT_DATA>(SIMCONNECT_RECV_ID_SIMOBJECT_DATA, 7);
    ASSERT_NE(data, nullptr);
    double values[3];
    // The three FLOAT64 rows come back to back from dwData in definition order.
    std::memcpy(values, &data->dwData, sizeof(values));
    double lat = values[0], lon = values[1], ground = values[2];

    // A 10 x 10 grid whose centre sample falls on the aircraft.
    ASSERT_EQ(SimConnect_RequestGroundInfo(h, 8, lat - 0.45, lon - 0.45, 0, lat + 0.45, lon + 0.45, 30000, 10, 10, 0), S_OK);
    auto* grid = Reply<SIMCONNECT_RECV_GROUND_INFO>(SIMCONNECT_RECV_ID_GROUND_INFO, 8);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->dwArraySize, 100u);
    double lowest = 1e9, highest = -1e9;
    for (DWORD i = 0; i < 100; ++i) {
        const SIMCONNECT_DATA_GROUND_INFO& s = grid->rgData[i];
        EXPECT_EQ(s.bIsValid, 1u);
        // Samples run row by row: i / 10 steps latitude and i % 10 steps longitude, so i = 23 lies
        // at lat - 0.45 + 0.2, lon - 0.45 + 0.3.
        EXPECT_NEAR(s.fLat, lat - 0.45 + 0.1 * (i / 10), 1e-9);
        EXPECT_NEAR(s.fLon, lon - 0.45 + 0.1 * (i % 10), 1e-9);
        lowest = std::min(lowest, s.fAlt);
        highest = std::max(highest, s.fAlt);
    }
    EXPECT_GE(lowest, 0.0);
    EXPECT_GE(highest, lowest);
    // A 1 x 1 grid at the aircraft's own position must match GROUND ALTITUDE within 0.5 ft.
    ASSERT_EQ(SimConnect_RequestGroundInfo(h, 9, lat, lon, 0, lat, lon, 30000, 1, 1, 0), S_OK);
    auto* one = Reply<SIMCONNECT_RECV_GROUND_INFO>(SIMCONNECT_RECV_ID_GROUND_INFO, 9);
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(one->rgData[0].fAlt, ground, 0.5);
    // Metres when asked.
    ASSERT_EQ(SimConnect_RequestGroundInfo(h, 10, lat, lon, 0, lat, lon, 10000, 1, 1, SIMCONNECT_GROUND_INFO_ALT_METERS), S_OK);
    auto* metres = Reply<SIMCONNECT_RECV_GROUND_INFO>(SIMCONNECT_RECV_ID_GROUND_INFO, 10);
    ASSERT_NE(metres, nullptr);
    // With the metres flag the same point comes back as ground x 0.3048.
    EXPECT_NEAR(metres->rgData[0].fAlt, ground * 0.3048, 0.5);
}

TEST_F(SimLinkWorld, TrafficWithinTheRadiusFollowsTheDensity) {
    HANDLE h = client.Handle();
    for (const char* name : {"Plane Altitude", "Plane Latitude", "Plane Longitude", "Vertical Speed", "SIM ON GROUND"}) {
        const char* unit = std::strcmp(name, "Plane Altitude") == 0 ? "feet" : (name[0] == 'P' ? "degrees" : "Bool");
        ASSERT_EQ(SimConnect_AddToDataDefinition(h, 2, name, unit, SIMCONNECT_DATATYPE_FLOAT64), S_OK);
    }
    auto sweep = [&](DWORD request, DWORD radius) {
        // The radius is in metres. Each aircraft comes in its own message, numbered from 1, with
        // dwoutof giving the total.
        EXPECT_EQ(SimConnect_RequestDataOnSimObjectType(h, request, 2, radius, SIMCONNECT_SIMOBJECT_TYPE_AIRCRAFT), S_OK);
        std::vector<std::array<double, 5>> found;
        DWORD total = 0;
        // A do-while, because total is unknown until the first reply; an ended wait stops with
        // whatever was found.
        do {
            const Message* m = client.WaitFor([&](const Message& x) {
                return x.Id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA_BYTYPE &&
                       x.As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwRequestID == request;
            });
            if (m == nullptr) break;
            const auto& d = m->As<SIMCONNECT_RECV_SIMOBJECT_DATA>();
            EXPECT_EQ(d.dwentrynumber, found.size() + 1);
            total = d.dwoutof;
            std::array<double, 5> v;
            // Five FLOAT64 values in definition order: altitude, latitude, longitude, vertical
            // speed and on-ground flag.
            std::memcpy(v.data(), &d.dwData, sizeof(double) * 5);
            found.push_back(v);
        } while (found.size() < total);
        return found;
    };
    const DWORD busy[5] = {100, 100, 100, 100, 100};
    ASSERT_EQ(SimConnect_SetTrafficDensity(h, busy[0], busy[1], busy[2], busy[3], busy[4], 5, 0), S_OK);
    // Traffic appears on the next frames; the user aircraft always answers first.
    std::vector<std::array<double, 5>> all;
    // Traffic appears over later frames, so the sweep repeats with fresh ids until at least 10
    // aircraft answer, giving up at request 49.
    for (DWORD request = 1; all.size() < 10 && request < 50; ++request) all = sweep(request, 200000);
    ASSERT_GE(all.size(), 10u);
    const auto& user = all[0];
    EXPECT_EQ(user[4], 1.0) << "the user aircraft is on the runway";
    bool airborne = false;
    for (const auto& t : all) airborne = airborne || t[4] == 0.0;
    EXPECT_TRUE(airborne);
    // A 10 km radius holds only aircraft within 10 km.
    for (const auto& t : sweep(60, 10000)) {
        // Distance in NM is the latitude difference x 60 and the longitude difference x 60 x
        // cos(latitude). Times 1852 gives metres, with 1% allowed over 10 km.
        double dLat = (t[1] - user[1]) * 60.0, dLon = (t[2] - user[2]) * 60.0 * std::cos(user[1] * M_PI / 180.0);
        EXPECT_LE(std::hypot(dLat, dLon) * 1852.0, 10000.0 * 1.01);
    }
    ASSERT_EQ(SimConnect_RequestTrafficDensity(h, 70), S_OK);
    auto* density = Reply<SIMCONNECT_RECV_TRAFFIC_DENSITY>(SIMCONNECT_RECV_ID_TRAFFIC_DENSITY, 70);
    ASSERT_NE(density, nullptr);
    EXPECT_EQ(density->rgdwDensity[0], 100u);
    // Index 5 holds the count of 5 passed with the densities.
    EXPECT_EQ(density->rgdwDensity[5], 5u);

    // No traffic: only the user aircraft remains.
    ASSERT_EQ(SimConnect_SetTrafficDensity(h, 0, 0, 0, 0, 0, 0, 0), S_OK);
    // Removal also takes frames, so the sweep repeats from id 80 until only the user aircraft
    // answers, giving up at 129.
    for (DWORD request = 80; all.size() > 1 && request < 130; ++request) all = sweep(request, 200000);
    EXPECT_EQ(all.size(), 1u);
}

TEST(SimLinkRadios, NavReceiversTuneTheNavigationData) {
    TestSupport::TempFolder data;
    TestSupport::MakeFolders(data / "navdata");
    // A malformed line sits between two good records; JFK must still be found and tuned.
    TestSupport::WriteTextFile(data / "navdata/navaids.txt",
                               "JFK|KENNEDY|115900|11|0|130|40632889|-73771389|11|0\n"
                               "broken|line\n"
                               "BDR|BRIDGEPORT|108800|11|0|40|41160694|-73124500|9|0\n");
    TestSupport::WriteTextFile(data / "airports.json", R"({"airports": [{
        "ident": "KJFK", "latitude": 40.64244691, "longitude": -73.78112251, "elevation_ft": 13, "magvar_deg": -13.1,
        "runways": [{"ends": [
            {"designator": "04L", "latitude": 40.62201778, "longitude": -73.78558529, "heading_true_deg": 30.66},
            {"designator": "22R", "latitude": 40.64879083, "longitude": -73.76466723, "heading_true_deg": 210.67}]}],
        "ils": [{"runway": "04L", "ident": "IHIQ", "frequency_mhz": 110.9, "localizer_heading_true_deg": 30.664,
                 "latitude": 40.651, "longitude": -73.7627, "elevation_ft": 13, "range_nm": 18,
                 "glideslope": {"angle_deg": 3.0, "latitude": 40.6245, "longitude": -73.7808, "elevation_ft": 13},
                 "dme": {"latitude": 40.6245, "longitude": -73.7808}, "markers": []}]}]})");
    SimhostProcess host({"--rate", "4", "--navdata", data / "navdata", "--airports", data / "airports.json", "--start", "KJFK/04L"});
    ASSERT_NE(host.Port(), 0) << host.ErrorOutput();
    Client client;
    ASSERT_EQ(client.Open(), S_OK);
    HANDLE h = client.Handle();
    const char* const numbers[] = {"NAV HAS NAV:1", "NAV HAS LOCALIZER:1", "NAV CDI:1", "NAV LOCALIZER:1", "NAV HAS GLIDE SLOPE:1",
                                   "NAV HAS NAV:2", "NAV DME:2", "NAV TOFROM:2", "NAV RADIAL:2"};
    // Nine FLOAT64 rows, then two STRING8 idents. Values below follows that order: 9 x 8 + 2 x 8 =
    // 88 bytes.
    for (const char* name : numbers) ASSERT_EQ(SimConnect_AddToDataDefinition(h, 1, name, "Number", SIMCONNECT_DATATYPE_FLOAT64), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, 1, "NAV IDENT:1", "Degrees", SIMCONNECT_DATATYPE_STRING8), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(h, 1, "NAV IDENT:2", "Degrees", SIMCONNECT_DATATYPE_STRING8), S_OK);
    // NAV1 starts on 110.90; NAV2 is tuned to JFK (115.90) by a BCD frequency event.
    ASSERT_EQ(SimConnect_MapClientEventToSimEvent(h, 1, "NAV2_RADIO_SET"), S_OK);
    // 0x1590 stands for 115.90 with the leading 1 implied, the same form as 0x1090 for 110.90 in
    // the in-process event cases.
    ASSERT_EQ(SimConnect_TransmitClientEvent(h, 0, 1, 0x1590, 1900000000, 16), S_OK);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 2, 1, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_SIM_FRAME), S_OK);
    struct Values {
        double hasNav1, hasLoc1, cdi1, loc1, hasGs1, hasNav2, dme2, toFrom2, radial2;
        char ident1[8], ident2[8];
    };
    // Data comes every frame; the wait skips frames until NAV2 has taken the new frequency.
    const Message* m = client.WaitFor([](const Message& x) {
        if (x.Id() != SIMCONNECT_RECV_ID_SIMOBJECT_DATA) return false;
        Values v;
        std::memcpy(&v, &x.As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwData, sizeof(v));
        return v.hasNav2 == 1.0;
    });
    ASSERT_NE(m, nullptr);
    Values v;
    std::memcpy(&v, &m->As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwData, sizeof(v));
    EXPECT_EQ(v.hasNav1, 1.0);
    EXPECT_EQ(v.hasLoc1, 1.0);
    EXPECT_STREQ(v.ident1, "IHIQ");
    EXPECT_NEAR(v.cdi1, 0.0, 20.0) << "lined up on the runway: near the centreline";
    // The airport's magvar_deg is -13.1, so the magnetic course is 30.664 - (-13.1) = 43.764
    // degrees.
    EXPECT_NEAR(v.loc1, 30.664 + 13.1, 0.01) << "the localiser course, magnetic";
    EXPECT_EQ(v.hasGs1, 1.0);
    EXPECT_STREQ(v.ident2, "JFK");
    EXPECT_NEAR(v.dme2, 0.8, 0.2) << "the VOR is about 0.8 NM north-east of the threshold";
    EXPECT_EQ(v.toFrom2, 1.0);  // OBS 0 with the station to the north-east: TO
    // A radial between 180 and 270 places the aircraft south-west of the station.
    EXPECT_GT(v.radial2, 180.0);
    EXPECT_LT(v.radial2, 270.0);
}

TEST(SimLinkRadios, WithoutNavigationDataRadiosReceiveNothing) {
    SimhostProcess host({"--rate", "4"});
    ASSERT_NE(host.Port(), 0);
    Client client;
    ASSERT_EQ(client.Open(), S_OK);
    ASSERT_EQ(SimConnect_AddToDataDefinition(client.Handle(), 1, "NAV HAS NAV:1", "Bool", SIMCONNECT_DATATYPE_INT32), S_OK);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(client.Handle(), 1, 1, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_ONCE), S_OK);
    const Message* m = client.WaitFor([](const Message& x) { return x.Id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA; });
    ASSERT_NE(m, nullptr);
    // A single INT32 row, so the first four bytes of dwData hold the flag, which must be 0.
    EXPECT_EQ(m->As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwData, 0u);
}

}  // namespace
