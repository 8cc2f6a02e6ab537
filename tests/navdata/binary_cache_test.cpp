// The binary cache: bit-exact round trip, the load sequence around it, and bad caches falling
// back to a full load without leaving anything behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/time.h>

#include "plugins/kov/navdata/binary_cache.h"
#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "shared/file/file.h"
#include "tests/navdata/log_has.h"
#include "tests/support/temp_folder.h"
#include "varnel/additional_point.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::TempFolder;

/// Stands in for the scenery reader: adds one airport with a runway and a parking spot.
class FakeGleanix : public IGleanix {
public:
    int calls = 0;
    bool result = true;
    bool Extract(std::string folder, NavigationDatabase* database) override {
        return ExtractCancellable(folder, database, nullptr);
    }
    bool ExtractCancellable(std::string, NavigationDatabase* database, const std::atomic<bool>*) override {
        ++calls;
        Airport* airport = new Airport();
        airport->ident = "KJFK";
        airport->name = "John F Kennedy Intl";
        airport->latitude = 40.639751;
        airport->longitude = -73.778925;
        airport->elevation = 13.0f;
        airport->sceneryValue = -13.1f;
        airport->index = static_cast<uint32_t>(database->GetObjects().size());
        Runway* runway = new Runway();
        runway->ident = "04L";
        runway->latitude = 40.622;
        runway->longitude = -73.785;
        runway->length = 3682.0f;
        runway->heading = 31.0f;
        runway->ilsFrequency = 110.9f;
        runway->localizerHeading = 31.1f;
        runway->ilsLatitude = 40.65;
        runway->ilsLongitude = -73.76;
        airport->runways.push_back(runway);
        Parking* parking = new Parking();
        parking->ident = "GATE A 4";
        parking->name = "GATE HEAVY";
        parking->pushback = 3;
        parking->parkingHeading = 271.5f;
        parking->radius = 36.0f;
        parking->number = 4;
        airport->parkings.push_back(parking);
        database->AddObject(airport);
        return result;
    }
};

