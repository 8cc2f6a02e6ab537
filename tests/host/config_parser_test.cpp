// The configuration language: values, classes, inheritance and every parse error message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/config/config_data.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using TestSupport::LogCapture;

namespace {

// The file name handed to Data, which appears in every error message that ErrorAt rebuilds.
const char* const kPath = "test.cfg";

struct Parsed {
    int result;
    std::shared_ptr<Config::Class> root;
    std::vector<std::string> messages;
};

// The capture is created before parsing, so it collects every line the parse logs. The returned
// shared_ptr keeps the root alive after the Data object goes.
Parsed ParseText(const std::string& text) {
    LogCapture capture;
    Config::Data data(kPath);
    int result = data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return {result, data.root, capture.Messages()};
}

// ErrorAt(3, 7, "X") gives: error: Config parsing error. File: "test.cfg" Line: "3" Col: "7" - X.
std::string ErrorAt(int line, int column, const std::string& text) {
    return "error: Config parsing error. File: \"" + std::string(kPath) + "\" Line: \"" + std::to_string(line) +
           "\" Col: \"" + std::to_string(column) + "\" - " + text;
}

// The part of an error message after its position.
std::string ErrorText(const std::string& message) {
    // Skips the four characters of the first `" - `. A message without one comes back whole, so a
    // message of another shape fails the comparison in full view.
    size_t dash = message.find("\" - ");
    return dash == std::string::npos ? message : message.substr(dash + 4);
}

class ConfigParser : public ::testing::Test {
protected:
    // Parsed classes land in a global registry that later parses search for parents, so each test
    // starts and ends with it empty.
    void SetUp() override { Config::ClearRegistry(); }
    void TearDown() override { Config::ClearRegistry(); }
};

double NumberOf(const Config::Class& cls, const char* name) {
    // The sentinel is returned when the lookup fails, alongside an expectation failure naming the
    // key.
    double value = -12345.0;
    EXPECT_TRUE(cls.GetNumber(name, &value)) << name;
    return value;
}

}  // namespace

TEST_F(ConfigParser, NumbersInEveryAcceptedForm) {
    struct Case {
        const char* text;
        double value;
    };
    // A minus may be split from its digits by spaces or a line break, and leading zeros still read
    // as decimal. An integer too large saturates at the int64 maximum, converted to double.
    const Case cases[] = {
        {"v = 42;", 42.0},     {"v = -5;", -5.0},  {"v = - 5;", -5.0}, {"v = -\n 5;", -5.0},
        {"v = 3e2;", 300.0},   {"v = 2.5;", 2.5},  {"v = 1.5e-1;", 0.15}, {"v = 007;", 7.0},
        {"v = 99999999999999999999999;", 9223372036854775807.0},  // saturates, no overflow
    };
    for (const Case& c : cases) {
        Parsed parsed = ParseText(c.text);
        ASSERT_EQ(parsed.result, Config::kLoadOk) << c.text;
        EXPECT_DOUBLE_EQ(NumberOf(*parsed.root, "v"), c.value) << c.text;
        // A valid number logs nothing at all.
        EXPECT_TRUE(parsed.messages.empty()) << c.text;
    }
}

TEST_F(ConfigParser, StringsAndNestedArrays) {
    Parsed parsed = ParseText("s = \"a b\tc\";\narr = [1, [2, \"x\"]];\n");
    ASSERT_EQ(parsed.result, Config::kLoadOk);
    std::string text;
    ASSERT_TRUE(parsed.root->GetString("s", &text));
    EXPECT_EQ(text, "a b\tc");
    auto array = parsed.root->FindValue("arr");
    ASSERT_TRUE(array);
    // In these tests, type 3 is an array and type 2 a number, as the parsed values show.
    ASSERT_EQ(array->GetType(), 3);
    const auto& elements = static_cast<const Config::ValueArray&>(*array).elements;
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0]->GetType(), 2);
    EXPECT_EQ(elements[0]->name, "arr") << "elements carry their array's name";
    ASSERT_EQ(elements[1]->GetType(), 3);
    // Numbers print with six decimals, as printf %f does.
    EXPECT_EQ(array->ToText(), "[1.000000, [2.000000, \"x\"]]");
}

