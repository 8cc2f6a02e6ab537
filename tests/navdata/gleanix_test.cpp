// The scenery extractor: folder walk, conversion into airports, runway thresholds, ILS
// matching, parking spots, delete records, and the sample region's scenery end to end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>

#include <dlfcn.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "plugins/gleanix/gleanix.h"
#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "tests/navdata/bgl_fixtures.h"
#include "tests/navdata/log_has.h"
#include "tests/support/temp_folder.h"
#include "shared/json/json_value.h"
#include "tools/bgl_writer/sample_scenery.h"
#include "varnel/data_ids.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::TempFolder;

// A temporary scenery folder, a database with no paths and no loader, and a real extractor.
// Extract reads the whole folder into db.
struct Scenery {
    TempFolder folder;
    NavigationDatabaseImpl db{"", "", nullptr};
    Gleanix gleanix;

    // Intermediate folders are created first, so names such as "b/lower.bgl" can be written.
    void Write(const std::string& name, const Bgl::File& file) {
        std::string path = folder / name;
        size_t slash = path.rfind('/');
        TestSupport::MakeFolders(path.substr(0, slash));
        ASSERT_TRUE(Bgl::WriteFile(file, path));
    }
    bool Extract() { return gleanix.Extract(folder.Path(), &db); }
};

Bgl::File FileOf(const Bgl::AirportRecord& airport) {
    Bgl::File file;
    file.airports.push_back(airport);
    return file;
}

// A 3000 m runway on heading 90 at 0,0, where one degree of longitude spans the most distance.
TEST(Gleanix, ThresholdsOfThe3000mRunway) {
    Bgl::AirportRecord airport = BglFixtures::Airport("KEQU", 0.0, 0.0);
    BglFixtures::AddRunway(&airport, 9, 0, 0, 0.0, 0.0, 90.0f, 3000.0f);
    Scenery s;
    s.Write("equator.bgl", FileOf(airport));
    ASSERT_TRUE(s.Extract());
    Airport* a = s.db.FindAirport("KEQU");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->runways.size(), 2u);
    // 1450 m on a sphere of 3440.069 nm, in degrees.
    double offset = 1450.0 / 1852.0 / 3440.069 * 57.29577951;
    // The west threshold serves runway 09 and the east one runway 27; the reverse end's heading is
    // 90 + 180.
    Runway* west = a->runways[0];
    Runway* east = a->runways[1];
    EXPECT_EQ(west->ident, "09");
    EXPECT_NEAR(west->latitude, 0.0, 1e-9);
    EXPECT_NEAR(west->longitude, -offset, 1e-8);
    EXPECT_NEAR(west->heading, 90.0f, 1e-4);
    EXPECT_FLOAT_EQ(west->length, 3000.0f);
    EXPECT_EQ(east->ident, "27");
    EXPECT_NEAR(east->longitude, offset, 1e-8);
    EXPECT_NEAR(east->heading, 270.0f, 1e-4);
    EXPECT_EQ(west->type, static_cast<uint32_t>(kNavRunway));
}

