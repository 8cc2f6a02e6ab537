// The file layer: whole-file reads and writes, listing, the user folder, and the exact failure
// messages each operation logs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shared/file/file.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using TestSupport::LogCapture;
using TestSupport::TempFolder;

// An empty file reads as an engaged optional with no bytes. That is how success is told apart from
// failure, where the optional is empty.
TEST(WholeFile, EmptyFileGivesEmptyArray) {
    TempFolder folder;
    TestSupport::WriteTextFile(folder / "empty.bin", "");
    auto bytes = ReadWholeFile(folder / "empty.bin");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->empty());
}

// The data holds zero, 255, CR and LF bytes. Getting them back unchanged shows that both calls
// move raw bytes with no text translation.
TEST(WholeFile, WriteThenReadGivesTheSameBytes) {
    TempFolder folder;
    std::vector<uint8_t> data = {0, 1, 2, 255, '\r', '\n', 0};
    ASSERT_TRUE(WriteWholeFile(folder / "data.bin", data));
    auto back = ReadWholeFile(folder / "data.bin");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, data);
}

// A failed read logs twice: first the open step with "for read.", then the whole-file call's own
// message naming the path.
TEST(WholeFile, MissingFileLogsTwoErrors) {
    TempFolder folder;
    LogCapture capture;
    std::string path = folder / "missing.txt";
    EXPECT_FALSE(ReadWholeFile(path).has_value());
    const std::vector<std::string> expected = {
        "error: Unable to open file \"" + path + "\" for read.",
        "error: Unable to open file \"" + path + "\"",
    };
    EXPECT_EQ(capture.Messages(), expected);
}

// With a folder the failure comes from the read step, not the open step, and the whole-file call
// then adds its own message.
TEST(WholeFile, ReadingAFolderFailsAsAnUnreadableFile) {
    TempFolder folder;
    LogCapture capture;
    EXPECT_FALSE(ReadWholeFile(folder.Path()).has_value());
    const std::vector<std::string> expected = {
        "error: Unable to read from file.",
        "error: Unable to read whole file \"" + folder.Path() + "\"",
    };
    EXPECT_EQ(capture.Messages(), expected);
}

// An existing target gets a warning whose text itself starts with "Warning:". The shorter new
// content replaces all of the old, not just its start.
TEST(WholeFile, OverwritingWarnsAndSucceeds) {
    TempFolder folder;
    std::string path = folder / "config.txt";
    TestSupport::WriteTextFile(path, "old contents that are longer");
    LogCapture capture;
    ASSERT_TRUE(WriteWholeFile(path, std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"warning: Warning: File \"" + path + "\" overridden."});
    EXPECT_EQ(TestSupport::ReadTextFile(path), "new");
}

// /dev/full exists, so the overwrite warning comes first. The write then fails, and two errors
// follow before false is returned.
TEST(WholeFile, FailedWriteReturnsFalseAfterBothMessages) {
    LogCapture capture;
    // Every write to /dev/full fails with "no space".
    EXPECT_FALSE(WriteWholeFile("/dev/full", std::vector<uint8_t>(16, 'x')));
    const std::vector<std::string> expected = {
        "warning: Warning: File \"/dev/full\" overridden.",
        "error: Unable to write to file.",
        "error: Unable to write whole file \"/dev/full\"",
    };
    EXPECT_EQ(capture.Messages(), expected);
}

// Creating a file in a missing folder reports the system error number, here 2 for a path that does
// not exist, and then the outer open message.
TEST(WholeFile, CreateInMissingFolderNamesTheSystemError) {
    TempFolder folder;
    LogCapture capture;
    std::string path = folder / "no/such/file.txt";
    EXPECT_FALSE(WriteWholeFile(path, std::vector<uint8_t>{1}));
    const std::vector<std::string> expected = {
        "error: Unable to create file \"" + path + "\" error 2",
        "error: Unable to open file \"" + path + "\"",
    };
    EXPECT_EQ(capture.Messages(), expected);
}

// Append mode writes at the current end, so two separate opens leave "abcd". Close reports false
// when no file is open.
TEST(FileDirect, AppendOpenFailureAndCloseResults) {
    TempFolder folder;
    LogCapture capture;
    FileDirect file;
    std::string path = folder / "missing-folder/log.txt";
    EXPECT_FALSE(file.OpenForAppend(path));
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"error: Unable to open file \"" + path + "\" error 2"});
    EXPECT_FALSE(file.Close()) << "nothing was open";

    ASSERT_TRUE(file.OpenForAppend(folder / "log.txt"));
    EXPECT_EQ(file.Write("ab", 2), 2);
    EXPECT_TRUE(file.Close());
    ASSERT_TRUE(file.OpenForAppend(folder / "log.txt"));
    EXPECT_EQ(file.Write("cd", 2), 2) << "appends at the end";
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(TestSupport::ReadTextFile(folder / "log.txt"), "abcd");
}

namespace {

// Counts this process's open descriptors through the Linux /proc listing. Only the difference
// between two calls is used, so any fixed offset cancels out.
size_t OpenDescriptors() {
    std::vector<std::string> entries;
    ListFiles("/proc/self/fd", &entries, false);
    return entries.size();
}

}  // namespace

