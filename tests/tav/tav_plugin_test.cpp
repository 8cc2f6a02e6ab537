// The instructor station as the host loads it, beside KOV (block 1 from the sample region) and
// ZEL connected to a simhost: commands sent over HTTP reach the simulator and read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <atomic>
#include <functional>
#include <regex>
#include <thread>
#include <vector>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "tests/tav/tav_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/simhost_process.h"
#include "tests/support/temp_folder.h"
#include "varnel/config.h"
#include "varnel/data_altitude.h"
#include "varnel/data_failures.h"
#include "varnel/data_heading.h"
#include "varnel/data_ids.h"
#include "varnel/data_payload.h"
#include "varnel/data_position.h"
#include "varnel/data_traffic_density.h"
#include "varnel/navigation_database.h"

namespace {

constexpr float kStepS = 0.05f;

double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    const double r = M_PI / 180.0;
    double a = std::sin((lat2 - lat1) * r / 2), b = std::sin((lon2 - lon1) * r / 2);
    double h = a * a + std::cos(lat1 * r) * std::cos(lat2 * r) * b * b;
    return 2 * 3440.069 * std::asin(std::sqrt(h));
}

double HeadingDifference(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

class TavPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        Config::ClearRegistry();
        simhost = std::make_unique<SimLinkTest::SimhostProcess>(std::vector<std::string>{
            "--rate", "10", "--airports", SAMPLE_AIRPORTS, "--start", "KJFK/04L"});
        ASSERT_NE(simhost->Port(), 0);
        TestSupport::MakeFolders(folder / "Plugins");
        TestSupport::MakeFolders(folder / "navdata/LEVELD_PROC");
        TestSupport::CopyFile(GLEANIX_PLUGIN, folder / "Plugins/Gleanix.so");
        TestSupport::CopyFile(KOV_PLUGIN, folder / "Plugins/KOV.so");
        TestSupport::CopyFile(TAV_PLUGIN, folder / "Plugins/TAV.so");
        TestSupport::CopyFile(ZEL_PLUGIN, folder / "Plugins/ZEL.so");
        std::string sample = BUILD_DATA_DIR;
        for (const char* name : {"navaids.txt", "waypoints.txt", "airports.txt", "ats.txt"})
            TestSupport::CopyFile(sample + "/navdata/" + name, folder / ("navdata/" + std::string(name)));
        std::string text = "class Settings\n{\n  navDataPathPrimary = \"" + sample + "/scenery/\";\n  navDataPath = \"" +
                           folder / "navdata/" + "\";\n  TAVServerPort = 0;\n}\n";
        Config::Data data("Config.txt");
        ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);

        system = std::make_unique<System>();
        system->LoadPlugins(folder / "Plugins");
        port = ServerPort();
        ASSERT_GT(port, 0);
        ASSERT_TRUE(StepUntil([this] { return Block<void>(kDataNavDatabase) != nullptr; }));
        ASSERT_TRUE(StepUntil([this] {
            auto* altitude = Block<DataAltitude>(kDataAltitude);
            auto* position = Block<DataPosition>(kDataPosition);
            return altitude && altitude->valid && position && position->valid;
        }));
    }

    void TearDown() override {
        if (system) system->GetPlugins().Unload();
        system.reset();
        simhost.reset();
        Config::ClearRegistry();
    }

    // The port the server logged when it started.
    int ServerPort() {
        std::regex running("TAV Server is running \\((?:.*:)?(\\d+)\\)\\.");
        for (int attempt = 0; attempt < 6000; ++attempt) {
            for (const std::string& line : log.Messages()) {
                std::smatch match;
                if (std::regex_search(line, match, running)) return std::atoi(match[1].str().c_str());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    template <typename T>
    T* Block(int32_t id) {
        void* out = nullptr;
        return system->GetData(id, &out) ? static_cast<T*>(out) : nullptr;
    }

    // Simulation steps until the predicate holds; the bound only keeps a broken build from hanging.
    bool StepUntil(const std::function<bool()>& predicate) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            system->SimulationStep(kStepS);
            if (predicate()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::string Ask(const std::string& query) {
        TavTest::HttpReply reply = TavTest::Get(port, "/?" + query);
        EXPECT_EQ(reply.status, "200 OK") << query;
        return reply.body;
    }

    // The element's text in a reply, or "<missing>".
    static std::string Element(const std::string& reply, const std::string& name) {
        std::string open = "<" + name + ">";
        size_t at = reply.find(open);
        if (at == std::string::npos) return "<missing>";
        size_t end = reply.find("</" + name + ">", at);
        return reply.substr(at + open.size(), end - at - open.size());
    }

    TestSupport::LogCapture log;
    TestSupport::TempFolder folder;
    std::unique_ptr<SimLinkTest::SimhostProcess> simhost;
    std::unique_ptr<System> system;
    int port = 0;
};

TEST_F(TavPlugin, PauseAndResumeReachTheSimulator) {
    SimLinkTest::Client observer;
    ASSERT_GE(observer.Open("TavObserver"), 0);
    SimConnect_SubscribeToSystemEvent(observer.Handle(), 7, "Pause");
    auto paused = [](DWORD state) {
        return [state](const SimLinkTest::Message& m) {
            return m.Id() == SIMCONNECT_RECV_ID_EVENT && m.As<SIMCONNECT_RECV_EVENT>().uEventID == 7 &&
                   m.As<SIMCONNECT_RECV_EVENT>().dwData == state;
        };
    };
    EXPECT_EQ(Ask("command=setSimState&value=pause"), "");
    EXPECT_NE(observer.WaitFor(paused(1)), nullptr);
    EXPECT_EQ(Ask("command=setSimState&value=resume"), "");
    EXPECT_NE(observer.WaitFor(paused(0)), nullptr);
}

TEST_F(TavPlugin, PayloadSetInKilogramsReadsBackInKilograms) {
    EXPECT_EQ(Ask("command=setPayload&value=1000_2000_2000_77.1107"), "");
    ASSERT_TRUE(StepUntil([this] {
        auto* payload = Block<DataPayload>(kDataPayload);
        return payload && payload->stationCount > 0 && std::fabs(payload->stationWeight[0] - 170.0f) < 0.5f;
    }));
    std::string reply = Ask("command=getPayloadInfo");
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply)) << reply;
    EXPECT_EQ(Element(reply, "payloadSectionValue"), "77") << reply;
}

TEST_F(TavPlugin, FailuresSetAndListed) {
    ASSERT_TRUE(StepUntil([this] {
        auto* failures = Block<DataFailures>(kDataFailures);
        return failures && !failures->categories[1].empty();
    }));
    std::string before = Ask("command=getFailures&value=1");
    EXPECT_TRUE(TavTest::IsWellFormedXml(before)) << before;
    EXPECT_EQ(Element(before, "active"), "0") << before;
    EXPECT_EQ(Ask("command=setFailures&value=1_1_0_false_true"), "");
    ASSERT_TRUE(StepUntil([this] { return Block<DataFailures>(kDataFailures)->categories[1][0]->active == 1; }));
    std::string after = Ask("command=getFailures&value=1");
    EXPECT_EQ(Element(after, "active"), "1") << after;
    EXPECT_EQ(Element(after, "armed"), "0") << after;
    EXPECT_EQ(Element(after, "condition"), "1") << after;
}

TEST_F(TavPlugin, WeatherAndTrafficReadBackAsSet) {
    EXPECT_EQ(Ask("command=setWeather&value=10_270_5_2000_5000_15_lightRain_light_none_none"), "");
    EXPECT_EQ(Ask("command=setTraffic&value=Heavy_Light_Moderate"), "");
    std::string reply;
    ASSERT_TRUE(StepUntil([&] {
        reply = Ask("command=getEnvirnomentInfo");
        // The densities come back with the simulator's next report; until then the old ones show.
        return Element(reply, "cloudBase") == "2000" && Element(reply, "densityAir") == "Light" &&
               Element(reply, "densityGround") == "Moderate";
    })) << reply;
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply)) << reply;
    EXPECT_EQ(Element(reply, "windSpeed"), "10");
    EXPECT_EQ(Element(reply, "windDirection"), "270");
    EXPECT_EQ(Element(reply, "visibility"), "5.000000");
    EXPECT_EQ(Element(reply, "cloudCeiling"), "5000");
    EXPECT_EQ(Element(reply, "temperature"), "15");
    EXPECT_EQ(Element(reply, "precipitation"), "lightRain");
    EXPECT_EQ(Element(reply, "icing"), "light");
    EXPECT_EQ(Element(reply, "turbulence"), "none");
    EXPECT_EQ(Element(reply, "windShear"), "none");
    EXPECT_EQ(Element(reply, "densityAir"), "Light");
    EXPECT_EQ(Element(reply, "densityGround"), "Moderate");
    // Only the empty text of the first polls, before the simulator's observation arrives, fails.
    EXPECT_FALSE(log.Contains("METAR decoding failed for - \"G", true));
}