TEST(Gleanix, AirportFieldsParkingAndIlsMatching) {
    Bgl::File file;
    Bgl::AirportRecord airport = BglFixtures::Airport("KTST");
    // The runway 04 pair is expected to produce 04L and 22R, and the runway 13 pair 13 and 31,
    // going by the checks below.
    BglFixtures::AddRunway(&airport, 4, 1, 2, 40.0, -73.0, 40.0f, 2500.0f, "IAAA", "");
    BglFixtures::AddRunway(&airport, 13, 0, 0, 40.01, -73.01, 130.0f, 2000.0f, "INOP", "IBBB");
    Bgl::StartRecord water;
    water.kindCode = 2;
    airport.starts.push_back(water);  // not a runway: no Runway object
    // A start with no runway behind it still becomes a Runway: zero length, at the start's
    // position and heading, named 17.
    Bgl::StartRecord lonely;
    lonely.number = 17;
    lonely.latitude = 40.2;
    lonely.longitude = -73.2;
    lonely.headingDeg = 170.0f;
    airport.starts.push_back(lonely);
    airport.parkings.push_back(BglFixtures::Spot(12, 4, 10, 3));
    file.airports.push_back(airport);
    for (auto [ident, mhz, heading] : {std::tuple{"IAAA", 108.1, 40.5f}, {"IBBB", 109.3, 310.0f}, {"IAAA", 110.5, 41.0f}}) {
        Bgl::NavaidRecord ils;
        ils.ident = ident;
        ils.frequencyMHz = mhz;
        ils.hasLocalizer = true;
        ils.localizerHeadingDeg = heading;
        ils.latitude = 40.05;
        ils.longitude = -73.05;
        file.navaids.push_back(ils);
    }
    Scenery s;
    s.Write("a.bgl", file);
    LogCapture log;
    ASSERT_TRUE(s.Extract());
    EXPECT_TRUE(Has(log, "warning: Failed to match runway for KTST"));
    Airport* a = s.db.FindAirport("KTST");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "KTST Field");
    // The elevation is given in feet: 100 m × 3.28084 = 328.084.
    EXPECT_NEAR(a->elevation, 100.0f * 3.28084f, 1e-3);
    EXPECT_FLOAT_EQ(a->sceneryValue, -13.0f);
    EXPECT_EQ(a->index, 0u);
    // Five runways: 04L, 22R, 13, 31 and 17. The water start adds none.
    ASSERT_EQ(a->runways.size(), 5u);
    std::map<std::string, Runway*> byIdent;
    for (Runway* runway : a->runways) byIdent[runway->ident] = runway;
    EXPECT_FLOAT_EQ(byIdent["04L"]->ilsFrequency, 110.5f);  // the last IAAA in the file wins
    EXPECT_FLOAT_EQ(byIdent["04L"]->localizerHeading, 41.0f);
    EXPECT_NEAR(byIdent["04L"]->ilsLatitude, 40.05, 1e-6);
    EXPECT_FLOAT_EQ(byIdent["22R"]->ilsFrequency, 0.0f);  // no ident: no match
    EXPECT_FLOAT_EQ(byIdent["13"]->ilsFrequency, 0.0f);   // INOP is not in the file
    EXPECT_FLOAT_EQ(byIdent["31"]->ilsFrequency, 109.3f);
    Runway* unmatched = byIdent["17"];
    ASSERT_NE(unmatched, nullptr);
    EXPECT_FLOAT_EQ(unmatched->length, 0.0f);
    EXPECT_NEAR(unmatched->latitude, 40.2, 1e-6);
    EXPECT_FLOAT_EQ(unmatched->heading, 170.0f);
    ASSERT_EQ(a->parkings.size(), 1u);
    Parking* p = a->parkings[0];
    EXPECT_EQ(p->ident, "GATE A 4");
    EXPECT_EQ(p->name, "GATE HEAVY");
    EXPECT_EQ(p->pushback, 3u);
    EXPECT_EQ(p->number, 4u);
    EXPECT_FLOAT_EQ(p->radius, 36.0f);
    EXPECT_EQ(p->type, static_cast<uint32_t>(kNavParking));
}

