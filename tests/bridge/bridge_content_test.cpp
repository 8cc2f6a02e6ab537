// Blocks that hold texts or pointers: what a display rebuilds is what the source had, damaged
// input is refused whole, and the pointers readers were given stay valid as new samples come.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/bridge/content_codec.h"
#include "plugins/bridge/content_store.h"
#include "plugins/bridge/database_codec.h"
#include "plugins/bridge/remote_database.h"
#include "plugins/bridge/write_journal.h"
#include "tests/support/temp_folder.h"
#include "varnel/additional_point.h"
#include "varnel/airport.h"
#include "varnel/airway.h"
#include "varnel/data_fma.h"
#include "varnel/data_ids.h"
#include "varnel/navaid.h"
#include "varnel/waypoint.h"

namespace Bridge {
namespace {

// One filled instance of each content block the bridge carries, with every text lock aimed at the
// one mutex here; fields never set keep their defaults, so a test can check that an empty text
// comes back empty.
struct SourceBlocks {
    SourceBlocks() {
        ident.valid = 1;
        ident.atcId = "N737VR";
        ident.atcAirline = "VARNEL";
        ident.flightNumber = 101;
        ident.simulationRunning = 1;
        ident.textLock = &lock;
        fma.pitchMode = 8;
        fma.rollMode = 2;
        fma.flightModeStatus = 1;
        fma.pitchText = "ALT HOLD";
        fma.rollText = "HDG SEL";
        fma.statusText = "CMD";
        air.valid = 1;
        air.windSpeed = 12.0f;
        air.weatherText = "KJFK 141751Z 31012KT 10SM FEW250 03/M09 A3012";
        air.textLock = &lock;
        payload.stationCount = 3;
        payload.stationName[0] = "PILOT";
        payload.stationName[2] = "FORWARD CARGO";
        payload.stationWeight[2] = 2500.0f;
        payload.totalWeight = 140000.0f;
        payload.textLock = &lock;
        receiver.valid = 1;
        receiver.hasNav = 1;
        receiver.ident = "IJFK";
        receiver.cdi = -0.25f;
        receiver.hasLocalizer = 1;
        receiver.textLock = &lock;
        // Only failure 1 is armed; categories 1 and 5 and the flat list hold the same three
        // pointers, so a decoder has to rebuild the sharing and not three separate copies.
        for (int i = 0; i < 3; ++i) {
            failures[i].name = "FAILURE " + std::to_string(i);
            failures[i].armed = static_cast<uint8_t>(i == 1);
        }
        table.categories[1] = {&failures[0], &failures[1]};
        table.categories[5] = {&failures[2]};
        table.all = {&failures[0], &failures[1], &failures[2]};
        management.valid = 1;
        management.phase = kPhaseGround;
        management.speedV1 = 142;
        management.perfModified.costIndex = {35.0f, kPerfEntered};
        // Any non-null address serves here: the test only checks that the store does not keep it.
        management.navDatabase = reinterpret_cast<NavigationDatabase*>(&lock);  // never sent
    }
    std::mutex lock;
    DataFlightIdent ident;
    DataFma fma;
    DataAirData air;
    DataPayload payload;
    DataNavReceiver receiver;
    DataFailures::Failure failures[3];
    DataFailures table;
    DataFlightManagement management;