// Where the aircraft is, as the cockpit's blocks show it.
struct Pose {
    double latitude, longitude;
    float headingTrue, altitudeFt;
};

class TavMotion : public TavPlugin {
protected:
    Pose Now() {
        auto* position = Block<DataPosition>(kDataPosition);
        auto* heading = Block<DataHeading>(kDataHeading);
        auto* altitude = Block<DataAltitude>(kDataAltitude);
        return {position->latitude, position->longitude, heading->headingTrue, altitude->altitude};
    }

    // The move from one pose to another, in nautical miles along and across the first heading
    // (right positive), degrees of turn (right positive) and feet of climb.
    struct Move {
        double aheadNm, rightNm, turnDeg, climbFt;
    };
    static Move Between(const Pose& from, const Pose& to) {
        const double r = M_PI / 180.0;
        double northNm = (to.latitude - from.latitude) * 60.0;
        double eastNm = (to.longitude - from.longitude) * 60.0 * std::cos(from.latitude * r);
        double h = from.headingTrue * r;
        return {northNm * std::cos(h) + eastNm * std::sin(h), -northNm * std::sin(h) + eastNm * std::cos(h),
                std::remainder(to.headingTrue - from.headingTrue, 360.0), to.altitudeFt - from.altitudeFt};
    }

