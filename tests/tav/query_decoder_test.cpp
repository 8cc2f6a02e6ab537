// Command queries, value fields, number reading and the XML reply writer.
#include <gtest/gtest.h>

#include <climits>

#include "plugins/tav/query_decoder.h"
#include "tests/tav/tav_test_support.h"
#include "tests/support/log_capture.h"
#include "plugins/tav/xml_reply.h"

namespace {

// Pairs are split at "&" and empty pieces are skipped; a later command replaces an earlier one,
// and text ends at white space. A piece without a key, or a missing or empty text before any
// command is read, fails decoding; once a command is read an empty value only ends decoding. Only
// a complete %20 becomes a space.
TEST(QueryDecoder, ReadsCommandAndValueInAnyOrder) {
    struct Case {
        const char* query;
        bool decoded;
        const char* command;
        const char* value;
    } cases[] = {
        {"command=setSimState&value=rate_4", true, "setSimState", "rate_4"},
        {"value=a%20b&command=setPushback", true, "setPushback", "a b"},
        {"command=activate", true, "activate", ""},
        {"", true, "", ""},                                   // empty query: empty command
        {"&&command=activate&&", true, "activate", ""},        // empty pieces skipped
        {"value", false, "", ""},                              // no "=" before any command
        {"command=", false, "", ""},                           // nothing after "="
        {"command=x&value=", true, "x", ""},                   // stops, a command was read
        {"command=x&value=1&bogus", true, "x", "1"},
        {"command=x y&value=1", true, "x", "1"},               // text ends at white space
        {"=x&command=y", false, "", ""},                       // no key
        {"value=%20%20x%2", true, "", "  x%2"},                // only whole escapes become spaces
        {"command=a&command=b", true, "b", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start as "stale", so the expected empty strings show that they are reset
        // even when decoding fails.
        std::string command = "stale", value = "stale";
        EXPECT_EQ(Tav::DecodeQuery(c.query, &command, &value), c.decoded) << c.query;
        EXPECT_EQ(command, c.command) << c.query;
        EXPECT_EQ(value, c.value) << c.query;
    }
}

// An unknown key is logged by name and decoding goes on to the pairs after it.
TEST(QueryDecoder, LogsUnknownKeysAndGoesOn) {
    TestSupport::LogCapture log;
    std::string command, value;
    EXPECT_TRUE(Tav::DecodeQuery("foo=1&command=activate", &command, &value));
    EXPECT_EQ(command, "activate");
    EXPECT_TRUE(log.Contains("Unknown command recieved - foo"));
}

TEST(QueryDecoder, BoundsKeyAndText) {
    std::string command, value;
    // 5000 characters each, more than the limit, so both texts come back cut to exactly
    // kQueryTextMax.
    std::string query = "command=" + std::string(5000, 'c') + "&value=" + std::string(5000, 'v');
    EXPECT_TRUE(Tav::DecodeQuery(query, &command, &value));
    EXPECT_EQ(command.size(), Tav::kQueryTextMax);
    EXPECT_EQ(value.size(), Tav::kQueryTextMax);
}

TEST(ValueFields, SplitAtEveryUnderscore) {
    using Fields = std::vector<std::string>;
    // n underscores give n + 1 fields, keeping the empty ones, so an empty value is one empty
    // field.
    EXPECT_EQ(Tav::SplitFields(""), Fields{""});
    EXPECT_EQ(Tav::SplitFields("rate"), Fields{"rate"});
    EXPECT_EQ(Tav::SplitFields("rate_4"), (Fields{"rate", "4"}));
    EXPECT_EQ(Tav::SplitFields("a__b"), (Fields{"a", "", "b"}));
    EXPECT_EQ(Tav::SplitFields("_"), (Fields{"", ""}));
}

TEST(Numbers, ReadLikeAtoiWithoutOverflow) {
    // ReadInteger skips leading spaces, takes a sign, stops at the first non-digit, gives 0 when
    // there is no digit, and clamps to INT_MAX or INT_MIN. ReadDecimal gives 0 for NaN and for
    // values that overflow.
    EXPECT_EQ(Tav::ReadInteger("42abc"), 42);
    EXPECT_EQ(Tav::ReadInteger("  -7"), -7);
    EXPECT_EQ(Tav::ReadInteger("x1"), 0);
    EXPECT_EQ(Tav::ReadInteger(""), 0);
    EXPECT_EQ(Tav::ReadInteger("99999999999999999999"), INT_MAX);
    EXPECT_EQ(Tav::ReadInteger("-99999999999999999999"), INT_MIN);
    EXPECT_DOUBLE_EQ(Tav::ReadDecimal("2.5kg"), 2.5);
    EXPECT_DOUBLE_EQ(Tav::ReadDecimal("nan"), 0.0);
    EXPECT_DOUBLE_EQ(Tav::ReadDecimal("1e999"), 0.0);
}

TEST(XmlReply, EscapesTextsAndFormatsNumbers) {
    Tav::XmlReply reply;
    // Text escapes <, & and " and drops control characters such as \x01; Real writes six decimals,
    // so 1.5 becomes 1.500000.
    reply.Open("airport").Text("name", "A<B & \"C\"\x01").Integer("n", -3).Real("x", 1.5).Close("airport");
    EXPECT_EQ(reply.Result(),
              "<airport><name>A&lt;B &amp; &quot;C&quot;</name><n>-3</n><x>1.500000</x></airport>");
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply.Result()));
}

}  // namespace
