// The asset loaders: records come back as written, under exact and case-folded paths, and every
// rejected file fails with its kind's exact messages.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/assets/asset_names.h"
#include "shared/assets/asset_reader.h"
#include "shared/assets/asset_writer.h"
#include "tests/assets/asset_fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using Assets::AssetStatus;
using TestSupport::LogCapture;
using TestSupport::TempFolder;

namespace {

// One kind as the loaders see it: how to load, its messages, a valid file of it.
struct KindCase {
    const char* kind;
    const char* fileName;  // as stored on disk
    std::function<AssetStatus(const std::string&)> load;
    // Builds a valid file storing the given name, which the loader compares with the base name of
    // the path it reads.
    std::function<std::vector<uint8_t>(const std::string& name)> validFile;
    // The kind whose key enciphers the file; the tests use it to plant plain bytes and to build
    // the wrong-key case.
    Assets::AssetKind cipher;
    std::string loading, cannotOpen, badData;  // "%s" replaced by the path; empty: no line
};

// Only the first "%s" is replaced; an empty pattern stays empty.
std::string Format(const std::string& pattern, const std::string& path) {
    if (pattern.empty()) return pattern;
    size_t at = pattern.find("%s");
    return pattern.substr(0, at) + path + pattern.substr(at + 2);
}

// Font has no cannot-open pattern, so a missing font logs only its loading line.
std::vector<KindCase> Kinds() {
    return {
        {"texture", "DSP.tex",
         [](const std::string& p) { Assets::TextureAsset t; return Assets::LoadTextureAsset(p, &t); },
         [](const std::string& n) { return Assets::EncodeTextureAsset(AssetTests::MakeTexture(n, 3, 2)); },
         Assets::AssetKind::kTexture, "info: Loading texture '%s'", "error: Can not open texture %s for loading",
         "error: Error loading texture data %s"},
        {"sound", "Traffic.sndx",
         [](const std::string& p) { Assets::SoundAsset s; return Assets::LoadSoundAsset(p, &s); },
         [](const std::string& n) { return Assets::EncodeSoundAsset(AssetTests::MakeSound(n, 10)); },
         Assets::AssetKind::kSound, "info: Loading sound '%s'", "error: Can not open sound %s for loading",
         "error: Error loading sound data %s"},
        {"font", "ORDA_LCD.ttfx",
         [](const std::string& p) { Assets::FontAsset f; return Assets::LoadFontAsset(p, &f); },
         [](const std::string& n) { return Assets::EncodeFontAsset(AssetTests::MakeFont(n, 64)); },
         Assets::AssetKind::kFont, "info: Loading font '%s'", "", "error: Unable to install font - %s"},
    };
}

// The loading line is always expected, and the failure line only when its pattern is non-empty; a
// missing "DSP.tex" gives the loading line, then "error: Can not open texture <path> for loading".
std::vector<std::string> Expected(const KindCase& k, const std::string& last, const std::string& path) {
    std::vector<std::string> lines = {Format(k.loading, path)};
    if (!last.empty()) lines.push_back(Format(last, path));
    return lines;
}

// Cuts at the last dot: "ORDA_LCD.ttfx" gives "ORDA_LCD". With no dot, rfind gives npos and the
// whole name is kept.
std::string BaseOf(const char* fileName) {
    std::string name = fileName;
    return name.substr(0, name.rfind('.'));
}

}  // namespace

TEST(AssetLoad, ValidFileLogsOnlyTheLoadingLine) {
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.kind);
        TempFolder folder;
        std::string path = folder / k.fileName;
        AssetTests::WriteBytes(path, k.validFile(BaseOf(k.fileName)));
        LogCapture capture;
        EXPECT_EQ(k.load(path), AssetStatus::kOk);
        EXPECT_EQ(capture.Messages(), Expected(k, "", path));
    }
}

TEST(AssetLoad, MissingFileLogsTheCannotOpenMessage) {
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.kind);
        TempFolder folder;
        std::string path = folder / k.fileName;
        LogCapture capture;
        EXPECT_EQ(k.load(path), AssetStatus::kCannotOpen);
        EXPECT_EQ(capture.Messages(), Expected(k, k.cannotOpen, path));
    }
}

// Only the status is checked here, not the log lines.
TEST(AssetLoad, FolderOrFifoIsNotOpened) {
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.kind);
        TempFolder folder;
        std::string asFolder = folder / k.fileName;
        ASSERT_EQ(mkdir(asFolder.c_str(), 0755), 0);
        EXPECT_EQ(k.load(asFolder), AssetStatus::kCannotOpen);
        // A FIFO with no writer would block a plain open for ever.
        std::string asFifo = folder / (std::string("fifo_") + k.fileName);
        ASSERT_EQ(mkfifo(asFifo.c_str(), 0644), 0);
        EXPECT_EQ(k.load(asFifo), AssetStatus::kCannotOpen);
    }
}