// Opening again while open replaces the handle; the old one is closed, not leaked.
TEST(FileDirect, OpeningAgainClosesTheOldHandle) {
    TempFolder folder;
    TestSupport::WriteTextFile(folder / "a", "first");
    TestSupport::WriteTextFile(folder / "b", "second");
    FileDirect file;
    ASSERT_TRUE(file.OpenForRead(folder / "a"));
    // The baseline is taken with one file already open, so it includes the handle that the loop
    // keeps replacing.
    size_t open = OpenDescriptors();
    // There are sixty reopenings across the read, append and create modes. A single leaked handle
    // would raise the count compared below.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(file.OpenForRead(folder / (i % 2 ? "a" : "b")));
        ASSERT_TRUE(file.OpenForAppend(folder / "log"));
        ASSERT_TRUE(file.Create(folder / "c"));
    }
    EXPECT_EQ(OpenDescriptors(), open);
    ASSERT_TRUE(file.OpenForRead(folder / "b"));
    char buffer[8] = {};
    // The 8-byte buffer is larger than the 6-byte file, so Read returns only the 6 bytes that
    // exist.
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 6u);
    EXPECT_EQ(std::string(buffer, 6), "second") << "reads the file opened last";
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());
}

// Replacing a file goes through a temporary file beside it: the old file stays whole on
// failure, and nothing is left behind either way.
TEST(WholeFile, ReplaceSwapsTheWholeFileOrNothing) {
    TempFolder folder;
    TestSupport::WriteTextFile(folder / "settings.txt", "old");
    const std::string text = "new settings";
    ASSERT_TRUE(ReplaceWholeFile(folder / "settings.txt", text.data(), text.size()));
    EXPECT_EQ(TestSupport::ReadTextFile(folder / "settings.txt"), text);
    struct stat info;
    ASSERT_EQ(stat((folder / "settings.txt").c_str(), &info), 0);
    // The replaced file ends up with permission bits 0644.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ASSERT_TRUE(ReplaceWholeFile(folder / "fresh.txt", "", 0)) << "also creates a file";
    EXPECT_EQ(TestSupport::ReadTextFile(folder / "fresh.txt"), "");

    // A folder in the way: the rename fails and the folder stays as it was.
    TestSupport::MakeFolders(folder / "in-the-way/inside");
    LogCapture capture;
    EXPECT_FALSE(ReplaceWholeFile(folder / "in-the-way", text.data(), text.size()));
    // The message names the target path followed by the system error.
    EXPECT_TRUE(capture.Contains("Unable to write whole file \"" + (folder / "in-the-way") + "\" error", true));
    EXPECT_TRUE(IsFolder(folder / "in-the-way/inside"));
    // A missing folder: not even the temporary file can be made.
    EXPECT_FALSE(ReplaceWholeFile(folder / "missing/settings.txt", text.data(), text.size()));
    // The temporary file is named after the target with ".tmp-" and a suffix appended, in the same
    // folder.
    EXPECT_TRUE(capture.Contains("Unable to create file \"" + (folder / "missing/settings.txt.tmp-"), true));

    // Only the two real files remain. in-the-way is absent because the flat listing returns files,
    // not folders.
    std::vector<std::string> files;
    ListFiles(folder.Path(), &files, false);
    EXPECT_EQ(files, (std::vector<std::string>{folder / "fresh.txt", folder / "settings.txt"}));
}

TEST(FileDirect, SeekThenReadFromOffset) {
    TempFolder folder;
    TestSupport::WriteTextFile(folder / "f", "0123456789");
    FileDirect file;
    ASSERT_TRUE(file.OpenForRead(folder / "f"));
    ASSERT_TRUE(file.Seek(6));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 4u) << "a read past the end returns what is there";
    EXPECT_EQ(std::string(buffer, 4), "6789");
}

// Full paths are sorted by byte value, so "C.txt" comes before "a.so", and when recursing
// "sub/deeper/deep.so" comes before "sub/inner.so". Folders never appear, only files.
TEST(ListFiles, OwnFilesOnlyUnlessRecursiveAndSortedByName) {
    TempFolder folder;
    TestSupport::MakeFolders(folder / "sub/deeper");
    for (const char* name : {"b.so", "a.so", "C.txt", "sub/inner.so", "sub/deeper/deep.so"})
        TestSupport::WriteTextFile(folder / name, "x");

    std::vector<std::string> flat;
    ASSERT_TRUE(ListFiles(folder.Path(), &flat, false));
    EXPECT_EQ(flat, (std::vector<std::string>{folder / "C.txt", folder / "a.so", folder / "b.so"}));

    std::vector<std::string> all;
    ASSERT_TRUE(ListFiles(folder.Path(), &all, true));
    EXPECT_EQ(all, (std::vector<std::string>{folder / "C.txt", folder / "a.so", folder / "b.so",
                                             folder / "sub/deeper/deep.so", folder / "sub/inner.so"}));
}

// A missing folder returns false, leaves the vector empty and logs a warning rather than an error.
TEST(ListFiles, MissingFolderWarnsAndFails) {
    TempFolder folder;
    LogCapture capture;
    std::vector<std::string> files;
    EXPECT_FALSE(ListFiles(folder / "nope", &files, false));
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"warning: Can not list directory : " + (folder / "nope")});
}

// GetUserFolder is worked out again on each call. XDG_DOCUMENTS_DIR in the environment wins, then
// user-dirs.dirs with $HOME expanded, then ~/Documents, and "Varnel" is appended to whichever is
// found.
TEST(UserFolder, FollowsTheDesktopsDocumentsFolder) {
    TestSupport::TempHome home;
    EXPECT_EQ(GetUserFolder(), home.Path() + "/Documents/Varnel") << "default: ~/Documents";

    TestSupport::MakeFolders(home.Path() + "/.config");
    TestSupport::WriteTextFile(home.Path() + "/.config/user-dirs.dirs",
                               "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(GetUserFolder(), home.Path() + "/Dokumente/Varnel") << "user-dirs.dirs";

    // The argument 1 overwrites any value already set. The variable is removed afterwards, so
    // later code sees the file or the default again.
    setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
    EXPECT_EQ(GetUserFolder(), "/srv/docs/Varnel") << "the environment wins";
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(AppendSeparator("/a/b"), "/a/b/");
}