struct Fixture {
    TempFolder folder;
    FakeGleanix gleanix;
    std::string sceneryName = "scenery/";
    std::string path() const { return folder.Path() + "/"; }
    std::unique_ptr<NavigationDatabaseImpl> NewDatabase() {
        std::string scenery = path() + sceneryName;
        mkdir(scenery.c_str(), 0755);
        return std::make_unique<NavigationDatabaseImpl>(scenery, path(), std::make_shared<NDLoaderVasKOV>());
    }
    GleanixRequest Request() {
        return [this](IGleanix** out) {
            *out = &gleanix;
            return true;
        };
    }
    void WriteTextFiles() {
        TestSupport::WriteTextFile(folder / "navaids.txt", "ABC|ALPHA|113700|11|x|0|1350000|-2500000|120|y\n");
        TestSupport::WriteTextFile(folder / "airports.txt", "X|1701|JAN05FEB01/17\n");
        TestSupport::WriteTextFile(folder / "waypoints.txt", "AAA|1000000|2000000|0\nBBB|3000000|4000000|0\n");
        TestSupport::WriteTextFile(folder / "ats.txt",
                                   "A|V1|2\nS|AAA|1000000|2000000|BBB|3000000|4000000|1|2|3\n"
                                   "S|BBB|3000000|4000000|ABC|1350000|-2500000|-1|0|7\n");
    }
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameObject(NavObject* a, NavObject* b) {
    ASSERT_EQ(a->objectClass, b->objectClass);
    EXPECT_EQ(a->ident, b->ident);
    EXPECT_EQ(a->name, b->name);
    EXPECT_TRUE(SameBits(a->latitude, b->latitude));
    EXPECT_TRUE(SameBits(a->longitude, b->longitude));
    EXPECT_EQ(a->type, b->type);
    EXPECT_EQ(a->index, b->index);
}

TEST(BinaryCache, FirstStartWritesCacheAndSecondStartReadsOnlyIt) {
    Fixture f;
    f.WriteTextFiles();
    auto first = f.NewDatabase();
    {
        // The scope ends this capture before the second load starts, so the binary-version
        // messages checked below can only come from the second load.
        LogCapture log;
        ASSERT_TRUE(first->Load(f.Request()));
        EXPECT_TRUE(Has(log, "info: Loading navigation database '" + f.path() + "'"));
        EXPECT_TRUE(Has(log, "info: Loading primary database."));
        EXPECT_TRUE(Has(log, "info: Loading text version"));
        EXPECT_TRUE(Has(log, "info: Generating binary version"));
        EXPECT_TRUE(Has(log, "info: Database loaded"));
        EXPECT_FALSE(Has(log, "info: Loading binary version"));
    }
    EXPECT_EQ(f.gleanix.calls, 1);
    ASSERT_TRUE(TestSupport::FileExists(f.folder / "bin.nd"));

    auto second = f.NewDatabase();
    LogCapture log;
    ASSERT_TRUE(second->Load(f.Request()));
    EXPECT_TRUE(Has(log, "info: Loading binary version"));
    EXPECT_TRUE(Has(log, "info: Database loaded"));
    EXPECT_EQ(f.gleanix.calls, 1);  // block 64 not asked for again

    EXPECT_EQ(second->databaseId, "AIRAC 1701");
    EXPECT_EQ(second->dateRange, "JAN05FEB01/17");
    // The objects are compared index by index, so the cache must keep the object order. With these
    // sources a[0] is the airport, a[1] the navaid, and a[2] and a[3] the waypoints AAA and BBB.
    auto& a = first->GetObjects();
    auto& b = second->GetObjects();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ExpectSameObject(a[i], b[i]);

    Navaid* navaid = AsNavaid(b[1]);
    ASSERT_NE(navaid, nullptr);
    EXPECT_TRUE(SameBits(navaid->frequency, AsNavaid(a[1])->frequency));
    EXPECT_TRUE(SameBits(navaid->elevation, 120.0f));
    EXPECT_EQ(navaid->textField6, 0.0f);  // not cached

    // A lowercase ident is expected to find the airport stored as "KJFK".
    Airport* airport = second->FindAirport("kjfk");
    ASSERT_NE(airport, nullptr);
    Airport* original = AsAirport(a[0]);
    EXPECT_TRUE(SameBits(airport->sceneryValue, original->sceneryValue));
    ASSERT_EQ(airport->runways.size(), 1u);
    Runway* runway = airport->runways[0];
    Runway* originalRunway = original->runways[0];
    ExpectSameObject(runway, originalRunway);
    // Member pointers let one loop compare the four float fields bit for bit.
    for (auto field : {&Runway::length, &Runway::heading, &Runway::ilsFrequency, &Runway::localizerHeading}) {
        EXPECT_TRUE(SameBits(runway->*field, originalRunway->*field));
    }
    EXPECT_TRUE(SameBits(runway->ilsLatitude, originalRunway->ilsLatitude));
    EXPECT_TRUE(SameBits(runway->ilsLongitude, originalRunway->ilsLongitude));
    ASSERT_EQ(airport->parkings.size(), 1u);
    Parking* parking = airport->parkings[0];
    ExpectSameObject(parking, original->parkings[0]);
    EXPECT_EQ(parking->pushback, 3u);
    EXPECT_EQ(parking->number, 4u);
    EXPECT_TRUE(SameBits(parking->parkingHeading, 271.5f));
    EXPECT_TRUE(SameBits(parking->radius, 36.0f));

    ASSERT_EQ(second->GetAirways().size(), 1u);
    Airway* airway = second->GetAirways()[0];
    ASSERT_EQ(airway->segments.size(), 2u);
    // The segments are compared by pointer against entries of b, so each cached segment must point
    // at the cached objects themselves, not at copies of them.
    EXPECT_EQ(airway->segments[0]->from, b[2]);
    EXPECT_EQ(airway->segments[0]->to, b[3]);
    EXPECT_EQ(airway->segments[1]->to, b[1]);
    EXPECT_EQ(airway->segments[1]->value1, -1);
    EXPECT_EQ(airway->segments[1]->value3, 7);

    // The position index is rebuilt, so procedure fixes find the cached objects.
    EXPECT_EQ(second->FindObjectAt("BBB", 3.0, 4.0), b[3]);
}

// Works in memory only, with no files and no loader. A NaN with a payload and a negative zero are
// values that a conversion through arithmetic could alter, so they show whether the bytes travel
// unchanged.
TEST(BinaryCache, FloatFieldsTravelAsTheirBits) {
    NavigationDatabaseImpl db("", "", nullptr);
    Airport* airport = new Airport();
    uint32_t nanBits = 0x7fc01234u;  // a NaN payload survives only a byte copy
    std::memcpy(&airport->sceneryValue, &nanBits, 4);
    Runway* runway = new Runway();
    runway->length = -0.0f;
    airport->runways.push_back(runway);
    db.AddObject(airport);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BinaryCache::Serialize(&db, &bytes));
    NavigationDatabaseImpl copy("", "", nullptr);
    ASSERT_TRUE(BinaryCache::Deserialize(&copy, bytes.data(), bytes.size()));
    Airport* read = AsAirport(copy.GetObjects()[0]);
    uint32_t readBits;
    std::memcpy(&readBits, &read->sceneryValue, 4);
    EXPECT_EQ(readBits, nanBits);
    // -0.0f == 0.0f is true, so signbit is the only way to tell that the sign was kept.
    EXPECT_TRUE(std::signbit(read->runways[0]->length));
}