TEST(AssetLoad, RejectsWhatIsNotAValidFile) {
    for (const KindCase& k : Kinds()) {
        const std::string base = BaseOf(k.fileName);
        const std::vector<uint8_t> good = k.validFile(base);
        // Sets byte at to value XOR the key byte at (at modulo the key size). The test takes this
        // to mean that after deciphering the loader reads exactly value at that offset.
        auto withPlainByte = [&](size_t at, uint8_t value) {
            std::vector<uint8_t> file = good;
            file[at] = value ^ Assets::AssetKey(k.cipher)[at % Assets::kAssetKeySize];
            return file;
        };
        struct Bad {
            const char* why;
            std::vector<uint8_t> file;
        };
        // The header layout these cases rely on is magic at 0..3, version at 4..7, little-endian
        // name length at 8..11 and the name from 12. Setting byte 8 to 0xFF makes the length 255,
        // longer than anything these small files hold after it. Six bytes ends inside the version
        // field.
        const std::vector<Bad> bads = {
            {"wrong magic", withPlainByte(0, 0x22)},
            {"name of another file", k.validFile(base + "2")},
            {"name differing in case only", k.validFile("x" + base.substr(1))},
            {"name length beyond the file", withPlainByte(8, 0xFF)},
            {"empty file", {}},
            {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 6)},
            {"cut after the name", std::vector<uint8_t>(good.begin(), good.begin() + 12 + base.size())},
            {"cut one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
            {"enciphered with another kind's key",
             [&] {
                 // Applying the kind's cipher again is taken to give the plain bytes, which are
                 // then enciphered with the web page key instead.
                 std::vector<uint8_t> file = good;
                 Assets::ApplyAssetCipher(k.cipher, 0, file.data(), file.size());
                 Assets::ApplyAssetCipher(Assets::AssetKind::kWebPage, 0, file.data(), file.size());
                 return file;
             }()},
        };
        for (const Bad& bad : bads) {
            SCOPED_TRACE(std::string(k.kind) + ": " + bad.why);
            TempFolder folder;
            std::string path = folder / k.fileName;
            AssetTests::WriteBytes(path, bad.file);
            LogCapture capture;
            EXPECT_EQ(k.load(path), AssetStatus::kBadData);
            EXPECT_EQ(capture.Messages(), Expected(k, k.badData, path));
        }
    }
}

// Version 77 is accepted; the file is built by hand as magic, version, counted name and counted
// body, under the font key.
TEST(AssetLoad, VersionIsNotChecked) {
    Assets::AssetBuilder file;
    file.PutU32(Assets::kAssetMagic);
    file.PutU32(77);
    file.PutCounted(std::string("Consolas"));
    file.PutCounted("font", 4);
    TempFolder folder;
    AssetTests::WriteBytes(folder / "Consolas.ttfx", file.Enciphered(Assets::AssetKind::kFont));
    Assets::FontAsset font;
    EXPECT_EQ(Assets::LoadFontAsset(folder / "Consolas.ttfx", &font), AssetStatus::kOk);
    EXPECT_EQ(font.fontFile, std::vector<uint8_t>({'f', 'o', 'n', 't'}));
}

TEST(AssetLoad, StoredNameMayCarryFolderAndExtension) {
    // Only the file name without folder and extension is compared, on both sides.
    TempFolder folder;
    AssetTests::WriteBytes(folder / "YAD.tex",
                           Assets::EncodeTextureAsset(AssetTests::MakeTexture("C:\\art\\YAD.png", 2, 2)));
    Assets::TextureAsset texture;
    EXPECT_EQ(Assets::LoadTextureAsset(folder / "YAD.tex", &texture), AssetStatus::kOk);
    EXPECT_EQ(texture.name, "C:\\art\\YAD.png");
}

// The folder on disk is "data", yet backslash separators and the "Data" spelling still find the
// files.
TEST(AssetLoad, MixedCaseAndBackslashPathsFindTheFile) {
    TempFolder folder;
    TestSupport::MakeFolders(folder / "data/SND");
    AssetTests::WriteBytes(folder / "data/SND/Traffic.sndx", Assets::EncodeSoundAsset(AssetTests::MakeSound("Traffic", 4)));
    TestSupport::MakeFolders(folder / "data/tex");
    AssetTests::WriteBytes(folder / "data/tex/DSP.tex", Assets::EncodeTextureAsset(AssetTests::MakeTexture("DSP", 2, 2)));

    Assets::SoundAsset sound;
    EXPECT_EQ(Assets::LoadSoundAsset(folder.Path() + "\\data\\SND\\Traffic.sndx", &sound), AssetStatus::kOk);
    EXPECT_EQ(sound.data, AssetTests::MakeSound("Traffic", 4).data);
    Assets::TextureAsset texture;
    EXPECT_EQ(Assets::LoadTextureAsset(folder / "Data/tex/DSP.tex", &texture), AssetStatus::kOk);
    // The stored name still has to match the name asked for, exactly.
    LogCapture capture;
    // The status is kBadData, not kCannotOpen, so the file was found: its stored name "DSP"
    // differs in case from "dsp".
    std::string lower = folder / "data/tex/dsp.tex";
    EXPECT_EQ(Assets::LoadTextureAsset(lower, &texture), AssetStatus::kBadData);
    EXPECT_TRUE(capture.Contains("Error loading texture data " + lower));
}

