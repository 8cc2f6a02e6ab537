// Case-insensitive path lookup: exact paths first, then each component matched ignoring case,
// with backslashes as separators; nothing is invented for paths that match nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/path_lookup.h"
#include "tests/support/temp_folder.h"

using Platform::FindPathIgnoringCase;
using TestSupport::TempFolder;

namespace {

// A tree like the build's: data/tex/DSP.tex, data/SND/Traffic.sndx, data/html/index.htmlx.
class PathLookup : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::MakeFolders(root / "data/tex");
        TestSupport::MakeFolders(root / "data/SND");
        TestSupport::MakeFolders(root / "data/html");
        for (const char* file : {"data/tex/DSP.tex", "data/SND/Traffic.sndx", "data/html/index.htmlx"})
            TestSupport::WriteTextFile(root / file, "x");
    }
    TempFolder root;
};

}  // namespace

TEST_F(PathLookup, FindsTheFileWhateverTheSpelling) {
    struct Case {
        const char* asked;
        const char* found;  // relative to the root
    };
    const Case cases[] = {
        {"data/tex/DSP.tex", "data/tex/DSP.tex"},
        {"Data/tex/DSP.tex", "data/tex/DSP.tex"},
        {"DATA/TEX/dsp.TEX", "data/tex/DSP.tex"},
        {"data\\SND\\Traffic.sndx", "data/SND/Traffic.sndx"},
        {"Data\\snd\\TRAFFIC.SNDX", "data/SND/Traffic.sndx"},
        {"data//html/./INDEX.htmlx", "data/html/./index.htmlx"},  // "." kept, "//" folded
        {"data/html/../tex/DSP.tex", "data/html/../tex/DSP.tex"},  // exact: taken as given
        {"Data/HTML/../Tex/DSP.tex", "data/html/../tex/DSP.tex"},
        {"DATA/tex", "data/tex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(FindPathIgnoringCase(root.Path() + "/" + c.asked), root.Path() + "/" + c.found);
    }
}

TEST_F(PathLookup, RelativePathsResolveFromTheWorkingFolder) {
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(root.Path().c_str()), 0);
    std::string exact = FindPathIgnoringCase("data/tex/DSP.tex");
    std::string folded = FindPathIgnoringCase("Data\\Tex\\dsp.tex");
    std::string missing = FindPathIgnoringCase("Data/tex/YAD.tex");
    ASSERT_EQ(chdir(previous), 0);
    free(previous);
    EXPECT_EQ(exact, "data/tex/DSP.tex");
    EXPECT_EQ(folded, "data/tex/DSP.tex");
    EXPECT_EQ(missing, "");
}

TEST_F(PathLookup, PathsThatMatchNothingGiveEmpty) {
    const char* cases[] = {
        "data/tex/YAD.tex",          // no such file
        "data/texture/DSP.tex",      // no such folder
        "data/tex/DSP.tex/more",     // a file used as a folder
        "data/tex/DSP.te",           // a prefix of a name is no match
        "data/tex/DSP.texx",
        "nothing",
    };
    for (const char* asked : cases) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(FindPathIgnoringCase(root.Path() + "/" + asked), "");
    }
    EXPECT_EQ(FindPathIgnoringCase(""), "");
}

TEST_F(PathLookup, ExactSpellingWinsOverOtherCases) {
    TestSupport::MakeFolders(root / "Data/tex");
    TestSupport::WriteTextFile(root / "Data/tex/DSP.tex", "upper");
    EXPECT_EQ(FindPathIgnoringCase(root / "Data/tex/DSP.tex"), root / "Data/tex/DSP.tex");
    EXPECT_EQ(FindPathIgnoringCase(root / "data/tex/DSP.tex"), root / "data/tex/DSP.tex");
    // Neither spelling asked: the first in byte order ("Data" < "data"), every time.
    EXPECT_EQ(FindPathIgnoringCase(root / "DATA/tex/DSP.tex"), root / "Data/tex/DSP.tex");
}

TEST_F(PathLookup, DotDotIsFollowedLiterallyNotMatched) {
    // ".." is never compared against names; a path that climbs out goes exactly where it says.
    TempFolder outside;
    TestSupport::WriteTextFile(outside / "secret.txt", "x");
    std::string climb = root.Path() + "/DATA/../../" + outside.Path().substr(outside.Path().rfind('/') + 1) + "/SECRET.TXT";
    std::string found = FindPathIgnoringCase(climb);
    EXPECT_EQ(found, root.Path() + "/data/../../" + outside.Path().substr(outside.Path().rfind('/') + 1) + "/secret.txt");
}
