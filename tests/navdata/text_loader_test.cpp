// The text loader: record formats, malformed lines, airway resolution, header, missing files,
// and the sample region loading completely.
#include <gtest/gtest.h>

#include <memory>

#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "tests/navdata/log_has.h"
#include "tests/support/temp_folder.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::TempFolder;
using TestSupport::WriteTextFile;

// Test fixture that points a fresh loader and database at an empty temporary folder. Members are
// built in declaration order, so the folder already exists when db takes folder.Path(). The path
// gets a trailing slash, so the tests expect file paths of the form textPath + name. Load asserts
// that LoadDatabase returned true; a failed ASSERT there ends only Load, not the calling test.
struct TextDatabase {
    TempFolder folder;
    std::shared_ptr<NDLoaderVasKOV> loader = std::make_shared<NDLoaderVasKOV>();
    NavigationDatabaseImpl db{"", folder.Path() + "/", loader};

    void Write(const char* name, const std::string& text) { WriteTextFile(folder / name, text); }
    void Load() { ASSERT_TRUE(loader->LoadDatabase(db.textPath.c_str(), &db)); }
};

// Fields are ident|name|frequency|type|?|field 6|lat|lon|elevation|?. Frequency 113700 becomes
// 113.7 and NDB 396 becomes 0.396, both divided by 1000. Coordinates 1350000 and -2500000 become
// 1.35 and -2.5, divided by 1e6. Type 11, 10, 01, 00 and 99 map to VOR-DME, VOR, DME, NDB and
// unknown. The non-numeric "x" and "y" fields and the CRLF line end do not reject a line.
TEST(TextLoader, NavaidLineOfEveryKind) {
    TextDatabase t;
    t.Write("navaids.txt",
            "ABC|ALPHA|113700|11|x|0|1350000|-2500000|120|y\n"
            "VOR|VICTOR|110000|10|0|7|1000000|1000000|0|0\r\n"
            "DME|DELTA|110000|01|0|0|0|0|0|0\n"
            "NDB|NOVEMBER|396|00|0|0|0|0|0|0\n"
            "ODD|ODD|0|99|0|0|0|0|0|0\n");
    LogCapture log;
    t.Load();
    auto& objects = t.db.GetObjects();
    ASSERT_EQ(objects.size(), 5u);
    Navaid* abc = AsNavaid(objects[0]);
    ASSERT_NE(abc, nullptr);
    EXPECT_EQ(abc->ident, "ABC");
    EXPECT_EQ(abc->name, "ALPHA");
    EXPECT_EQ(abc->type, static_cast<uint32_t>(kNavVORDME));
    EXPECT_DOUBLE_EQ(abc->latitude, 1.35);
    EXPECT_DOUBLE_EQ(abc->longitude, -2.5);
    EXPECT_FLOAT_EQ(abc->frequency, 113.7f);
    EXPECT_FLOAT_EQ(abc->elevation, 120.0f);
    EXPECT_EQ(abc->flag, 0);
    EXPECT_EQ(abc->index, 0u);
    // Objects keep file order, and each object's index equals its position.
    const uint32_t kinds[] = {kNavVORDME, kNavVOR, kNavDME, kNavNDB, kNavUnknownNavaid};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(objects[i]->type, kinds[i]) << i;
        EXPECT_EQ(objects[i]->index, i);
    }
    EXPECT_FLOAT_EQ(AsNavaid(objects[1])->textField6, 7.0f);
    EXPECT_FLOAT_EQ(AsNavaid(objects[3])->frequency, 0.396f);
    EXPECT_TRUE(Has(log, "info: Loaded 5 navaids"));
}