// Checks which entries the folder walk reads and how it copes with odd files, folders and links.
TEST(Gleanix, FolderWalkAndFailedFiles) {
    Scenery s;
    Bgl::AirportRecord low = BglFixtures::Airport("KLOW");
    BglFixtures::AddRunway(&low, 4, 0, 0, 40.0, -73.0, 40.0f, 2500.0f);
    Bgl::AirportRecord lowCopy = low;
    BglFixtures::AddRunway(&lowCopy, 13, 0, 0, 40.0, -73.0, 130.0f, 2500.0f);
    s.Write("b/lower.bgl", FileOf(low));
    s.Write("b/lower.bgl.off", FileOf(lowCopy));  // a disabled copy beside the real file
    s.Write("b/lower.BGL.bak", FileOf(lowCopy));
    s.Write("a/UPPER.BGL", FileOf(BglFixtures::Airport("KUPP")));
    s.Write("c/scenery.txt", FileOf(BglFixtures::Airport("KTXT")));
    // A folder named like a scenery file must not be read as one.
    TestSupport::MakeFolders(s.folder / "d.bgl");
    TestSupport::WriteTextFile(s.folder / "d.bgl/readme", "not a scenery file");
    // Counted as a file, but its content fails to extract, which produces the warning checked
    // below.
    TestSupport::WriteTextFile(s.folder / "e.bgl", "BGL?");
    // Links: a loop back to the top, one to a folder listed anyway, one to nothing.
    ASSERT_EQ(symlink(".", (s.folder / "loop").c_str()), 0);
    ASSERT_EQ(symlink("../a", (s.folder / "b/again").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (s.folder / "dangling.bgl").c_str()), 0);
    LogCapture log;
    ASSERT_TRUE(s.Extract());
    ASSERT_NE(s.db.FindAirport("KLOW"), nullptr);
    EXPECT_EQ(s.db.FindAirport("KLOW")->runways.size(), 2u);  // the copies are not read
    EXPECT_NE(s.db.FindAirport("KUPP"), nullptr);
    EXPECT_EQ(s.db.FindAirport("KTXT"), nullptr);
    // The expected warning names the file by its path in upper case, so the folder path is
    // upper-cased here to build that message.
    std::string upper = s.folder.Path();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(Has(log, "info: Beginning data extraction of - " + s.folder.Path()));
    EXPECT_TRUE(Has(log, "info: Found 3 files for extraction."));  // a/UPPER.BGL once, b/lower.bgl, e.bgl
    EXPECT_TRUE(Has(log, "warning: Failed to extract data from - " + upper + "/E.BGL"));
    // The two records are KLOW and KUPP.
    EXPECT_TRUE(Has(log, "info: Data extraction finished. Loaded 2 records."));

    Gleanix other;
    LogCapture log2;
    // A missing folder makes Extract fail with an error.
    EXPECT_FALSE(other.Extract(s.folder / "missing", &s.db));
    EXPECT_TRUE(Has(log2, "error: Failed to load folder for data extraction."));
}

TEST(Gleanix, CancelStopsPerFileAndPerRecordBlock) {
    Scenery s;
    Bgl::File many;
    // 200 airports in one file give the reader several record blocks to stop between.
    for (int i = 0; i < 200; ++i) many.airports.push_back(BglFixtures::Airport("K" + std::to_string(100 + i)));
    s.Write("a.bgl", many);
    s.Write("b.bgl", FileOf(BglFixtures::Airport("KBBB")));
    std::atomic<bool> cancel{true};
    {
        // Asked to stop before it began: nothing is read, nothing is merged.
        LogCapture log;
        // The flag is set before the start, so the call returns false and merges nothing.
        EXPECT_FALSE(s.gleanix.ExtractCancellable(s.folder.Path(), &s.db, &cancel));
        EXPECT_TRUE(s.db.GetObjects().empty());
    }
    {
        // Within a file, the reader gives up after its current block of records.
        BglReader reader(s.folder / "a.bgl", "A.BGL");
        reader.cancel[1] = &cancel;
        EXPECT_FALSE(reader.Load());
        // Fewer than 200 airports shows that the reader stopped partway through the file.
        EXPECT_LT(reader.airports.size(), 200u);
    }
    {
        // The plug-in's unload stops an extraction the same way.
        Gleanix unloading;
        unloading.unloading.store(true);
        LogCapture log;
        EXPECT_FALSE(unloading.Extract(s.folder.Path(), &s.db));
        EXPECT_TRUE(Has(log, "warning: Data extraction cancelled."));
        EXPECT_TRUE(s.db.GetObjects().empty());
    }
    // Once the flag is cleared, the same extractor reads both files: 200 + 1 = 201 airports.
    cancel.store(false);
    EXPECT_TRUE(s.gleanix.ExtractCancellable(s.folder.Path(), &s.db, &cancel));
    EXPECT_EQ(s.db.GetObjects().size(), 201u);
}

