// The logger: repeat folding, truncation, line format, the Log.txt sink and critical errors.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "shared/debug/debug.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using TestSupport::LogCapture;

namespace {

// Every call uses the same "%s" format and the same text, so the logger sees identical messages
// back to back and folds them.
void LogN(int count, const char* message) {
    for (int i = 0; i < count; ++i) Log(kLogInfo, "Test", "%s", message);
}

}  // namespace

// Identical messages fold in blocks of 101: one is printed, the next 100 are counted, then the
// text is repeated as a warning with the count and the following one is printed as info again.
// Traced: 1 + 100 + 1 + 100 + 1 + 47 = 250, and the last 47 are reported only when "other"
// arrives.
TEST(LogFolding, FloodOfOneMessageSurfacesEvery101Messages) {
    LogCapture capture;
    LogN(250, "same");
    Log(kLogInfo, "Test", "other");
    const std::vector<std::string> expected = {
        "info: same",
        "warning: same", "warning: <Last message was repeated 100 times>", "info: same",
        "warning: same", "warning: <Last message was repeated 100 times>", "info: same",
        "warning: same", "warning: <Last message was repeated 47 times>", "info: other",
    };
    EXPECT_EQ(capture.Messages(), expected);
}

// Folding compares the formatted text, not the format string: the two a.so lines fold as one
// repeat, while b.so differs only in its argument, so it ends the run and is printed.
TEST(LogFolding, SameFormatWithDifferentArgumentsIsNotFolded) {
    LogCapture capture;
    Log(kLogInfo, "Plugins", "Loading plugin - %s", "Plugins/a.so");
    Log(kLogInfo, "Plugins", "Loading plugin - %s", "Plugins/a.so");
    Log(kLogInfo, "Plugins", "Loading plugin - %s", "Plugins/b.so");
    const std::vector<std::string> expected = {
        "info: Loading plugin - Plugins/a.so",
        "warning: Loading plugin - Plugins/a.so",
        "warning: <Last message was repeated 1 times>",
        "info: Loading plugin - Plugins/b.so",
    };
    EXPECT_EQ(capture.Messages(), expected);
}

// The 5000 characters come back as exactly 4095 after the level word, so the cut applies to the
// message text.
TEST(LogFormat, LongMessageIsCutTo4095Characters) {
    LogCapture capture;
    std::string longText(5000, 'a');
    Log(kLogWarning, "Test", "%s", longText.c_str());
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0], "warning: " + std::string(4095, 'a'));
}

// Lines() gives the raw line with its time stamp, while Messages() gives the shorter "word: text"
// form used elsewhere.
TEST(LogFormat, LineCarriesTimeStampLevelWordAndCrLf) {
    struct Case {
        int level;
        const char* word;
    };
    // Levels 7 and -1 have no word and still produce a line, with empty parentheses where the word
    // goes.
    const Case cases[] = {{0, "info"}, {1, "warning"}, {2, "error"}, {7, ""}, {-1, ""}};
    for (const Case& c : cases) {
        LogCapture capture;
        Log(c.level, "Test", "level %d", c.level);
        ASSERT_EQ(capture.Lines().size(), 1u);
        std::regex form(R"(\(\d{4}/\d{2}/\d{2}, \d{2}:\d{2}:\d{2}\.\d{3}\) - \()" + std::string(c.word) +
                        R"(\) - level -?\d+\r\n)");
        EXPECT_TRUE(std::regex_match(capture.Lines()[0], form)) << capture.Lines()[0];
    }
}

TEST(LogFormat, NullFormatIsIgnored) {
    LogCapture capture;
    const char* none = nullptr;
    Log(kLogError, "Test", none, 1);
    EXPECT_TRUE(capture.Lines().empty());
}

// The sink finds no user folder at its first message and writes no Log.txt even after the folder
// appears, so that outcome holds for the sink's whole life.
TEST(LogSink, NoUserFolderMeansNoLogFileForTheWholeRun) {
    TestSupport::TempHome home;
    Debug::DebugImpl sink;
    IDebug* previous = GetDebugSink();
    SetDebugSink(&sink);
    // Clears the repeat state, so a message left over from an earlier test cannot fold with
    // "first".
    ResetLogFolding();
    Log(kLogInfo, "Test", "first");
    home.CreateUserFolder();
    Log(kLogInfo, "Test", "second, folder now exists");
    SetDebugSink(previous);
    EXPECT_FALSE(TestSupport::FileExists(home.UserFolder() + "/Log.txt"));
}

// Two sinks in turn stand for two runs. Each appends to the same Log.txt and writes a separator
// line of 110 '=' before its first message.
TEST(LogSink, EachRunAppendsBelowItsSeparator) {
    TestSupport::TempHome home;
    home.CreateUserFolder();
    IDebug* previous = GetDebugSink();
    for (const char* message : {"first run", "second run"}) {
        Debug::DebugImpl sink;  // a fresh sink is a fresh run
        SetDebugSink(&sink);
        ResetLogFolding();
        Log(kLogInfo, "Test", "%s", message);
    }
    SetDebugSink(previous);
    std::string text = TestSupport::ReadTextFile(home.UserFolder() + "/Log.txt");
    std::vector<std::string> messages;
    size_t start = 0;
    // Splits the file at CR LF. A piece without one fails the assertion, so a missing line ending
    // is caught.
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CRLF";
        messages.push_back(TestSupport::StripLogLine(text.substr(start, end + 2 - start)));
        start = end + 2;
    }
    const std::string separator = "info: " + std::string(110, '=');
    const std::vector<std::string> expected = {separator, "info: first run", separator, "info: second run"};
    EXPECT_EQ(messages, expected);
}

// A critical message is logged at its own level, followed by an info line and an error line, and
// then the process exits with code 1. The regex is matched against the child's stderr.
TEST(CriticalErrorDeathTest, LogsTerminatesAndExitsWithOne) {
    // The child must see this test's home folder, so it is forked, not re-run.
    GTEST_FLAG_SET(death_test_style, "fast");
    TestSupport::TempHome home;
    home.CreateUserFolder();
    EXPECT_EXIT(
        {
            Debug::DebugImpl sink;
            SetDebugSink(&sink);
            ResetLogFolding();
            Log(kLogCritical, "Test", "boom %d", 7);
        },
        ::testing::ExitedWithCode(1), "Critical error: boom 7");
    std::string text = TestSupport::ReadTextFile(home.UserFolder() + "/Log.txt");
    std::vector<std::string> messages;
    // Unlike the loop above, this one stops at the last CR LF and ignores any unterminated tail.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        messages.push_back(TestSupport::StripLogLine(text.substr(start, end + 2 - start)));
    const std::vector<std::string> expected = {
        "info: " + std::string(110, '='),
        "critical error: boom 7",
        "info: Critical error - boom 7",
        "error: Application terminated",
    };
    EXPECT_EQ(messages, expected);
}