// A line with too few fields logs the full path and the line, then ends that file only. CCC after
// BBB is never read. DEF after the 9-field navaid is lost, which leaves 0 navaids. V2 after
// "X|bad" is lost, which leaves 1 airway.
TEST(TextLoader, MalformedLineStopsOnlyThatFile) {
    TextDatabase t;
    t.Write("waypoints.txt", "AAA|1000000|1000000|0\nBBB|2000000|2000000\nCCC|3000000|3000000|0\n");
    t.Write("navaids.txt", "ABC|ALPHA|113700|11|0|0|1|2|3\nDEF|D|1|10|0|0|1|2|3|4\n");
    t.Write("ats.txt", "A|V1|1\nX|bad\nA|V2|1\n");
    LogCapture log;
    t.Load();
    std::string folder = t.db.textPath;
    EXPECT_TRUE(Has(log, "error: Failed to parse ND file " + folder + "waypoints.txt on line BBB|2000000|2000000"));
    EXPECT_TRUE(Has(log, "error: Failed to parse ND file " + folder + "navaids.txt on line ABC|ALPHA|113700|11|0|0|1|2|3"));
    EXPECT_TRUE(Has(log, "error: Failed to parse ND file " + folder + "ats.txt on line X|bad"));
    EXPECT_TRUE(Has(log, "info: Loaded 1 waypoints"));
    EXPECT_TRUE(Has(log, "info: Loaded 0 navaids"));
    EXPECT_TRUE(Has(log, "info: Loaded 1 airways"));
    ASSERT_EQ(t.db.GetObjects().size(), 1u);
    EXPECT_EQ(t.db.GetObjects()[0]->ident, "AAA");
    EXPECT_EQ(t.db.FindWaypoints("CCC").size(), 0u);
}

// Segment ends resolve by ident plus exact coordinates. The third segment's BBB longitude is one
// unit off (-73457054), so that segment is dropped with an error, and V1 keeps 2 segments despite
// announcing 3. The leading blank line is skipped.
TEST(TextLoader, AirwaySegmentsResolveByExactPosition) {
    TextDatabase t;
    t.Write("waypoints.txt", "AAA|40632889|-73771389|0\nBBB|40365431|-73457053|0\n");
    t.Write("navaids.txt", "CCC|CHARLIE|117200|11|0|40|40929611|-72798861|85|0\n");
    t.Write("ats.txt",
            "\n"
            "A|V1|3\n"
            "S|AAA|40632889|-73771389|BBB|40365431|-73457053|0|60|600\n"
            "S|BBB|40365431|-73457053|CCC|40929611|-72798861|1|-2|3\n"
            "S|BBB|40365431|-73457054|CCC|40929611|-72798861|0|0|0\n");
    LogCapture log;
    t.Load();
    ASSERT_EQ(t.db.GetAirways().size(), 1u);
    Airway* v1 = t.db.GetAirways()[0];
    EXPECT_EQ(v1->name, "V1");
    ASSERT_EQ(v1->segments.size(), 2u);
    EXPECT_EQ(v1->segments[0]->from->ident, "AAA");
    EXPECT_EQ(v1->segments[1]->to, t.db.GetObjects()[0]);  // the navaid, loaded first
    // The last three segment fields go to value1..value3 unchanged, and negatives are allowed.
    EXPECT_EQ(v1->segments[1]->value1, 1);
    EXPECT_EQ(v1->segments[1]->value2, -2);
    EXPECT_EQ(v1->segments[1]->value3, 3);
    EXPECT_TRUE(Has(log, "error: Can not find waypoint 'BBB' for airway 'V1'"));
    EXPECT_TRUE(Has(log, "info: Loaded 1 airways"));
}

// An S row with no open airway is a parse error, and because the file then stops, the following
// A|V1 is never loaded.
TEST(TextLoader, SegmentBeforeAnyAirwayIsMalformed) {
    TextDatabase t;
    t.Write("ats.txt", "S|AAA|0|0|BBB|0|0|0|0|0\nA|V1|1\n");
    LogCapture log;
    t.Load();
    EXPECT_TRUE(t.db.GetAirways().empty());
    EXPECT_TRUE(Has(log, "error: Failed to parse ND file " + t.db.textPath + "ats.txt on line S|AAA|0|0|BBB|0|0|0|0|0"));
}