// A second file with the same ident in lower case merges into the first airport instead of adding
// a new one.
TEST(Gleanix, SecondEntryWithoutDeleteAddsToTheAirport) {
    Scenery s;
    Bgl::AirportRecord first = BglFixtures::Airport("KTST");
    BglFixtures::AddRunway(&first, 4, 0, 0, 40.0, -73.0, 40.0f, 2500.0f);
    Bgl::AirportRecord second = BglFixtures::Airport("ktst", 41.0, -74.0);
    BglFixtures::AddRunway(&second, 13, 0, 0, 40.0, -73.0, 130.0f, 2500.0f);
    s.Write("1.bgl", FileOf(first));
    s.Write("2.bgl", FileOf(second));
    ASSERT_TRUE(s.Extract());
    ASSERT_EQ(s.db.GetObjects().size(), 1u);
    Airport* a = s.db.FindAirport("KTST");
    // Two runway pairs, two ends each.
    EXPECT_EQ(a->runways.size(), 4u);
    EXPECT_NEAR(a->latitude, 41.0, 1e-6);  // fields overwritten by the later entry
    EXPECT_EQ(a->index, 0u);               // still its position in the object list

    // The same airport converted again (a second copy of a file) adds nothing twice.
    BglFixtures::AddRunway(&first, 13, 0, 0, 40.0, -73.0, 130.0f, 2500.0f);
    first.parkings.push_back(BglFixtures::Spot(12, 4));
    first.parkings.push_back(BglFixtures::Spot(12, 5));
    s.Write("3.bgl", FileOf(first));
    s.Write("4.bgl", FileOf(first));
    Gleanix again;
    NavigationDatabaseImpl db("", "", nullptr);
    ASSERT_TRUE(again.Extract(s.folder.Path(), &db));
    a = db.FindAirport("KTST");
    ASSERT_NE(a, nullptr);
    std::vector<std::string> runways;
    for (Runway* runway : a->runways) runways.push_back(runway->ident);
    EXPECT_EQ(runways, (std::vector<std::string>{"04", "22", "13", "31"}));
    ASSERT_EQ(a->parkings.size(), 2u);
    EXPECT_EQ(a->parkings[0]->ident, "GATE A 4");
    EXPECT_EQ(a->parkings[1]->ident, "GATE A 5");
}

// An add-on entry with delete records is merged into the stock entry. The flags choose what the
// stock airport loses before the add-on's runways and spots are appended.
TEST(Gleanix, DeleteRecordsReplaceRunwaysAndParking) {
    struct Case {
        uint16_t flags;
        std::vector<Bgl::DeleteRecord::Start> starts;
        std::vector<std::string> runways;
        size_t parkings;
    } cases[] = {
        {0x20, {}, {"18", "36"}, 2},                       // all runways; parking kept
        {0x40, {}, {"18", "36"}, 2},                       // all starts
        {0xa0, {}, {"18", "36"}, 1},                       // runways and parking
        {0x00, {{22, 0, 1}}, {"04", "18", "36"}, 2},       // one start by designator
        {0x00, {}, {"04", "22", "18", "36"}, 2},           // nothing deleted: appended
    };
    for (const Case& c : cases) {
        Scenery s;
        Bgl::AirportRecord stock = BglFixtures::Airport("KTST");
        BglFixtures::AddRunway(&stock, 4, 0, 0, 40.0, -73.0, 40.0f, 2500.0f);
        stock.parkings.push_back(BglFixtures::Spot(1, 1));
        Bgl::AirportRecord addon = BglFixtures::Airport("KTST", 40.5, -73.5);
        addon.name = "Add-on Field";
        addon.hasDelete = true;
        addon.deletes.flags = c.flags;
        addon.deletes.starts = c.starts;
        BglFixtures::AddRunway(&addon, 18, 0, 0, 40.0, -73.0, 180.0f, 2000.0f);
        addon.parkings.push_back(BglFixtures::Spot(12, 9));
        // The add-on comes first in the folder: delete records wait for every file.
        s.Write("0addon.bgl", FileOf(addon));
        s.Write("1stock.bgl", FileOf(stock));
        ASSERT_TRUE(s.Extract());
        // The two entries give one airport, which takes the add-on's name and position.
        ASSERT_EQ(s.db.GetObjects().size(), 1u) << c.flags;
        Airport* a = s.db.FindAirport("KTST");
        std::vector<std::string> runways;
        for (Runway* runway : a->runways) runways.push_back(runway->ident);
        EXPECT_EQ(runways, c.runways) << c.flags;
        EXPECT_EQ(a->parkings.size(), c.parkings) << c.flags;
        EXPECT_EQ(a->parkings.back()->ident, "GATE A 9");
        EXPECT_EQ(a->name, "Add-on Field");
        EXPECT_NEAR(a->latitude, 40.5, 1e-6);
        // Once extraction finishes, no delete-carrying entry is left waiting.
        EXPECT_TRUE(s.gleanix.pending.empty());
    }
    // A pending airport with nothing to merge into is added as it is.
    Scenery s;
    Bgl::AirportRecord addon = BglFixtures::Airport("KNEW");
    addon.hasDelete = true;
    addon.deletes.flags = 0x20;
    s.Write("addon.bgl", FileOf(addon));
    ASSERT_TRUE(s.Extract());
    EXPECT_NE(s.db.FindAirport("KNEW"), nullptr);
}

