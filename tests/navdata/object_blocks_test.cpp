// Storage blocks of a scenery load: objects laid out many to a block stay deletable one by one
// wherever they end up, a block goes back with its last object, and the same scenery file
// reads alike whole into a reused buffer and mapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "plugins/gleanix/bgl_reader.h"
#include "plugins/gleanix/fstream.h"
#include "plugins/gleanix/object_blocks.h"
#include "tests/navdata/bgl_fixtures.h"
#include "tests/support/temp_folder.h"
#include "varnel/airport.h"

namespace {

ObjectStorage::Block* BlockOf(const void* object) {
    return *reinterpret_cast<ObjectStorage::Block* const*>(static_cast<const unsigned char*>(object) -
                                                            ObjectStorage::kPrefix);
}

size_t Live(const void* object) {
    return BlockOf(object)->live.load();
}

TEST(ObjectBlocks, ObjectsLeaveOneByOneAndTheBlockWithTheLast) {
    ObjectBlocks blocks;
    Airport* airport = blocks.New<Airport>();
    for (int i = 0; i < 3; ++i) airport->runways.push_back(blocks.New<Runway>());
    airport->parkings.push_back(blocks.New<Parking>());
    airport->parkings.push_back(new Parking());  // one made alone, as the tests and pages do
    EXPECT_EQ(BlockOf(airport->parkings[1]), nullptr);
    ObjectStorage::Block* block = BlockOf(airport);
    for (Runway* runway : airport->runways) EXPECT_EQ(BlockOf(runway), block);
    EXPECT_EQ(Live(airport), 6u);  // five objects and the maker
    blocks.Finish();
    EXPECT_EQ(Live(airport), 5u);

    // A merge deletes one runway and hands another to an airport made alone.
    delete airport->runways[0];
    airport->runways.erase(airport->runways.begin());
    auto other = std::make_unique<Airport>();
    EXPECT_EQ(BlockOf(other.get()), nullptr);
    other->runways.push_back(airport->runways.back());
    airport->runways.pop_back();
    EXPECT_EQ(Live(other->runways[0]), 4u);

    delete airport;  // its runway, block parking spot and lone parking spot with it
    EXPECT_EQ(Live(other->runways[0]), 1u);
    other.reset();  // the block's last object: the block goes too (the sanitizer build checks)
}

TEST(ObjectBlocks, FullBlocksMoveOnAndKeepAlignment) {
    ObjectBlocks blocks;
    std::vector<Runway*> runways;
    // More than the first block holds.
    for (int i = 0; i < 2000; ++i) {
        runways.push_back(blocks.New<Runway>());
        runways.back()->ident = "RW" + std::to_string(i);
    }
    ObjectStorage::Block* first = BlockOf(runways.front());
    ObjectStorage::Block* last = BlockOf(runways.back());
    EXPECT_NE(first, last);
    size_t inFirst = 0;
    for (Runway* runway : runways) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(runway) % 16, 0u);
        if (BlockOf(runway) == first) ++inFirst;
    }
    EXPECT_EQ(Live(runways.front()), inFirst);  // the maker moved on: it holds the first no more
    for (size_t i = 0; i < runways.size(); ++i) EXPECT_EQ(runways[i]->ident, "RW" + std::to_string(i));
    for (Runway* runway : runways) delete runway;
}

TEST(FileBuffer, WholeReadsMatchMappedReads) {
    TestSupport::TempFolder folder;
    Bgl::File file;
    Bgl::AirportRecord airport = BglFixtures::Airport("KBUF");
    BglFixtures::AddRunway(&airport, 4, 1, 2, 40.0, -73.0, 40.0f, 2500.0f, "IBUF");
    airport.parkings.push_back(BglFixtures::Spot(12, 4));
    file.airports.push_back(airport);
    const std::string small = folder / "small.bgl";
    ASSERT_TRUE(Bgl::WriteFile(file, small));
    for (int i = 0; i < 40; ++i) file.airports.push_back(BglFixtures::Airport("K" + std::to_string(100 + i)));
    const std::string large = folder / "large.bgl";
    ASSERT_TRUE(Bgl::WriteFile(file, large));
    const std::string empty = folder / "empty.bgl";
    std::ofstream(empty).close();

    FileBuffer buffer;
    // Small, then larger (the buffer grows), then small again (it is reused).
    for (const std::string& path : {small, large, small}) {
        BglReader mapped(path, path), whole(path, path);
        ASSERT_TRUE(mapped.Load());
        ASSERT_TRUE(whole.Load(&buffer));
        ASSERT_EQ(whole.airports.size(), mapped.airports.size()) << path;
        for (size_t i = 0; i < mapped.airports.size(); ++i) {
            const BglAirportEntry& a = mapped.airports[i];
            const BglAirportEntry& b = whole.airports[i];
            EXPECT_EQ(a.ident, b.ident);
            EXPECT_EQ(a.latitude, b.latitude);
            ASSERT_EQ(a.runways.size(), b.runways.size());
            for (size_t r = 0; r < a.runways.size(); ++r) EXPECT_EQ(a.runways[r].primaryIls, b.runways[r].primaryIls);
            ASSERT_EQ(a.parkings.size(), b.parkings.size());
            for (size_t p = 0; p < a.parkings.size(); ++p) EXPECT_EQ(a.parkings[p].name, b.parkings[p].name);
        }
    }
    // An empty file and a missing one fail alike either way.
    for (const std::string& path : {empty, folder / "missing.bgl"}) {
        BglReader whole(path, path);
        EXPECT_FALSE(whole.Load(&buffer)) << path;
    }
}

}  // namespace