    // Sends the command, steps until the aircraft has clearly moved, then sends the stop (none
    // when stop is empty: the next command takes over from where this one is).
    Move Drive(const std::string& command, const std::string& value, const std::string& stop) {
        Pose start = Now();
        EXPECT_EQ(Ask("command=" + command + "&value=" + value), "");
        EXPECT_TRUE(StepUntil([&] {
            Move m = Between(start, Now());
            return std::hypot(m.aheadNm, m.rightNm) > 0.03 || std::fabs(m.turnDeg) > 4.0 || std::fabs(m.climbFt) > 60.0;
        })) << command << " " << value;
        if (stop.empty()) return Between(start, Now());
        Ask("command=" + command + "&value=" + stop);
        Pose end = Now();
        // Wait until the simulator has taken the stop: two readings a while apart agree.
        StepUntil([&] {
            for (int i = 0; i < 10; ++i) system->SimulationStep(kStepS);
            Pose now = Now();
            Move still = Between(end, now);
            end = now;
            return std::hypot(still.aheadNm, still.rightNm) < 1e-4 && std::fabs(still.turnDeg) < 0.05;
        });
        return Between(start, Now());
    }
};

TEST_F(TavMotion, SlewMovesAsThePageNamesIt) {
    // Each button's letter and which way the aircraft must go: along (+1 ahead), across (+1 right),
    // turn (+1 right), climb (+1 up). Up goes straight on to down, without slewing off between:
    // off in the air, the aircraft would fall.
    struct Case {
        const char* button;
        const char* letter;
        int ahead, right, turn, climb;
        const char* stop;
    };
    const Case cases[] = {
        {"Forward", "F", +1, 0, 0, 0, "off"},     {"Back", "B", -1, 0, 0, 0, "off"},
        {"Left", "L", 0, -1, 0, 0, "off"},        {"Right", "R", 0, +1, 0, 0, "off"},
        {"Turn left", "RL", 0, 0, -1, 0, "off"},  {"Turn right", "RR", 0, 0, +1, 0, "off"},
        {"Up", "U", 0, 0, 0, +1, ""},             {"Down", "D", 0, 0, 0, -1, "off"},
    };
    auto sign = [](double v, double dead) { return v > dead ? 1 : v < -dead ? -1 : 0; };
    for (const Case& c : cases) {
        Move m = Drive("setSlew", c.letter, c.stop);
        std::string where = std::string(c.button) + ": ahead " + std::to_string(m.aheadNm) + " NM, right " +
                            std::to_string(m.rightNm) + " NM, turn " + std::to_string(m.turnDeg) + " deg, climb " +
                            std::to_string(m.climbFt) + " ft";
        EXPECT_EQ(sign(m.aheadNm, 0.01), c.ahead) << where;
        EXPECT_EQ(sign(m.rightNm, 0.01), c.right) << where;
        EXPECT_EQ(sign(m.turnDeg, 1.0), c.turn) << where;
        EXPECT_EQ(sign(m.climbFt, 20.0), c.climb) << where;
    }
}