// The header is a line in airports.txt whose first field is exactly X and which has at least three
// fields. It may follow other lines. The id is "AIRAC " plus the second field, and the range is
// everything after the second separator, including extra fields.
TEST(TextLoader, HeaderGivesDatabaseId) {
    struct Case {
        const char* text;
        const char* id;
        const char* range;
    } cases[] = {
        {"X|1701|JAN05FEB01/17\n", "AIRAC 1701", "JAN05FEB01/17"},
        {"KJFK|whatever|1\nX|1310|SEP19OCT16/13|extra\n", "AIRAC 1310", "SEP19OCT16/13|extra"},
        {"X|1701\n", "", ""},       // too few fields: skipped silently
        {"XX|1701|range\n", "", ""},  // first field must be exactly X
    };
    for (const Case& c : cases) {
        TextDatabase t;
        t.Write("airports.txt", c.text);
        LogCapture log;
        t.Load();
        EXPECT_EQ(t.db.databaseId, c.id) << c.text;
        EXPECT_EQ(t.db.dateRange, c.range) << c.text;
        // The log line is only expected when a header was found.
        if (*c.id) {
            EXPECT_TRUE(Has(log, std::string("info: Database id: ") + c.id + " date range: " + c.range));
        }
    }
}

// Each missing file logs a warning naming its kind and path. LoadDatabase still succeeds and loads
// the files that exist.
TEST(TextLoader, MissingFilesWarnAndLoadGoesOn) {
    TextDatabase t;
    t.Write("waypoints.txt", "AAA|1|2|0\n");
    LogCapture log;
    t.Load();
    const std::string& f = t.db.textPath;
    EXPECT_TRUE(Has(log, "warning: Error loading navigation database navaids (" + f + "navaids.txt)"));
    EXPECT_TRUE(Has(log, "warning: Error loading navigation database airports (" + f + "airports.txt)"));
    EXPECT_TRUE(Has(log, "warning: Error loading navigation database route segments (" + f + "ats.txt)"));
    EXPECT_TRUE(Has(log, "info: Loaded 1 waypoints"));
    EXPECT_EQ(t.db.GetObjects().size(), 1u);
}

// Texts are cut to 254 characters. The frequency 99999999999 saturates at 2147483647 before the
// division by 1000. The field "+5" reads as 5, so the latitude is 0.000005. The fields "-", "-0",
// "abc" and the empty last field do not reject the line.
TEST(TextLoader, LongTextsAndOddNumbersStayInBounds) {
    TextDatabase t;
    std::string longName(400, 'N');
    t.Write("navaids.txt", "LONGIDENT|" + longName + "|99999999999|11|0|-|+5|-0|abc|\n");
    t.Write("ats.txt", "A|" + longName + "|1\n");
    t.Load();
    ASSERT_EQ(t.db.GetObjects().size(), 1u);
    Navaid* navaid = AsNavaid(t.db.GetObjects()[0]);
    EXPECT_EQ(navaid->name.size(), 254u);
    EXPECT_FLOAT_EQ(navaid->frequency, 2147483.647f);  // saturated, not wrapped
    EXPECT_DOUBLE_EQ(navaid->latitude, 0.000005);
    EXPECT_EQ(t.db.GetAirways()[0]->name.size(), 254u);
}

// Loads the shipped sample region from its real folder and checks the totals.
TEST(TextLoader, SampleRegionLoadsCompletely) {
    std::string folder = std::string(VARNEL_SAMPLE_REGION_DIR) + "/navdata/";
    auto loader = std::make_shared<NDLoaderVasKOV>();
    NavigationDatabaseImpl db("", folder, loader);
    LogCapture log;
    ASSERT_TRUE(loader->LoadDatabase(folder.c_str(), &db));
    EXPECT_TRUE(Has(log, "info: Loaded 47 navaids"));
    EXPECT_TRUE(Has(log, "info: Loaded 1641 waypoints"));
    EXPECT_TRUE(Has(log, "info: Loaded 81 airways"));
    EXPECT_TRUE(Has(log, "info: Database id: AIRAC 1310 date range: SEP19OCT16/13"));
    size_t segments = 0;
    for (Airway* airway : db.GetAirways()) segments += airway->segments.size();
    EXPECT_EQ(segments, 464u);  // every end point resolves
    // rfind with position 0 only matches at the start, so any message beginning with "error" fails
    // the test.
    for (const std::string& message : log.Messages()) EXPECT_EQ(message.rfind("error", 0), std::string::npos) << message;
}

}  // namespace
