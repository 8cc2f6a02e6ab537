// Writing classes back to text, and reading what was written.
#include <gtest/gtest.h>

#include "host/config/config_data.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

// Parses into a Data named "mem" and ignores the result. The returned class lives on through its
// shared pointer after the Data goes.
std::shared_ptr<Config::Class> ParseClass(const std::string& text, const char* name) {
    Config::Data data("mem");
    data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return data.root->FindClass(name);
}

}  // namespace

TEST(ConfigWriter, WritesIndentedClassesWithFixedPointNumbers) {
    Config::ClearRegistry();
    auto settings = ParseClass(
        "class Settings { limitFPS = 2; name = \"Main panel\"; ratio = -0.5; list = [1, \"a\"];"
        " class Windows { class W { } } }",
        "Settings");
    ASSERT_TRUE(settings);
    // Lines end in CRLF and each level indents two spaces. Values come first, then a blank line,
    // then the nested classes. An empty body still holds one blank line.
    const std::string expected =
        "class Settings\r\n"
        "{\r\n"
        "  limitFPS = 2.000000;\r\n"
        "  name = \"Main panel\";\r\n"
        "  ratio = -0.500000;\r\n"
        "  list = [1.000000, \"a\"];\r\n"
        "\r\n"
        "  class Windows\r\n"
        "  {\r\n"
        "\r\n"
        "    class W\r\n"
        "    {\r\n"
        "\r\n"
        "    }\r\n"
        "  }\r\n"
        "}\r\n";
    // With indent 0, the class is written at the top level, unindented.
    EXPECT_EQ(Config::Data::ClassToText(*settings, 0), expected);
    Config::ClearRegistry();
}

TEST(ConfigWriter, InheritedValuesAndParentLinksAreNotWritten) {
    Config::ClearRegistry();
    Config::Data data("mem");
    std::string text = "class Base { v = 1; } class Child : Base { w = 2; }";
    data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // Only Child's own w is written: no ": Base" and no inherited v.
    EXPECT_EQ(Config::Data::ClassToText(*data.root->FindClass("Child"), 0),
              "class Child\r\n{\r\n  w = 2.000000;\r\n\r\n}\r\n");
    Config::ClearRegistry();
}

TEST(ConfigWriter, FileRoundTripKeepsEveryValue) {
    Config::ClearRegistry();
    TestSupport::TempFolder folder;
    auto original = ParseClass("class S { a = 1.25; b = \"x y\"; c = [[-3], \"z\"]; class T { d = 4; } }", "S");
    Config::Data writer(folder / "out.txt");
    // Write returns 0 after writing the class to the file.
    ASSERT_EQ(writer.Write(*original), 0);

    Config::Data reader(folder / "out.txt");
    ASSERT_EQ(reader.Load(), Config::kLoadOk);
    auto back = reader.root->FindClass("S");
    ASSERT_TRUE(back);
    // The written file must load back into the same text.
    EXPECT_EQ(Config::Data::ClassToText(*back, 0), Config::Data::ClassToText(*original, 0));

    TestSupport::LogCapture capture;
    Config::Data unwritable(folder / "no/such/folder.txt");
    // A path inside a folder that does not exist makes Write return 2.
    EXPECT_EQ(unwritable.Write(*original), 2);
    Config::ClearRegistry();
}