// Loads the built plug-in and calls its exported functions directly.
TEST(Gleanix, PluginHandsOutBlock64) {
    void* library = dlopen(VARNEL_GLEANIX_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto getData = reinterpret_cast<bool (*)(int32_t, void**)>(dlsym(library, "GetData"));
    auto setData = reinterpret_cast<bool (*)(int32_t, void*)>(dlsym(library, "SetData"));
    auto onUnload = reinterpret_cast<void (*)()>(dlsym(library, "OnUnload"));
    ASSERT_TRUE(getData && setData && onUnload);
    // With a null out pointer, GetData still answers by id: true for the extractor, false for the
    // database.
    EXPECT_TRUE(getData(kDataGleanix, nullptr));
    EXPECT_FALSE(getData(kDataNavDatabase, nullptr));
    void* first = nullptr;
    void* second = nullptr;
    EXPECT_TRUE(getData(kDataGleanix, &first));
    EXPECT_TRUE(getData(kDataGleanix, &second));
    EXPECT_NE(first, nullptr);
    // Both requests return the same instance.
    EXPECT_EQ(first, second);
    // SetData refuses the extractor id.
    EXPECT_FALSE(setData(kDataGleanix, nullptr));
    // OnUnload is called before dlclose.
    onUnload();
    dlclose(library);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the sample scenery from its JSON and loads it with the sample text files, then checks
// each airport against the JSON.
TEST(Gleanix, SampleRegionLoadsCompletely) {
    std::string region = VARNEL_SAMPLE_REGION_DIR;
    std::string json = ReadAll(region + "/airports.json");
    Bgl::File file;
    std::string error;
    ASSERT_TRUE(SampleScenery::FromJson(json, &file, &error)) << error;
    TempFolder scenery;
    ASSERT_TRUE(Bgl::WriteFile(file, scenery / "sample_region.bgl"));

    // The text files in a writable copy, so the cache can be written beside them.
    TempFolder navdata;
    for (const char* name : {"navaids.txt", "waypoints.txt", "airports.txt", "ats.txt"}) {
        TestSupport::CopyFile(region + "/navdata/" + name, navdata / name);
    }
    Gleanix gleanix;
    auto request = [&](IGleanix** out) {
        *out = &gleanix;
        return true;
    };
    NavigationDatabaseImpl db(scenery.Path() + "/", navdata.Path() + "/", std::make_shared<NDLoaderVasKOV>());
    LogCapture log;
    ASSERT_TRUE(db.Load(request));
    EXPECT_TRUE(Has(log, "info: Data extraction finished. Loaded 23 records."));
    EXPECT_TRUE(Has(log, "info: Loaded 47 navaids"));
    EXPECT_TRUE(Has(log, "info: Loaded 1641 waypoints"));
    EXPECT_TRUE(Has(log, "info: Loaded 81 airways"));
    // rfind(prefix, 0) == 0 tests whether a message starts with the prefix; no message may start
    // with "error" or "warning".
    for (const std::string& message : log.Messages()) {
        EXPECT_NE(message.rfind("error", 0), 0u) << message;
        EXPECT_NE(message.rfind("warning", 0), 0u) << message;
    }

    auto root = JsonValue::Parse(json);
    ASSERT_TRUE(root);
    size_t runwayEnds = 0, ilsMatched = 0, parkings = 0;
    for (const auto& entry : (*root)["airports"].array) {
        Airport* airport = db.FindAirport((*entry)["ident"].String().c_str());
        ASSERT_NE(airport, nullptr) << (*entry)["ident"].String();
        EXPECT_EQ(airport->name, (*entry)["name"].String());
        for (const auto& pair : (*entry)["runways"].array) {
            for (const auto& end : (*pair)["ends"].array) {
                Runway* runway = db.FindRunway(airport, (*end)["designator"].String().c_str());
                ASSERT_NE(runway, nullptr) << airport->ident << " " << (*end)["designator"].String();
                ++runwayEnds;
                EXPECT_NEAR(runway->length, (*pair)["length_m"].Number(), 0.1);
                // The threshold lies 50 m inside the runway end (within a metre or two on a sphere).
                double d = NavigationDatabaseImpl::DistanceNm(runway->latitude, runway->longitude,
                                                              (*end)["latitude"].Number(), (*end)["longitude"].Number()) * 1852.0;
                EXPECT_NEAR(d, 50.0, 3.0) << airport->ident << " " << runway->ident;
                EXPECT_NEAR(runway->heading, (*end)["heading_true_deg"].Number(), 0.1) << airport->ident << runway->ident;
            }
        }
        for (const auto& ils : (*entry)["ils"].array) {
            Runway* runway = db.FindRunway(airport, (*ils)["runway"].String().c_str());
            ASSERT_NE(runway, nullptr);
            EXPECT_NEAR(runway->ilsFrequency, (*ils)["frequency_mhz"].Number(), 1e-4) << airport->ident << runway->ident;
            EXPECT_NEAR(runway->localizerHeading, (*ils)["localizer_heading_true_deg"].Number(), 1e-3);
            ++ilsMatched;
        }
        EXPECT_EQ(airport->parkings.size(), (*entry)["parking"].array.size()) << airport->ident;
        parkings += airport->parkings.size();
    }
    // Totals over the sample: 98 runway ends, 37 matched ILS records and 149 parking spots.
    EXPECT_EQ(runwayEnds, 98u);
    EXPECT_EQ(ilsMatched, 37u);
    EXPECT_EQ(parkings, 149u);

    // KJFK's procedures load against the scenery runways.
    TestSupport::MakeFolders(navdata / "LEVELD_PROC");
    TestSupport::CopyFile(region + "/LEVELD_PROC/KJFK.xml", navdata / "LEVELD_PROC/KJFK.xml");
    Airport* kjfk = db.FindAirport("KJFK");
    db.LoadProcedures(kjfk);
    // procedures is read through load(), so it is an atomic pointer that is null until procedures
    // are loaded.
    ASSERT_NE(kjfk->procedures.load(), nullptr);
    EXPECT_EQ(kjfk->procedures.load()->approaches.size(), 24u);
    // No procedure fix may fail to resolve against the loaded runways and objects.
    for (const std::string& message : log.Messages()) EXPECT_EQ(message.find("not found in database"), std::string::npos) << message;

    // The cache written after this load carries the same airports.
    NavigationDatabaseImpl cached(scenery.Path() + "/", navdata.Path() + "/", std::make_shared<NDLoaderVasKOV>());
    // The failing request means this load can succeed only from the cache written by the load
    // above.
    ASSERT_TRUE(cached.Load([](IGleanix**) { return false; }));
    Airport* again = cached.FindAirport("KJFK");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->runways.size(), kjfk->runways.size());
    EXPECT_EQ(again->parkings.size(), kjfk->parkings.size());
}

}  // namespace