// A 4 x 4 RGBA texture needs 64 bytes, so 60 and 68 are one pixel off. The over-limit case uses
// one byte per pixel so that its count matches and only the limit rejects it. 65536 * 65536 * 4 =
// 2^34 wraps to 0 in 32 bits, and the count 0 matches that wrapped product.
TEST(AssetLoad, TextureFieldsMustDescribeThePixels) {
    struct Case {
        const char* why;
        uint32_t width, height, format, count;
    };
    const Case cases[] = {
        {"fewer bytes than width x height pixels", 4, 4, Assets::kGlRgba, 60},
        {"more bytes than width x height pixels", 4, 4, Assets::kGlRgba, 68},
        {"not a pixel format", 4, 4, 0x8888, 64},
        {"zero width", 0, 4, Assets::kGlRgba, 0},
        {"side above the limit", Assets::kMaxTextureSide + 1, 1, Assets::kGlLuminance, Assets::kMaxTextureSide + 1},
        {"size overflowing 32 bits", 65536, 65536, Assets::kGlRgba, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Assets::AssetBuilder file;
        file.PutHeader("DSP");
        // Width, height, two zero fields and the format, in that order.
        for (uint32_t v : {c.width, c.height, 0u, 0u, c.format}) file.PutU32(v);
        std::vector<uint8_t> pixels(c.count, 0x40);
        file.PutCounted(pixels.data(), pixels.size());
        TempFolder folder;
        AssetTests::WriteBytes(folder / "DSP.tex", file.Enciphered(Assets::AssetKind::kTexture));
        Assets::TextureAsset texture;
        EXPECT_EQ(Assets::LoadTextureAsset(folder / "DSP.tex", &texture), AssetStatus::kBadData);
    }
}

TEST(AssetLoad, AcceptsEveryPixelFormatWithItsSize) {
    const std::pair<uint32_t, uint32_t> formats[] = {{Assets::kGlAlpha, 1}, {Assets::kGlLuminance, 1},
                                                     {Assets::kGlLuminanceAlpha, 2}, {Assets::kGlRgb, 3},
                                                     {Assets::kGlRgba, 4}};
    for (auto [format, bytes] : formats) {
        SCOPED_TRACE(format);
        Assets::TextureAsset texture = AssetTests::MakeTexture("STAB_TRIM_black", 5, 3);
        texture.pixelFormat = format;
        // 5 x 3 pixels at 1 to 4 bytes each need at most the 60 bytes MakeTexture made, so the
        // resize only cuts the ramp short.
        texture.pixels.resize(5 * 3 * bytes);
        TempFolder folder;
        AssetTests::WriteBytes(folder / "STAB_TRIM_black.tex", Assets::EncodeTextureAsset(texture));
        Assets::TextureAsset back;
        ASSERT_EQ(Assets::LoadTextureAsset(folder / "STAB_TRIM_black.tex", &back), AssetStatus::kOk);
        EXPECT_EQ(back.pixels, texture.pixels);
    }
}

TEST(AssetLoad, SoundMustHoldWholeFrames) {
    struct Case {
        const char* why;
        uint16_t channels, blockAlign, bits;
        uint32_t rate, dataBytes;
    };
    // Two 16-bit channels need blockAlign 4, so 10 bytes are 2.5 frames and blockAlign 2 is wrong.
    // Twelve bits are not whole bytes. The other fields keep their MakeSound values.
    const Case cases[] = {
        {"data ends inside a frame", 2, 4, 16, 22050, 10},
        {"block alignment disagrees with channels and bits", 2, 2, 16, 22050, 8},
        {"no channels", 0, 0, 16, 22050, 0},
        {"bits not whole bytes", 1, 2, 12, 22050, 8},
        {"no sample rate", 1, 2, 16, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Assets::SoundAsset sound = AssetTests::MakeSound("Climb", 0);
        sound.format.channels = c.channels;
        sound.format.blockAlign = c.blockAlign;
        sound.format.bitsPerSample = c.bits;
        sound.format.samplesPerSec = c.rate;
        sound.data.assign(c.dataBytes, 0);
        TempFolder folder;
        AssetTests::WriteBytes(folder / "Climb.sndx", Assets::EncodeSoundAsset(sound));
        Assets::SoundAsset back;
        EXPECT_EQ(Assets::LoadSoundAsset(folder / "Climb.sndx", &back), AssetStatus::kBadData);
    }
}

TEST(AssetLoad, ExtensibleSoundFormatComesBackFieldForField) {
    Assets::SoundAsset sound = AssetTests::MakeSound("ClimbNow", 6);
    Assets::WaveFormat& f = sound.format;
    f.formatTag = Assets::kWaveFormatExtensible;
    f.extraSize = Assets::kWaveFormatExtensionSize;
    f.validBitsPerSample = 16;
    f.channelMask = 4;
    // The subFormat bytes are arbitrary distinct values that only show each byte round-trips.
    for (int i = 0; i < 16; ++i) f.subFormat[i] = static_cast<uint8_t>(0xA0 + i);
    TempFolder folder;
    AssetTests::WriteBytes(folder / "ClimbNow.sndx", Assets::EncodeSoundAsset(sound));
    Assets::SoundAsset back;
    ASSERT_EQ(Assets::LoadSoundAsset(folder / "ClimbNow.sndx", &back), AssetStatus::kOk);
    EXPECT_EQ(back.format.formatTag, f.formatTag);
    EXPECT_EQ(back.format.extraSize, 22);
    EXPECT_EQ(back.format.validBitsPerSample, 16);
    EXPECT_EQ(back.format.channelMask, 4u);
    EXPECT_EQ(std::vector<uint8_t>(back.format.subFormat, back.format.subFormat + 16),
              std::vector<uint8_t>(f.subFormat, f.subFormat + 16));
    EXPECT_EQ(back.data, sound.data);
}

// The web page name is the full path less its extension, not the base name. The loader logs
// nothing, not even for the missing "other.htmlx".
TEST(WebPageLoad, NameIsThePathWithoutExtensionAndNothingIsLogged) {
    TempFolder folder;
    TestSupport::MakeFolders(folder / "data/html");
    std::string path = folder / "data/html/index.htmlx";
    std::string name = folder / "data/html/index";
    AssetTests::WriteBytes(path, Assets::EncodeWebPageAsset(AssetTests::MakePage(name, "<html>hi</html>")));

    LogCapture capture;
    Assets::WebPageAsset page;
    ASSERT_EQ(Assets::LoadWebPageAsset(path, &page), AssetStatus::kOk);
    EXPECT_EQ(std::string(page.body.begin(), page.body.end()), "<html>hi</html>");
    EXPECT_EQ(page.name, name);
    EXPECT_EQ(Assets::LoadWebPageAsset(folder / "data/html/other.htmlx", &page), AssetStatus::kCannotOpen);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(WebPageLoad, RejectsAnyOtherName) {
    // Against the expected "data/html/index", these differ by having no folder, a kept extension,
    // case and a trailing space.
    const char* names[] = {"index", "data/html/index.html", "data/html/Index", "data/html/index "};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TempFolder folder;
        TestSupport::MakeFolders(folder / "data/html");
        AssetTests::WriteBytes(folder / "data/html/index.htmlx",
                               Assets::EncodeWebPageAsset(AssetTests::MakePage(name, "x")));
        Assets::WebPageAsset page;
        // Load by a path relative to the folder, as the web server does.
        char* previous = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        AssetStatus status = Assets::LoadWebPageAsset("data/html/index.htmlx", &page);
        ASSERT_EQ(chdir(previous), 0);
        free(previous);
        EXPECT_EQ(status, AssetStatus::kBadData);
    }
}

TEST(AssetNames, BaseNameAndWebPageNameRules) {
    struct Case {
        const char* path;
        const char* baseName;
        const char* webPageName;
    };
    // The base name drops the folder (up to either slash) and the last extension. The web page
    // name drops only the extension and anything up to the last backslash, so forward-slash
    // folders stay in it.
    const Case cases[] = {
        {"data\\SND\\Traffic.sndx", "Traffic", "Traffic"},
        {"Data/tex/DSP.tex", "DSP", "Data/tex/DSP"},
        {"data/html/index.htmlx", "index", "data/html/index"},
        {"data/html/pics/a.b.svgx", "a.b", "data/html/pics/a.b"},  // only the last extension goes
        {"data/v1.2/readme", "readme", "data/v1.2/readme"},         // a dot in a folder is no extension
        {"C:\\web\\page.svgx", "page", "page"},                     // backslash ends the web name
        {"ORDA_LCD", "ORDA_LCD", "ORDA_LCD"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Assets::AssetBaseName(c.path), c.baseName);
        EXPECT_EQ(Assets::WebPageName(c.path), c.webPageName);
    }
}