    // Maps a block id to the matching member; any other id gives nullptr, so Encoded on a
    // non-content id fails its expectation.
    const void* Block(int32_t id) const {
        switch (id) {
            case kDataFlightIdent: return &ident;
            case kDataFma: return &fma;
            case kDataAirData: return &air;
            case kDataPayload: return &payload;
            case kDataNavReceiver: return &receiver;
            case kDataFailures: return &table;
            case kDataFlightManagement: return &management;
            default: return nullptr;
        }
    }
};

// The seven ids the tests loop over; kDataPosition is left out on purpose and used below as the id
// that must be refused.
const int32_t kContentIds[] = {kDataFlightIdent, kDataFma,      kDataAirData,         kDataPayload,
                               kDataNavReceiver, kDataFailures, kDataFlightManagement};

// EXPECT and not ASSERT, so a failed encoding still returns its bytes and the loop goes on to the
// next id with the id in the message.
Bytes Encoded(const SourceBlocks& source, int32_t id) {
    Bytes bytes;
    EXPECT_TRUE(EncodeContent(id, source.Block(id), bytes)) << id;
    return bytes;
}

TEST(BridgeContent, EveryTextBlockComesBackWhole) {
    SourceBlocks source;
    ContentStore store;
    for (int32_t id : kContentIds) {
        Bytes bytes = Encoded(source, id);
        EXPECT_TRUE(store.Apply(id, bytes.data(), bytes.size())) << id;
    }
    // Each block is read back through the store's own pointer, cast to the type its id stands for.
    auto* ident = static_cast<DataFlightIdent*>(store.Block(kDataFlightIdent));
    EXPECT_EQ(ident->atcId, "N737VR");
    EXPECT_EQ(ident->atcAirline, "VARNEL");
    EXPECT_EQ(ident->flightNumber, 101);
    EXPECT_EQ(ident->simulationRunning, 1);
    // The store hands out its own lock and not the source's, whose address means nothing on the
    // display.
    ASSERT_NE(ident->textLock, nullptr) << "readers on other threads copy under it";
    EXPECT_NE(ident->textLock, &source.lock);

    auto* fma = static_cast<DataFma*>(store.Block(kDataFma));
    EXPECT_EQ(fma->pitchMode, 8);
    EXPECT_STREQ(fma->pitchText, "ALT HOLD");
    EXPECT_STREQ(fma->rollText, "HDG SEL");
    EXPECT_STREQ(fma->statusText, "CMD");
    // Never set on the source, yet it must arrive as an empty string and not null, since
    // EXPECT_STREQ fails on a null pointer compared with "".
    EXPECT_STREQ(fma->autothrottleText, "");

    auto* air = static_cast<DataAirData*>(store.Block(kDataAirData));
    EXPECT_EQ(air->weatherText, source.air.weatherText);
    EXPECT_EQ(air->windSpeed, 12.0f);
    auto* payload = static_cast<DataPayload*>(store.Block(kDataPayload));
    EXPECT_EQ(payload->stationCount, 3);
    EXPECT_EQ(payload->stationName[2], "FORWARD CARGO");
    EXPECT_EQ(payload->stationWeight[2], 2500.0f);
    EXPECT_EQ(payload->totalWeight, 140000.0f);
    auto* receiver = static_cast<DataNavReceiver*>(store.Block(kDataNavReceiver));
    EXPECT_EQ(receiver->ident, "IJFK");
    EXPECT_EQ(receiver->cdi, -0.25f);
    EXPECT_EQ(receiver->hasLocalizer, 1);

    auto* failures = static_cast<DataFailures*>(store.Block(kDataFailures));
    ASSERT_EQ(failures->categories[1].size(), 2u);
    ASSERT_EQ(failures->categories[5].size(), 1u);
    EXPECT_EQ(failures->categories[1][1]->name, "FAILURE 1");
    EXPECT_EQ(failures->categories[1][1]->armed, 1);
    ASSERT_EQ(failures->all.size(), 3u);
    // Sharing survives decoding: the last entry of the flat list is the same object as the only
    // entry of category 5.
    EXPECT_EQ(failures->all[2], failures->categories[5][0]);

    auto* management = static_cast<DataFlightManagement*>(store.Block(kDataFlightManagement));
    EXPECT_EQ(management->phase, kPhaseGround);
    EXPECT_EQ(management->speedV1, 142);
    EXPECT_EQ(management->perfModified.costIndex.value, 35.0f);
    EXPECT_EQ(management->navDatabase, nullptr) << "the source's pointer means nothing here";
    // Once a database is set, applying block 6 again rewrites navDatabase in the block already
    // handed out, which is why the old management pointer sees it.
    RemoteDatabase database;
    store.SetDatabase(&database);
    Bytes again = Encoded(source, kDataFlightManagement);
    ASSERT_TRUE(store.Apply(kDataFlightManagement, again.data(), again.size()));
    EXPECT_EQ(management->navDatabase, &database) << "block 6 points at the display's own database";
}

TEST(BridgeContent, DamagedOrForeignContentIsRefusedWhole) {
    SourceBlocks source;
    for (int32_t id : kContentIds) {
        Bytes bytes = Encoded(source, id);
        // A fresh store for each id, so a refused block cannot be confused with one stored by an
        // earlier id.
        ContentStore store;
        // Every prefix, size 0 included, must be refused.
        for (size_t size = 0; size < bytes.size(); ++size)
            ASSERT_FALSE(store.Apply(id, bytes.data(), size)) << id << " cut at " << size;
        Bytes longer = bytes;
        longer.push_back(0);
        // One trailing byte too many must fail too, so the length has to match exactly.
        EXPECT_FALSE(store.Apply(id, longer.data(), longer.size())) << id << " with a byte more";
        EXPECT_FALSE(store.Apply(kDataPosition, bytes.data(), bytes.size())) << "not a content block";
    }
    // A failure order naming a failure that is not there.
    Bytes failures = Encoded(source, kDataFailures);
    // The fourth byte from the end is set to 9, beyond the three failures that exist, so the whole
    // table must be rejected.
    failures[failures.size() - 4] = 9;
    RemoteFailures decoded;
    EXPECT_FALSE(DecodeFailures(failures.data(), failures.size(), &decoded));
}

TEST(BridgeContent, PaddingNeverLooksLikeAChange) {
    SourceBlocks source;
    const Bytes clean = Encoded(source, kDataFlightManagement);
    // Whatever a copy left between the fields.
    auto* bytes = reinterpret_cast<uint8_t*>(&source.management);
    // Fills the gap after the first byte of valid up to phase with junk, as a struct copy might
    // leave it.
    for (size_t i = offsetof(DataFlightManagement, valid) + 1; i < offsetof(DataFlightManagement, phase); ++i)
        bytes[i] = 0xab;
    const size_t takeoff = offsetof(DataFlightManagement, takeoff);
    for (size_t i = takeoff + offsetof(TakeoffRecord, qrhSpeeds) + 1;
         i < takeoff + offsetof(TakeoffRecord, takeoffWeight); ++i)
        bytes[i] = 0xcd;
    // Equal bytes show the encoder writes field by field and never copies the gaps.
    EXPECT_EQ(Encoded(source, kDataFlightManagement), clean);
    // Changing a real field must change the bytes, so the equality above is not just an encoder
    // that ignores the record.
    source.management.takeoff.qrhSpeeds = 0;
    EXPECT_NE(Encoded(source, kDataFlightManagement), clean);
}

TEST(BridgeContent, PointersHandedOutStayValidAcrossSamples) {
    SourceBlocks source;
    ContentStore store;
    Bytes bytes = Encoded(source, kDataFma);
    ASSERT_TRUE(store.Apply(kDataFma, bytes.data(), bytes.size()));
    const char* firstPitch = static_cast<DataFma*>(store.Block(kDataFma))->pitchText;
    // The modes change many times: a reader that kept the first text pointer still reads it.
    const char* modes[] = {"VNAV PTH", "V/S", "ALT ACQ", "ALT HOLD"};
    // 200 samples cycling four texts: the last, i = 199, gives 199 % 4 = 3, "ALT HOLD", the same
    // text as the first sample.
    for (int i = 0; i < 200; ++i) {
        source.fma.pitchText = modes[i % 4];
        bytes.clear();
        ASSERT_TRUE(EncodeContent(kDataFma, &source.fma, bytes));
        ASSERT_TRUE(store.Apply(kDataFma, bytes.data(), bytes.size()));
    }
    EXPECT_STREQ(firstPitch, "ALT HOLD");
    // Since the last text equals the first, the store gives back the very pointer it gave first,
    // keeping one copy per distinct text.
    EXPECT_EQ(static_cast<DataFma*>(store.Block(kDataFma))->pitchText, firstPitch) << "one copy per text";

    bytes = Encoded(source, kDataFailures);
    ASSERT_TRUE(store.Apply(kDataFailures, bytes.data(), bytes.size()));
    auto* table = static_cast<DataFailures*>(store.Block(kDataFailures));
    // Failure 0, kept the way a reader on another thread might keep it.
    DataFailures::Failure* kept = table->categories[1][0];
    // Armed on the source: the same failure object changes.
    source.failures[0].armed = 1;
    source.failures[0].conditionType = 3;
    bytes = Encoded(source, kDataFailures);
    ASSERT_TRUE(store.Apply(kDataFailures, bytes.data(), bytes.size()));
    // Same shape, so the table is updated in place and its address does not change.
    EXPECT_EQ(store.Block(kDataFailures), table);
    EXPECT_EQ(kept->armed, 1);
    EXPECT_EQ(kept->conditionType, 3);
    // A table of another shape is built beside the old one, which its readers may still walk.
    source.table.categories[5].clear();
    source.table.all.pop_back();
    bytes = Encoded(source, kDataFailures);
    ASSERT_TRUE(store.Apply(kDataFailures, bytes.data(), bytes.size()));
    auto* reshaped = static_cast<DataFailures*>(store.Block(kDataFailures));
    EXPECT_NE(reshaped, table);
    EXPECT_TRUE(reshaped->categories[5].empty());
    // The new table is built while the old one and its failure objects stay readable, so the kept
    // pointer and the old category 5 are as they were.
    EXPECT_EQ(kept->name, "FAILURE 0");
    EXPECT_EQ(table->categories[5].size(), 1u);
}

// A small database of every kind the encoding carries, built the way loaders build one.
void FillDatabase(RemoteDatabase& database) {
    // Four objects go in, with the fix first, the navaid second and the airport third, and the
    // airway's second segment ends at the procedure point.
    database.databaseId = "AIRAC 2612";
    database.dateRange = "DEC11JAN07/27";
    auto* fix = new Waypoint();
    fix->ident = "CANDR";
    fix->latitude = 40.2;
    fix->longitude = -72.9;
    database.AddObject(fix);
    auto* vor = new Navaid();
    vor->ident = "CRI";
    vor->name = "CANARSIE";
    vor->type = kNavVORDME;
    vor->frequency = 112.3f;
    vor->flag = 1;
    database.AddObject(vor);
    auto* airport = new Airport();
    airport->ident = "KJFK";
    airport->name = "KENNEDY INTL";
    airport->elevation = 13.0f;
    auto* runway = new Runway();
    runway->ident = "04L";
    runway->heading = 43.0f;
    runway->ilsFrequency = 110.9f;
    airport->runways.push_back(runway);
    auto* parking = new Parking();
    parking->ident = "GATE 7";
    parking->number = 7;
    parking->pushback = 3;
    airport->parkings.push_back(parking);
    database.AddObject(airport);
    auto* point = new AdditionalPoint();  // added by a procedure load
    point->ident = "D040K";
    database.AddObject(point);
    auto* airway = new Airway();
    airway->name = "V16";
    airway->segments.push_back(new AirwaySegment{fix, vor, 1, 2, 3});
    airway->segments.push_back(new AirwaySegment{vor, point, 0, 0, 0});
    database.AddAirway(airway);
}

TEST(BridgeContent, NavigationDatabaseTravelsWithoutProcedurePoints) {
    RemoteDatabase source;
    FillDatabase(source);
    // Of the four objects only three are carried; the procedure point is not counted.
    EXPECT_EQ(CarriedObjects(source, 0), 3u);
    // With 3 as the second argument only the procedure point remains, so nothing is counted.
    EXPECT_EQ(CarriedObjects(source, 3), 0u) << "a procedure point alone sends nothing again";
    Bytes bytes;
    EncodeDatabase(source, bytes);
    std::unique_ptr<RemoteDatabase> copy = DecodeDatabase(bytes.data(), bytes.size());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->databaseId, "AIRAC 2612");
    EXPECT_EQ(copy->dateRange, "DEC11JAN07/27");
    ASSERT_EQ(copy->GetObjects().size(), 3u);
    // Lower-case keys find upper-case idents, so airport, runway and parking lookups ignore case.
    Airport* airport = copy->FindAirport("kjfk");
    ASSERT_NE(airport, nullptr);
    EXPECT_EQ(airport->name, "KENNEDY INTL");
    EXPECT_EQ(airport->elevation, 13.0f);
    Runway* runway = copy->FindRunway(airport, "04l");
    ASSERT_NE(runway, nullptr);
    EXPECT_EQ(runway->heading, 43.0f);
    EXPECT_EQ(runway->ilsFrequency, 110.9f);
    Parking* parking = copy->FindParking(airport, "gate 7");
    ASSERT_NE(parking, nullptr);
    EXPECT_EQ(parking->number, 7u);
    EXPECT_EQ(parking->pushback, 3u);
    EXPECT_EQ(copy->FindAirport("KLGA"), nullptr);
    // Index 1 is the navaid, so carried objects keep the order in which they were added.
    Navaid* vor = AsNavaid(copy->GetObjects()[1]);
    ASSERT_NE(vor, nullptr);
    EXPECT_EQ(vor->frequency, 112.3f);
    EXPECT_EQ(vor->type, static_cast<uint32_t>(kNavVORDME));
    ASSERT_EQ(copy->GetAirways().size(), 1u);
    const Airway* airway = copy->GetAirways()[0];
    ASSERT_EQ(airway->segments.size(), 2u);
    EXPECT_EQ(airway->segments[0]->from, copy->GetObjects()[0]) << "segments point at the copy's own objects";
    EXPECT_EQ(airway->segments[0]->to, vor);
    EXPECT_EQ(airway->segments[0]->value1, 1);
    // A segment end that was not carried decodes as null and does not make the decode fail.
    EXPECT_EQ(airway->segments[1]->to, nullptr) << "the procedure point stayed behind";