TEST_F(TavMotion, PushbackSwingsTheTailAsThePageNamesIt) {
    // Pushed back, a tail going left turns the nose right. Each case starts from a standstill.
    struct Case {
        const char* button;
        const char* letter;
        int turn;
    };
    const Case cases[] = {{"Tail left", "L", +1}, {"Tail right", "R", -1}, {"Straight", "C", 0}};
    for (const Case& c : cases) {
        Move m = Drive("setPushback", c.letter, "S");
        std::string where = std::string(c.button) + ": ahead " + std::to_string(m.aheadNm) + " NM, turn " +
                            std::to_string(m.turnDeg) + " deg";
        EXPECT_LT(m.aheadNm, 0.0) << where;
        if (c.turn == 0) {
            EXPECT_LT(std::fabs(m.turnDeg), 0.5) << where;
        } else {
            EXPECT_GT(m.turnDeg * c.turn, 2.0) << where;
        }
    }
}

TEST_F(TavPlugin, VisibilityAsOfferedReadsBack) {
    // Nautical miles as the page offers them (0 to 99); from ten kilometres on the simulator keeps
    // whole kilometres, so those read back within half a kilometre.
    struct Case {
        const char* setNm;
        double readNm, toleranceNm;
    };
    const Case cases[] = {{"3", 3.0, 0.001}, {"5.3", 5.3, 0.001}, {"20", 20.0, 0.27}, {"60.5", 60.5, 0.27}, {"99", 99.0, 0.27}};
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(std::string("command=setWeather&value=10_270_") + c.setNm + "_2000_5000_15_none_none_none_none"), "");
        std::string reply;
        EXPECT_TRUE(StepUntil([&] {
            reply = Ask("command=getEnvirnomentInfo");
            return std::fabs(std::atof(Element(reply, "visibility").c_str()) - c.readNm) <= c.toleranceNm;
        })) << c.setNm << " NM: " << reply;
    }
}

// At shut-down the plug-ins are unloaded in load order, so the flight-management plug-in frees
// its database while the instructor station's server still answers: requests that read airports
// run on while it goes, and none may read a freed one (the sanitizer build reports any).
TEST_F(TavPlugin, UnloadWhileServingReadsNoFreedAirports) {
    EXPECT_NE(Ask("command=getAptInfo&value=KJFK").find("<id>KJFK</id>"), std::string::npos);
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 3; ++i) {
        clients.emplace_back([&] {
            while (!stop) {
                TavTest::HttpReply reply = TavTest::Get(port, "/?command=getAptInfo&value=K");
                if (reply.received && reply.body.find("<option>") != std::string::npos) ++answered;
            }
        });
    }
    while (answered < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    system->GetPlugins().Unload();
    stop = true;
    for (auto& client : clients) client.join();
    EXPECT_TRUE(log.Contains("Plugin unloaded - ", true));
}

