// Entry formats and the position text, as tables of good and bad entries.
#include "tests/kov_pages/pex_fixture.h"

#include <cmath>

#include "plugins/kov/pages/validators.h"

namespace pex_test {
namespace {

// One validation case: the format number passed to IsValidEntry, the entry text, the expected
// result, and a reason used only in the trace.
struct EntryCase {
    int32_t format;
    const char* text;
    bool valid;
    const char* why;
};

// Format 0 needs exactly 15 characters: N or S, two degree digits, minutes with one tenth, then E
// or W, three degree digits and minutes with one tenth. Minutes must be below 60, latitude at most
// 90.0 and longitude at most 180. Formats 1 and 3 accept four letters in either case, format 2
// five letters, and format 4 one to three digits with an optional single tenth.
const EntryCase kEntryCases[] = {
    {0, "N4723.4E00832.1", true, "degrees and minutes with tenths"},
    {0, "S0630.0W10645.0", true, "south and west"},
    {0, "N9000.0E18000.0", true, "pole and date line"},
    {0, "N4723E00832", false, "no tenths"},
    {0, "N4723.4E0832.1", false, "14 characters: longitude degrees short"},
    {0, "N4723.4E00832.10", false, "16 characters"},
    {0, "X4723.4E00832.1", false, "no hemisphere letter"},
    {0, "N4723.4N00832.1", false, "latitude letter for longitude"},
    {0, "N47A3.4E00832.1", false, "letter among the digits"},
    {0, "N4723,4E00832.1", false, "comma for point"},
    {0, "N4760.0E00832.1", false, "60 minutes"},
    {0, "N9100.0E00832.1", false, "latitude beyond the pole"},
    {0, "N9000.1E00832.1", false, "latitude just beyond the pole"},
    {0, "N4723.4E18100.0", false, "longitude beyond 180"},
    {0, "", false, "empty"},
    {1, "KJFK", true, "four letters"},
    {1, "kjfk", true, "lower case letters"},
    {1, "KJF", false, "three letters"},
    {1, "KJFKX", false, "five letters"},
    {1, "KJ1K", false, "digit"},
    {3, "EDDF", true, "four letters"},
    {3, "", false, "empty"},
    {2, "ABCDE", true, "five letters"},
    {2, "ABCD", false, "four letters"},
    {2, "ABCD1", false, "digit"},
    {4, "123", true, "three digits"},
    {4, "123.4", true, "three digits and a tenth"},
    {4, "1", true, "one digit"},
    {4, "1234", false, "four digits"},
    {4, "12.", false, "point without decimal"},
    {4, "12.34", false, "two decimals"},
    {4, ".5", false, "no integer digit"},
    {4, "", false, "empty"},
    {5, "12.5", true, "two digits and a tenth"},
    {5, "123", false, "three digits"},
    {5, "", false, "empty"},
    {6, "12", true, "two digits"},
    {6, "123", false, "three digits"},
    {6, "1.5", false, "decimal point"},
    {6, "", false, "empty"},
    {7, "123", true, "three digits"},
    {7, "12A", false, "letter"},
    {7, "1234", false, "four digits"},
    {7, "", false, "empty"},
    {8, "12/345", true, "two integers"},
    {8, "1/2", true, "shortest pair"},
    {8, "1/", false, "second part missing"},
    {8, "/12", false, "first part missing"},
    {8, "1/2/3", false, "part before the last slash is not a number"},
    {8, "1234/5", false, "four digits before the slash"},
    {8, "12", false, "no slash"},
    {9, "FL350", true, "flight level"},
    {9, "350", true, "three digits"},
    {9, "35", true, "two digits"},
    {9, "5", false, "one digit"},
    {9, "FL35", false, "flight level of two digits"},
    {9, "FL3500", false, "flight level of four digits"},
    {9, "3500", false, "four digits"},
    {9, "", false, "empty"},
    {10, "12", true, "unsigned"},
    {10, "-5", true, "minus"},
    {10, "+15", true, "plus"},
    {10, "+", false, "sign alone"},
    {10, "-123", false, "three digits"},
    {10, "", false, "empty"},
};

TEST(PexValidatorsTest, EntryTable) {
    for (const EntryCase& c : kEntryCases) {
        // The trace names the format, the text and the reason, and EXPECT lets every case run even
        // after one fails.
        SCOPED_TRACE(std::string("format ") + std::to_string(c.format) + " \"" + c.text +
                     "\": " + c.why);
        EXPECT_EQ(PEX::IsValidEntry(c.text, c.format), c.valid);
    }
}

TEST(PexValidatorsTest, UnknownFormatIsLoggedAndFails) {
    TestSupport::LogCapture log;
    // Formats outside 0 to 10, on either side, fail and are logged.
    EXPECT_FALSE(PEX::IsValidEntry("12", 11));
    EXPECT_FALSE(PEX::IsValidEntry("12", -1));
    EXPECT_TRUE(HasLog(log, "error: Unknown PEX data format"));
}

struct PositionCase {
    double latitudeDeg;
    double longitudeDeg;
    const char* text;
};

// Minutes are the fraction times 60, rounded to one tenth. For 47.39, 0.39 × 60 = 23.4; for
// -33.9461, 0.9461 × 60 = 56.77, which gives 56.8; for -151.1772, 0.1772 × 60 = 10.63, which gives
// 10.6. Negative values print S or W with the absolute value.
TEST(PexFormatPositionTest, Table) {
    const PositionCase cases[] = {
        {-6.5, 106.75, "S06\xB0" "30.0 E106\xB0" "45.0"},
        {47.39, 8.535, "N47\xB0" "23.4 E008\xB0" "32.1"},
        {0.0, 0.0, "S00\xB0" "00.0 W000\xB0" "00.0"},  // zero is neither north nor east
        {-33.9461, -151.1772, "S33\xB0" "56.8 W151\xB0" "10.6"},
        // 59.97 minutes would print as 60.0: it carries into the degrees.
        {10.9995, -0.9995, "N11\xB0" "00.0 W001\xB0" "00.0"},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PEX::FormatPosition(c.latitudeDeg, c.longitudeDeg), c.text);
    }
}

TEST(PexFormatPositionTest, NonsenseInputGivesText) {
    // A NaN latitude and a longitude of 1e300 still give text of the usual shape, with zero in
    // every field.
    EXPECT_EQ(PEX::FormatPosition(std::nan(""), 1e300), "S00\xB0" "00.0 E000\xB0" "00.0");
}

TEST_F(PexUnitTest, ValidateEntryShowsInvalidEntryOnFailure) {
    unit.Step();
    Press(unit, {"N4723E00832"});
    // Format 0 fails on text with no tenths. ValidateEntry returns false and covers the entry with
    // INVALID ENTRY, and CLR then brings the typed text back unchanged.
    EXPECT_FALSE(unit.ValidateEntry(0));
    EXPECT_EQ(Scratchpad(), "INVALID ENTRY");
    Press(unit, {"CLR"});
    EXPECT_EQ(Scratchpad(), "N4723E00832");
}

}  // namespace
}  // namespace pex_test