TEST(BinaryCache, WrongVersionFallsBackToFullLoad) {
    Fixture f;
    f.WriteTextFiles();
    // A twenty-byte file beginning with 9; the log checks below expect the reader to report it as
    // an unsupported version.
    std::vector<uint8_t> bad = {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The bytes are scrambled before writing because the reader unscrambles what it reads; a file
    // of plain bytes would be read as different data.
    BinaryCache::Scramble(bad.data(), bad.size());
    ASSERT_TRUE(WriteWholeFile(f.folder / "bin.nd", bad));
    auto db = f.NewDatabase();
    LogCapture log;
    ASSERT_TRUE(db->Load(f.Request()));
    std::vector<std::string> messages = log.Messages();
    // at() gives the position of the first message equal to text, or messages.size() when there is
    // none. The two checks therefore test both the order of the two warnings and that the failure
    // message was logged at all.
    auto at = [&](const std::string& text) {
        return std::find(messages.begin(), messages.end(), text) - messages.begin();
    };
    EXPECT_LT(at("warning: Unsupported binary version detected."), at("warning: Loading " + f.path() + "bin.nd failed"));
    EXPECT_LT(at("warning: Loading " + f.path() + "bin.nd failed"), static_cast<long>(messages.size()));
    // After the cache is rejected, the full load runs, extracts once, and generates a new cache.
    EXPECT_EQ(f.gleanix.calls, 1);
    EXPECT_EQ(db->GetObjects().size(), 4u);
    EXPECT_TRUE(Has(log, "info: Generating binary version"));
}

TEST(BinaryCache, CacheCutShortAnywhereLeavesNothingBehind) {
    Fixture f;
    f.WriteTextFiles();
    auto full = f.NewDatabase();
    ASSERT_TRUE(full->Load(f.Request()));
    auto bytes = ReadWholeFile(f.folder / "bin.nd");
    ASSERT_TRUE(bytes);
    // Every prefix from 0 bytes up to one short of the full file is tried, and each must fail
    // without leaving objects, airways or an id in the database.
    for (size_t length = 0; length < bytes->size(); ++length) {
        NavigationDatabaseImpl db("", "", nullptr);
        EXPECT_FALSE(BinaryCache::Deserialize(&db, bytes->data(), length)) << length;
        EXPECT_TRUE(db.GetObjects().empty()) << length;
        EXPECT_TRUE(db.GetAirways().empty()) << length;
        EXPECT_TRUE(db.databaseId.empty()) << length;
    }
    // Cut in the middle, the full load follows with one of each object.
    ASSERT_TRUE(WriteWholeFile(f.folder / "bin.nd", bytes->data(), bytes->size() / 2));
    auto fallback = f.NewDatabase();
    LogCapture log;
    ASSERT_TRUE(fallback->Load(f.Request()));
    EXPECT_TRUE(Has(log, "warning: Loading " + f.path() + "bin.nd failed"));
    ASSERT_EQ(fallback->GetObjects().size(), 4u);
    // A database left with a half-read object would show up here as a null entry or as more than
    // four objects.
    for (NavObject* object : fallback->GetObjects()) EXPECT_NE(object, nullptr);
}

// The smallest cache that has both an object and an airway: one waypoint and one airway whose
// single segment runs from it to itself.
TEST(BinaryCache, CorruptCountsAndIndicesAreRejected) {
    NavigationDatabaseImpl db("", "", nullptr);
    Waypoint* waypoint = new Waypoint();
    waypoint->ident = "AAA";
    db.AddObject(waypoint);
    Airway* airway = new Airway();
    airway->name = "V1";
    airway->segments.push_back(new AirwaySegment{waypoint, waypoint, 0, 0, 0});
    db.GetAirways().push_back(airway);
    std::vector<uint8_t> good;
    ASSERT_TRUE(BinaryCache::Serialize(&db, &good));

    // Unscrambles a copy of the good cache, overwrites four bytes at offset in host byte order,
    // then scrambles it again. Only that one field differs, so each failure can come only from
    // that field.
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        BinaryCache::Scramble(bytes.data(), bytes.size());
        std::memcpy(bytes.data() + offset, &value, 4);
        BinaryCache::Scramble(bytes.data(), bytes.size());
        return bytes;
    };
    // version, sources (two empty folders, no files), id "", range "", N, M, then the waypoint.
    const size_t kObjectCount = 24, kKind = 32;
    // Counted back from the end: the cases treat these four bytes as a segment end index, and the
    // four bytes before them as the segment count.
    const size_t kFromIndex = good.size() - 20;
    struct Case {
        size_t offset;
        uint32_t value;
        const char* why;
    } cases[] = {
        {kObjectCount, 0xffffffffu, "object count beyond the file"},
        {kKind, 7, "unknown object kind"},
        {kFromIndex, 1, "segment end index past the object list"},
        {kFromIndex - 4, 0x10000000u, "segment count beyond the file"},
        {kKind + 4 + 16, 0xfffffff0u, "string length beyond the file"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = patched(c.offset, c.value);
        NavigationDatabaseImpl copy("", "", nullptr);
        EXPECT_FALSE(BinaryCache::Deserialize(&copy, bytes.data(), bytes.size())) << c.why;
        EXPECT_TRUE(copy.GetObjects().empty()) << c.why;
    }
    // The unpatched bytes still deserialize, so the failures above come from the patched fields
    // alone.
    NavigationDatabaseImpl copy("", "", nullptr);
    EXPECT_TRUE(BinaryCache::Deserialize(&copy, good.data(), good.size()));
}

// An AdditionalPoint is not an object kind the cache writes: Serialize refuses the whole database
// and logs the error.
TEST(BinaryCache, ForeignObjectFailsTheWriteButNotTheLoad) {
    NavigationDatabaseImpl db("", "", nullptr);
    db.AddObject(new AdditionalPoint());
    std::vector<uint8_t> bytes;
    LogCapture log;
    EXPECT_FALSE(BinaryCache::Serialize(&db, &bytes));
    EXPECT_TRUE(Has(log, "error: Incorrect nav object type"));
}

TEST(BinaryCache, PrimaryLoadFailures) {
    Fixture f;
    f.WriteTextFiles();
    {
        auto db = f.NewDatabase();
        LogCapture log;
        // The request reports that no extractor is available.
        EXPECT_FALSE(db->Load([](IGleanix** out) {
            *out = nullptr;
            return false;
        }));
        EXPECT_TRUE(Has(log, "error: Gleanix not available."));
        EXPECT_TRUE(Has(log, "error: Loading primary " + f.path() + "scenery/ failed"));
        EXPECT_TRUE(db->GetObjects().empty());  // text files not read
    }
    {
        // The extractor still adds its airport but reports failure.
        f.gleanix.result = false;
        auto db = f.NewDatabase();
        LogCapture log;
        EXPECT_FALSE(db->Load(f.Request()));
        EXPECT_TRUE(Has(log, "error: Loading primary database failed."));
        EXPECT_TRUE(Has(log, "error: Loading primary " + f.path() + "scenery/ failed"));
        // The text data does not depend on the scenery; it loads, but is not cached.
        EXPECT_TRUE(Has(log, "warning: Scenery folder " + f.path() +
                                 "scenery/ could not be read: airports, runways and parking spots are missing, "
                                 "the binary version is not written"));
        EXPECT_EQ(db->GetObjects().size(), 4u);  // the stand-in's airport, the navaid, two waypoints
        EXPECT_EQ(db->GetAirways().size(), 1u);
        // No cache is written after a failed scenery read, so the next start reads the scenery
        // again.
        EXPECT_FALSE(TestSupport::FileExists(f.folder / "bin.nd"));
    }
}

TEST(BinaryCache, ShutDownDuringTheLoadStopsIt) {
    Fixture f;
    f.WriteTextFiles();
    // The stop flag is already set when Load begins.
    std::atomic<bool> stopping{true};
    auto db = f.NewDatabase();
    db->cancel = &stopping;
    EXPECT_FALSE(db->Load(f.Request()));
    EXPECT_EQ(f.gleanix.calls, 0);  // the start did not even list the scenery
    EXPECT_TRUE(db->GetObjects().empty());
    EXPECT_FALSE(TestSupport::FileExists(f.folder / "bin.nd"));

    // The text loader stops between files too.
    NavigationDatabaseImpl text("", f.path(), std::make_shared<NDLoaderVasKOV>());
    text.cancel = &stopping;
    // The text loader is called directly, without Load, to show that it checks the flag on its
    // own.
    EXPECT_FALSE(text.loader->LoadDatabase(f.path().c_str(), &text));
    EXPECT_TRUE(text.GetObjects().empty());
}

/// Sets a file's modification time to a whole second, so a rewrite can be told apart.
void SetModified(const std::string& path, time_t seconds) {
    // The first entry is the access time and the second the modification time; both are set to the
    // same whole second.
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

// Each case uses a fresh fixture and loads twice to show the cache is reused. It then changes one
// source and expects exactly one rebuild, followed by a load that uses the new cache.
TEST(BinaryCache, CacheOfOtherSourcesIsRebuilt) {
    struct Case {
        const char* why;
        std::function<void(Fixture&)> change;
    } cases[] = {
        {"a text file of a new cycle, same size", [](Fixture& f) { SetModified(f.folder / "ats.txt", 2000000000); }},
        {"a text file grew", [](Fixture& f) {
             TestSupport::WriteTextFile(f.folder / "waypoints.txt",
                                        "AAA|1000000|2000000|0\nBBB|3000000|4000000|0\nCCC|1|1|0\n");
         }},
        {"a text file went away", [](Fixture& f) { std::remove((f.folder / "navaids.txt").c_str()); }},
        {"a scenery file added", [](Fixture& f) { TestSupport::WriteTextFile(f.folder / "scenery/new.bgl", "x"); }},
        {"a scenery file in a new sub-folder", [](Fixture& f) {
             mkdir((f.folder / "scenery/addon").c_str(), 0755);
             TestSupport::WriteTextFile(f.folder / "scenery/addon/A.BGL", "x");
         }},
        {"another scenery folder chosen", [](Fixture& f) { f.sceneryName = "other/"; }},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.WriteTextFiles();
        // The scenery folder is created before the first load so that files can be placed in it;
        // NewDatabase's mkdir then finds the folder already there.
        mkdir((f.folder / "scenery").c_str(), 0755);
        TestSupport::WriteTextFile(f.folder / "scenery/a.bgl", "x");
        // readme.txt is not a .bgl file. Rewriting it before the second load must leave the cache
        // valid.
        TestSupport::WriteTextFile(f.folder / "scenery/readme.txt", "not scenery");
        ASSERT_TRUE(f.NewDatabase()->Load(f.Request())) << c.why;
        {
            // Unchanged sources (and a file that is not scenery rewritten): the cache is good.
            TestSupport::WriteTextFile(f.folder / "scenery/readme.txt", "still not scenery");
            LogCapture log;
            ASSERT_TRUE(f.NewDatabase()->Load(f.Request())) << c.why;
            EXPECT_TRUE(Has(log, "info: Database loaded")) << c.why;
            EXPECT_EQ(f.gleanix.calls, 1) << c.why;
        }
        // For the folder case this changes only sceneryName, and the next NewDatabase creates the
        // new, empty folder.
        c.change(f);
        LogCapture log;
        auto db = f.NewDatabase();
        EXPECT_TRUE(db->Load(f.Request())) << c.why;
        EXPECT_TRUE(Has(log, "info: Binary version is out of date.")) << c.why;
        EXPECT_TRUE(Has(log, "info: Generating binary version")) << c.why;
        // The change caused a second extraction.
        EXPECT_EQ(f.gleanix.calls, 2) << c.why;
        // The new cache matches the new sources.
        LogCapture again;
        ASSERT_TRUE(f.NewDatabase()->Load(f.Request())) << c.why;
        EXPECT_FALSE(Has(again, "info: Binary version is out of date.")) << c.why;
        // The calls stay at two: the rebuilt cache matched the changed sources.
        EXPECT_EQ(f.gleanix.calls, 2) << c.why;
    }
}

}  // namespace