class TavReposition : public TavPlugin {
protected:
    struct Expected {
        double latitude, longitude;
        float course;
        float elevationFt;
    };
    // Where the placement is measured from, as the database describes the runway: its threshold,
    // with the localiser's course on an approach where that is offset from the runway's.
    Expected Reference(const char* airportIdent, const char* runwayIdent, bool approach) {
        auto* database = Block<NavigationDatabase>(kDataNavDatabase);
        Airport* airport = database->FindAirport(airportIdent);
        Runway* runway = database->FindRunway(airport, runwayIdent);
        EXPECT_NE(runway, nullptr);
        if (!runway) return {0, 0, 0, 0};
        float course = runway->heading;
        if (approach && runway->ilsFrequency != 0.0f && HeadingDifference(runway->localizerHeading, runway->heading) > 1.0)
            course = runway->localizerHeading;
        return {runway->latitude, runway->longitude, course, airport->elevation};
    }

    // Steps through the whole sequence (203 writes, a second of sleep), then until the
    // simulator reports the aircraft near the place.
    bool Settle(const Expected& at, double distanceNm) {
        for (int step = 0; step < 260; ++step) system->SimulationStep(kStepS);
        return StepUntil([&] {
            auto* position = Block<DataPosition>(kDataPosition);
            return std::fabs(DistanceNm(position->latitude, position->longitude, at.latitude, at.longitude) -
                             distanceNm) < 0.05;
        });
    }
};

TEST_F(TavReposition, OnTheRunwayThreshold) {
    Expected at = Reference("KJFK", "13R", false);
    EXPECT_EQ(Ask("command=setPos&value=KJFK_13R_x_0"), "");
    ASSERT_TRUE(Settle(at, 0.0));
    auto* position = Block<DataPosition>(kDataPosition);
    auto* heading = Block<DataHeading>(kDataHeading);
    EXPECT_LT(DistanceNm(position->latitude, position->longitude, at.latitude, at.longitude), 0.02);
    EXPECT_LT(HeadingDifference(heading->headingTrue, at.course), 1.0) << heading->headingTrue;
    EXPECT_EQ(position->onGround, 1);
}

TEST_F(TavReposition, TenMilesOutOnTheApproach) {
    Expected at = Reference("KJFK", "13R", true);
    EXPECT_EQ(Ask("command=setPos&value=KJFK_13R_x_10"), "");
    ASSERT_TRUE(Settle(at, 10.0));
    auto* position = Block<DataPosition>(kDataPosition);
    auto* heading = Block<DataHeading>(kDataHeading);
    auto* altitude = Block<DataAltitude>(kDataAltitude);
    EXPECT_NEAR(DistanceNm(position->latitude, position->longitude, at.latitude, at.longitude), 10.0, 0.05);
    EXPECT_LT(HeadingDifference(heading->headingTrue, at.course), 1.0) << heading->headingTrue;
    EXPECT_NEAR(altitude->altitude - altitude->groundElevation, 3180.0f, 60.0f);
    EXPECT_EQ(position->onGround, 0);
}

TEST_F(TavReposition, ThreeMilesFinalOnAnOffsetLocalizer) {
    // KJFK 22R: the localiser's course is 2.5 degrees off the runway's, its antenna beyond the
    // far end. Three miles final is three miles from the threshold, on the localiser's course.
    auto* database = Block<NavigationDatabase>(kDataNavDatabase);
    Runway* runway = database->FindRunway(database->FindAirport("KJFK"), "22R");
    ASSERT_NE(runway, nullptr);
    ASSERT_GT(HeadingDifference(runway->localizerHeading, runway->heading), 1.0);
    Expected at = Reference("KJFK", "22R", true);
    EXPECT_EQ(Ask("command=setPos&value=KJFK_22R_x_3"), "");
    ASSERT_TRUE(Settle(at, 3.0));
    auto* position = Block<DataPosition>(kDataPosition);
    auto* heading = Block<DataHeading>(kDataHeading);
    auto* altitude = Block<DataAltitude>(kDataAltitude);
    double out = DistanceNm(position->latitude, position->longitude, at.latitude, at.longitude);
    EXPECT_NEAR(out, 3.0, 0.05);
    EXPECT_LT(HeadingDifference(heading->headingTrue, runway->localizerHeading), 1.0) << heading->headingTrue;
    // Three degrees down to the threshold.
    double heightFt = altitude->altitude - altitude->groundElevation;
    EXPECT_NEAR(std::atan2(heightFt, out * 6076.12) * 180.0 / M_PI, 3.0, 0.2) << heightFt << " ft at " << out;
    // On the localiser's course: the antenna lies dead ahead.
    const double r = M_PI / 180.0;
    double dLon = (runway->ilsLongitude - position->longitude) * r;
    double bearing = std::atan2(std::sin(dLon) * std::cos(runway->ilsLatitude * r),
                                std::cos(position->latitude * r) * std::sin(runway->ilsLatitude * r) -
                                    std::sin(position->latitude * r) * std::cos(runway->ilsLatitude * r) * std::cos(dLon)) /
                     r;
    EXPECT_LT(HeadingDifference(bearing, runway->localizerHeading), 0.3) << bearing;
}

}  // namespace

