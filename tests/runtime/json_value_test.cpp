// The JSON reader of the sample-region data: nested values, numbers, escapes, and malformed text
// reported with the line it went wrong on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shared/json/json_value.h"

namespace {

TEST(JsonValue, ReadsNestedObjectsAndArrays) {
    const std::string text = R"({
  "airports": [
    {"ident": "KJFK", "elevation_ft": 13, "ils": [{"runway": "04L", "dme": {"latitude": 40.6}}]},
    {"ident": "KEWR", "closed": false, "note": null, "runways": []}
  ],
  "count": 2
})";
    std::string error;
    // Parse returns a null pointer on failure and puts the reason in error, which the assertion
    // then prints.
    std::unique_ptr<JsonValue> root = JsonValue::Parse(text, &error);
    ASSERT_TRUE(root) << error;
    // Object members are looked up by name with operator[]. Arrays hold pointers to their
    // elements, hence the dereferences. Every number is a double, so 13 compares as 13.0.
    const JsonValue& airports = (*root)["airports"];
    ASSERT_EQ(airports.kind, JsonValue::Kind::kArray);
    ASSERT_EQ(airports.array.size(), 2u);
    const JsonValue& kjfk = *airports.array[0];
    EXPECT_EQ(kjfk["ident"].String(), "KJFK");
    EXPECT_EQ(kjfk["elevation_ft"].Number(), 13.0);
    EXPECT_EQ((*kjfk["ils"].array[0])["runway"].String(), "04L");
    EXPECT_EQ((*kjfk["ils"].array[0])["dme"]["latitude"].Number(), 40.6);
    const JsonValue& kewr = *airports.array[1];
    EXPECT_EQ(kewr["closed"].kind, JsonValue::Kind::kBool);
    EXPECT_FALSE(kewr["closed"].boolean);
    EXPECT_TRUE(kewr["note"].IsNull());
    EXPECT_EQ(kewr["runways"].kind, JsonValue::Kind::kArray);
    EXPECT_TRUE(kewr["runways"].array.empty());
    EXPECT_EQ((*root)["count"].Number(), 2.0);
}

// Lookups never fail. A missing member gives a null value that can be indexed again, and a value
// of the wrong kind gives a fallback: "" for String() and the passed default for Number().
TEST(JsonValue, MissingOrMistypedMembersGiveTheFallback) {
    std::unique_ptr<JsonValue> root = JsonValue::Parse(R"({"ident": 7, "range": "far"})");
    ASSERT_TRUE(root);
    EXPECT_TRUE((*root)["absent"].IsNull());
    EXPECT_TRUE((*root)["absent"]["deeper"].IsNull());
    EXPECT_EQ((*root)["ident"].String(), "");
    EXPECT_EQ((*root)["range"].Number(18.0), 18.0);
}

struct ScalarCase {
    const char* name;
    const char* text;
    // Each case uses only one of number and chars, depending on which loop reads it.
    double number;      // for numbers
    const char* chars;  // for strings
};

TEST(JsonValue, NumbersAndEscapes) {
    const ScalarCase numbers[] = {
        {"zero", "0", 0.0, nullptr},
        {"negative fraction", "-12.5", -12.5, nullptr},
        {"exponent", "1e3", 1000.0, nullptr},
        {"signed capital exponent", "2.5E-2", 0.025, nullptr},
        {"coordinates keep their digits", "-73.778925", -73.778925, nullptr},
    };
    for (const ScalarCase& c : numbers) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Each number is parsed as the only element of an array, and the size check confirms that
        // exactly one element came out.
        std::unique_ptr<JsonValue> value = JsonValue::Parse(std::string("[") + c.text + "]", &error);
        ASSERT_TRUE(value) << error;
        ASSERT_EQ(value->array.size(), 1u);
        EXPECT_EQ(value->array[0]->kind, JsonValue::Kind::kNumber);
        EXPECT_DOUBLE_EQ(value->array[0]->Number(), c.number);
    }
    const ScalarCase strings[] = {
        {"quote, backslash and slash", R"("a\"b\\c\/d")", 0, "a\"b\\c/d"},
        {"control escapes", R"("\b\f\n\r\t")", 0, "\b\f\n\r\t"},
        {"ASCII by code", R"("\u0041")", 0, "A"},
        {"two-byte UTF-8", R"("\u00e9")", 0, "\xc3\xa9"},
        {"three-byte UTF-8", R"("\u20AC")", 0, "\xe2\x82\xac"},
        {"raw UTF-8 passes through", "\"Z\xc3\xbcrich\"", 0, "Z\xc3\xbcrich"},
    };
    for (const ScalarCase& c : strings) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::unique_ptr<JsonValue> value = JsonValue::Parse(c.text, &error);
        ASSERT_TRUE(value) << error;
        EXPECT_EQ(value->kind, JsonValue::Kind::kString);
        EXPECT_EQ(value->String(), c.chars);
    }
}

struct BadCase {
    const char* why;
    std::string text;
    const char* error;
};

TEST(JsonValue, MalformedTextIsRefusedWithItsLine) {
    const BadCase cases[] = {
        {"nothing at all", "", "unexpected end at line 1"},
        {"string runs to the end", "{\n  \"ident\": \"KJ", "bad string at line 2"},
        {"unknown escape", "[\n\n\"a\\q\"]", "bad string at line 3"},
        {"member without ':'", "{\n\"a\" 1}", "':' expected at line 2"},
        {"member name not a string", "{\n  ident: 1}", "bad member name at line 2"},
        {"member without a value", "{\"a\":\n}", "value expected at line 2"},
        {"array not closed", "[1,\n2\n", "',' or ']' expected at line 3"},
        {"object not closed", "{\"a\": 1\n\"b\": 2}", "',' or '}' expected at line 2"},
        {"text after the document", "{}\n\nx", "trailing characters at line 3"},
        {"misspelt literal", "[tru]", "value expected at line 1"},
        {"plus sign is not JSON", "[+1]", "value expected at line 1"},
        {"infinity is not JSON", "[inf]", "value expected at line 1"},
        {"not-a-number is not JSON", "[-nan]", "value expected at line 1"},
        {"fraction without digits", "[1.]", "value expected at line 1"},
        {"exponent without digits", "[1e]", "value expected at line 1"},
        {"hexadecimal is not JSON", "[0x10]", "',' or ']' expected at line 1"},
        {"nesting past the limit", std::string(100, '['), "nesting too deep at line 1"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error;
        // A failed parse gives no value, and error holds exactly the listed text.
        EXPECT_FALSE(JsonValue::Parse(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