TEST_F(ConfigParser, EachSyntaxErrorHasItsMessage) {
    struct Case {
        const char* text;
        const char* error;
        const char* why;
    };
    // A token without a spelling of its own is printed as "ID: " and one raw byte, so the
    // expectations carry those bytes as escapes.
    const Case cases[] = {
        {"v = 1.;", "Expected number or string.", "a dot without digits makes a malformed number"},
        {"v = 1e;", "Expected number or string.", "an exponent without digits"},
        {"v = 1e+2;", "Expected number or string.", "a plus sign is not accepted in an exponent"},
        {"v = [];", "Expected number or string.", "an array needs at least one element"},
        {"v = \"a\nb\";", "Expected number or string.", "a line break inside quotes"},
        {"v = \"open", "Expected number or string.", "a string that never closes"},
        {"v = name;", "Expected number or string.", "a bare word is no value"},
        {"v = #;", "Expected number or string.", "a stray character"},
        {"v = 5", "Expected \";\" but found \"ID: !\"", "end of input instead of the semicolon"},
        {"v = 5 6;", "Expected \";\" but found \"ID: \x02\"", "a second number"},
        {"v 5;", "Expected \"=\" but found \"ID: \x02\"", "the assignment is missing"},
        {"v == 5;", "Expected \"=\" but found \"ID: \x1a\"", "== is a token of its own"},
        {"class { }", "Expected \"ID: $\" but found \"{\"", "a class needs a name"},
        {"class class { }", "Expected \"ID: $\" but found \"ID: '\"", "the keyword is no name"},
        {"class A : { }", "Expected \"ID: $\" but found \"{\"", "a parent needs a name"},
        {"class A ; { }", "Expected \"{\" but found \";\"", "the body must open with a brace"},
        {"class A : A { }", "Unable to inherit from same class.", "a class cannot inherit from itself"},
        {"class B : A { } class A { }", "Unable to find parent class", "the parent must come first"},
        {"v = [1 2];", "Expected \"]\" but found \"ID: \x02\"", "elements need commas"},
        {"= 5;", "Unexpected symbol.", "an item cannot start with ="},
        {"5;", "Unexpected symbol.", "an item cannot start with a number"},
        {"class A { v = 1; } };", "Unexpected symbol.", "a stray closing brace at the top"},
    };
    for (const Case& c : cases) {
        // Cleared per case so that no class registered by one case can act as a parent in a later
        // one.
        Config::ClearRegistry();
        Parsed parsed = ParseText(c.text);
        EXPECT_EQ(parsed.result, Config::kLoadFailed) << c.why;
        // Exactly one message per case: parsing stops at the first error.
        ASSERT_EQ(parsed.messages.size(), 1u) << c.why;
        EXPECT_EQ(ErrorText(parsed.messages[0]), c.error) << c.why;
    }
}

TEST_F(ConfigParser, UnclosedClassFailsWithoutAMessageOfItsOwn) {
    // Input ends inside the class body. The load fails, but nothing is logged, and class A keeps
    // the value read before the end.
    Parsed parsed = ParseText("class A { v = 1;");
    EXPECT_EQ(parsed.result, Config::kLoadFailed);
    EXPECT_TRUE(parsed.messages.empty());
    ASSERT_TRUE(parsed.root->FindClass("A"));
    EXPECT_EQ(NumberOf(*parsed.root->FindClass("A"), "v"), 1.0) << "what was parsed stays";
}

TEST_F(ConfigParser, ErrorPositionCountsEveryLineOnce) {
    // Words followed directly by a line feed are put back and read again.
    Parsed parsed = ParseText("class A\n{\n x = ;\n}");
    ASSERT_EQ(parsed.messages.size(), 1u);
    EXPECT_EQ(parsed.messages[0], ErrorAt(3, 7, "Expected number or string."));

    parsed = ParseText("a = 1;\nb = ;");
    ASSERT_EQ(parsed.messages.size(), 1u);
    EXPECT_EQ(parsed.messages[0], ErrorAt(2, 6, "Expected number or string."));
}

TEST_F(ConfigParser, InheritanceFindsValuesButNotClassesOfTheParent) {
    // Inner is nested in Base, which checks that Child sees Base's values but not its classes.
    Parsed parsed = ParseText(
        "class Base { v = 1; w = 2; class Inner { } }\n"
        "class Child : Base { w = 3; }\n"
        "class Grandchild : Child { }\n");
    ASSERT_EQ(parsed.result, Config::kLoadOk);
    auto child = parsed.root->FindClass("Child");
    auto grandchild = parsed.root->FindClass("Grandchild");
    ASSERT_TRUE(child && grandchild);
    EXPECT_EQ(NumberOf(*child, "v"), 1.0) << "inherited";
    EXPECT_EQ(NumberOf(*child, "w"), 3.0) << "own value first";
    EXPECT_EQ(NumberOf(*grandchild, "v"), 1.0) << "through two levels";
    EXPECT_FALSE(child->FindClass("Inner")) << "nested classes are not inherited";
    double missing;
    EXPECT_FALSE(child->GetNumber("nothing", &missing));
    std::string notAString;
    EXPECT_FALSE(child->GetString("v", &notAString)) << "a number is not a string";
}