namespace {

TEST(TavPluginSettings, MissingPortKeyIsAddedWithTheDefault) {
    Config::ClearRegistry();
    TestSupport::TempFolder folder;
    TestSupport::MakeFolders(folder / "Plugins");
    TestSupport::CopyFile(TAV_PLUGIN, folder / "Plugins/TAV.so");
    std::string text = "class Settings\n{\n  limitFPS = 100;\n}\n";
    Config::Data data("Config.txt");
    ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);
    TestSupport::LogCapture log;
    {
        System system;
        system.LoadPlugins(folder / "Plugins");
        double port = 0;
        ASSERT_TRUE(system.GetSettings());
        EXPECT_TRUE(system.GetSettings()->GetNumber("TAVServerPort", &port));
        EXPECT_EQ(port, 591.0);
        system.GetPlugins().Unload();
    }
    // Port 591 may be refused to an unprivileged process or taken; either way the server said so.
    EXPECT_TRUE(log.Contains("TAV Server is running (", true) || log.Contains("Bind failed"));
    Config::ClearRegistry();
}

// The address and token settings as the plug-in reads them from Config.txt; a token that is not
// text keeps the station closed instead of leaving it open.
TEST(TavPluginSettings, AddressAndTokenComeFromTheSettings) {
    struct Case {
        const char* settings;
        bool serves;
        const char* logged;
    } cases[] = {
        {"TAVServerAddress = \"127.0.0.1\";\n  TAVAccessToken = \"tok-1\";", true, nullptr},
        {"TAVAccessToken = 12345;", false, "TAVAccessToken is not text; the station does not start"},
        {"TAVServerAddress = 127;", false, "TAVServerAddress is not text; the station does not start"},
    };
    for (const Case& c : cases) {
        Config::ClearRegistry();
        TestSupport::TempFolder folder;
        TestSupport::MakeFolders(folder / "Plugins");
        TestSupport::CopyFile(TAV_PLUGIN, folder / "Plugins/TAV.so");
        std::string text = std::string("class Settings\n{\n  TAVServerPort = 0;\n  ") + c.settings + "\n}\n";
        Config::Data data("Config.txt");
        ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);
        TestSupport::LogCapture log;
        System system;
        system.LoadPlugins(folder / "Plugins");
        int port = 0;
        std::regex running("TAV Server is running \\((?:.*:)?(\\d+)\\)\\.");
        // The server thread logs its start; Start has returned by now, so the line follows shortly.
        for (int attempt = 0; attempt < 500 && port == 0 && c.serves; ++attempt) {
            for (const std::string& line : log.Messages()) {
                std::smatch match;
                if (std::regex_search(line, match, running)) port = std::atoi(match[1].str().c_str());
            }
            if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(port > 0, c.serves) << c.settings;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.settings;
        }
        if (port > 0) {
            EXPECT_EQ(TavTest::Get(port, "/?command=activate").status, "401 Unauthorized");
            TavTest::HttpReply reply = TavTest::Exchange(
                port, {"GET /?command=activate HTTP/1.1\r\nAuthorization: Bearer tok-1\r\n\r\n"});
            EXPECT_EQ(reply.status, "200 OK");
        }
        system.GetPlugins().Unload();
        Config::ClearRegistry();
    }
}

}  // namespace