    // Prefixes at 0, 7, 14 and so on, all shorter than the whole, must each give nullptr.
    for (size_t size = 0; size < bytes.size(); size += 7)
        EXPECT_EQ(DecodeDatabase(bytes.data(), size), nullptr) << size;
    Bytes lying = bytes;
    // The segment's from index, pointed past the objects.
    const size_t from = lying.size() - 2 * 20;
    lying[from] = 3;
    EXPECT_EQ(DecodeDatabase(lying.data(), lying.size()), nullptr);
}

TEST(BridgeJournal, AppliedWritesSurviveTheSourceAndStayBounded) {
    TestSupport::TempFolder folder;
    const std::string path = folder / "writes.txt";
    {
        // The braces end this journal before the next one reads the file, so what the second Load
        // finds is only what Save wrote.
        WriteJournal journal(path);
        journal.Load();
        EXPECT_TRUE(journal.Applied().empty()) << "no file yet";
        // Each entry maps an origin to a number; the second Save raises that origin from 41 to 42
        // while origin 7 stays at 3.
        ASSERT_TRUE(journal.Save({{0xfeedface12345678ull, 41}, {7, 3}}));
        ASSERT_TRUE(journal.Save({{0xfeedface12345678ull, 42}}));
    }
    WriteJournal next(path);
    next.Load();
    EXPECT_EQ(next.Applied(), (std::map<uint64_t, uint64_t>{{7, 3}, {0xfeedface12345678ull, 42}}));

    // Displays come and go: the one not heard from longest is forgotten first.
    for (uint64_t origin = 100; origin < 100 + WriteJournal::kOriginLimit; ++origin) next.Save({{origin, 1}});
    // The origin that was dropped comes back with 43, and the size stays at the limit.
    next.Save({{0xfeedface12345678ull, 43}});
    EXPECT_EQ(next.Applied().size(), WriteJournal::kOriginLimit);
    EXPECT_EQ(next.Applied().count(7), 0u);
    EXPECT_EQ(next.Applied().at(0xfeedface12345678ull), 43u);

    TestSupport::WriteTextFile(path, "7 3 1\nbanana\n");
    WriteJournal damaged(path);
    damaged.Load();
    EXPECT_EQ(damaged.Applied(), (std::map<uint64_t, uint64_t>{{7, 3}})) << "read up to the damage";
    // With no path the journal lives only in memory, and Save still reports success.
    WriteJournal memory;
    EXPECT_TRUE(memory.Save({{1, 1}}));
    EXPECT_EQ(memory.Applied().at(1), 1u);
}

}  // namespace
}  // namespace Bridge