TEST_F(ConfigParser, ParentsAreFoundInOuterScopesAndEarlierFiles) {
    // This first parse's Data is gone, but class Shared stays in the registry for the next parse.
    ASSERT_EQ(ParseText("class Shared { colour = \"amber\"; }").result, Config::kLoadOk);
    Parsed parsed = ParseText(
        "class Local { size = 2; }\n"
        "class Outer { class Inner { class Deep : Local { } } class Other : Shared { } }\n");
    ASSERT_EQ(parsed.result, Config::kLoadOk) << (parsed.messages.empty() ? "" : parsed.messages[0]);
    auto outer = parsed.root->FindClass("Outer");
    auto deep = outer->FindClass("Inner")->FindClass("Deep");
    EXPECT_EQ(NumberOf(*deep, "size"), 2.0) << "parent found two scopes out";
    std::string colour;
    EXPECT_TRUE(outer->FindClass("Other")->GetString("colour", &colour)) << "parent from an earlier file";
    EXPECT_EQ(colour, "amber");
    // The registry hands back the very object in the tree, compared by pointer.
    EXPECT_EQ(Config::FindRegisteredClass("Outer"), outer);
    EXPECT_EQ(Config::FindRegisteredClass("Shared")->name, "Shared");
}

TEST_F(ConfigParser, ClassKeywordIsCaseSensitiveAndPairsAreTokens) {
    // Only the lowercase whole word is the keyword. "Class" and "classes" are ordinary value
    // names.
    Parsed parsed = ParseText("Class = 1; classes = 2;");
    ASSERT_EQ(parsed.result, Config::kLoadOk);
    EXPECT_EQ(NumberOf(*parsed.root, "Class"), 1.0);
    EXPECT_EQ(NumberOf(*parsed.root, "classes"), 2.0);
}

TEST_F(ConfigParser, DuplicateNamesTakeTheFirst) {
    // The second v and the second A are both ignored, so A never gets x.
    Parsed parsed = ParseText("v = 1; v = 2; class A { } class A { x = 1; }");
    ASSERT_EQ(parsed.result, Config::kLoadOk);
    EXPECT_EQ(NumberOf(*parsed.root, "v"), 1.0);
    EXPECT_FALSE(parsed.root->FindClass("A")->FindValue("x"));
}

TEST_F(ConfigParser, FailedFileStillRegistersWhatItParsed) {
    TestSupport::TempFolder folder;
    // Good is registered before Bad's error stops the load.
    TestSupport::WriteTextFile(folder / "c.txt", "class Good { v = 1; } class Bad { v = ; }");
    LogCapture capture;
    Config::Data data(folder / "c.txt");
    EXPECT_EQ(data.Load(), Config::kLoadFailed);
    EXPECT_TRUE(Config::FindRegisteredClass("Good"));
    EXPECT_EQ(data.root->name, folder / "c.txt") << "the root is named after its file";

    Config::Data missing(folder / "missing.txt");
    EXPECT_EQ(missing.Load(), Config::kLoadFailed);
    // Two roots: the one from c.txt and the empty one from missing.txt.
    EXPECT_EQ(Config::RegisteredRoots().size(), 2u) << "an unreadable file registers its empty root too";
}

TEST_F(ConfigParser, DeepNestingIsAnErrorNotACrash) {
    // Arrays nested 100000 deep must end in a single depth error rather than unbounded recursion.
    std::string arrays = "v = " + std::string(100000, '[') + "1" + std::string(100000, ']') + ";";
    Parsed parsed = ParseText(arrays);
    EXPECT_EQ(parsed.result, Config::kLoadFailed);
    ASSERT_EQ(parsed.messages.size(), 1u);
    EXPECT_EQ(ErrorText(parsed.messages[0]), "Nesting too deep.");

    std::string classes;
    // Unlike the single unclosed class earlier, this one reports the nesting error as its one
    // message.
    for (int i = 0; i < 100000; ++i) classes += "class C {";
    parsed = ParseText(classes);
    EXPECT_EQ(parsed.result, Config::kLoadFailed);
    ASSERT_EQ(parsed.messages.size(), 1u);
    EXPECT_EQ(ErrorText(parsed.messages[0]), "Nesting too deep.");
}
