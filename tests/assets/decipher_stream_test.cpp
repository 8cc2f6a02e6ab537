// The deciphering stream: the key byte follows the absolute file position across reads of any
// size and across the file read-ahead, a read past the end fails without consuming, and the
// keys themselves are pinned because every stored file depends on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shared/assets/asset_writer.h"
#include "shared/assets/decipher_stream.h"
#include "tests/assets/asset_fixtures.h"
#include "tests/support/temp_folder.h"

using Assets::AssetKind;
using Assets::DecipherStream;

namespace {

// Fills size bytes from the index alone, so the same size always gives the same bytes; for i = 1,
// 7919 >> 3 is 989, which truncates to 221.
std::vector<uint8_t> Plain(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7919) >> 3);
    return bytes;
}

// Takes the bytes by value and enciphers that copy as a whole file starting at position 0, where
// every stored file starts.
std::vector<uint8_t> Enciphered(AssetKind kind, std::vector<uint8_t> bytes) {
    Assets::ApplyAssetCipher(kind, 0, bytes.data(), bytes.size());
    return bytes;
}

// Reads the whole stream in chunks of the given sizes, cycling through them.
std::vector<uint8_t> ReadInChunks(DecipherStream& in, size_t total, const std::vector<size_t>& chunks) {
    std::vector<uint8_t> out;
    for (size_t i = 0; out.size() < total; ++i) {
        // The last chunk is cut to what is left: with total 10 and pattern {3, 13}, the reads are
        // 3 bytes and then 7.
        size_t n = std::min(chunks[i % chunks.size()], total - out.size());
        std::vector<uint8_t> piece(n);
        // Stopping on the first failed read keeps the loop from spinning forever, since out would
        // never grow; the short result then fails the comparison.
        if (!in.Read(piece.data(), n)) break;
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

}  // namespace

TEST(DecipherStream, KeyFollowsTheFilePositionForAnyReadPattern) {
    // Larger than the read-ahead buffer, and not a multiple of 16, so chunks straddle both.
    const size_t size = 200 * 1024 + 5;
    const std::vector<uint8_t> plain = Plain(size);
    TestSupport::TempFolder folder;
    AssetTests::WriteBytes(folder / "big.tex", Enciphered(AssetKind::kTexture, plain));
    // Steps of 1 and 16 stay in step with the 16-byte key, while 3/13 and 4095/17 drift against
    // it; {size} takes the whole file in one read.
    const std::vector<std::vector<size_t>> patterns = {{1}, {3, 13}, {16}, {4095, 17}, {70000}, {size}};
    for (const auto& pattern : patterns) {
        // Failure output names each pattern by its first chunk size, and no two patterns share
        // one.
        SCOPED_TRACE(pattern.front());
        DecipherStream fromFile(AssetKind::kTexture);
        ASSERT_TRUE(fromFile.OpenFile(folder / "big.tex"));
        EXPECT_EQ(ReadInChunks(fromFile, size, pattern), plain);
        // After exactly size bytes have been read, nothing may be left.
        EXPECT_EQ(fromFile.Remaining(), 0u);

        // The memory stream gets its own enciphered buffer for each pattern, declared before the
        // stream so it is alive for every read.
        std::vector<uint8_t> file = Enciphered(AssetKind::kTexture, plain);
        DecipherStream fromMemory(AssetKind::kTexture);
        fromMemory.OpenMemory(file.data(), file.size());
        EXPECT_EQ(ReadInChunks(fromMemory, size, pattern), plain);
    }
}

TEST(DecipherStream, ReadPastTheEndFailsAndStaysFailed) {
    std::vector<uint8_t> file = Enciphered(AssetKind::kSound, Plain(10));
    DecipherStream in(AssetKind::kSound);
    in.OpenMemory(file.data(), file.size());
    uint8_t buffer[16];
    // The file holds 10 bytes, so after these 6 are read only 4 remain and the request for 5 below
    // must fail.
    ASSERT_TRUE(in.Read(buffer, 6));
    EXPECT_FALSE(in.Read(buffer, 5));
    // The failed read consumed nothing: the position stays at 6 rather than moving on.
    EXPECT_EQ(in.Position(), 6u);
    EXPECT_TRUE(in.Failed());
    // One byte would still fit in the 4 that are left; the read is refused only because the stream
    // has already failed.
    EXPECT_FALSE(in.Read(buffer, 1));  // no partial success after a failure
    std::vector<uint8_t> big;
    // A length at the top of the uint32_t range must fail and leave the output vector empty.
    EXPECT_FALSE(in.ReadBytes(0xFFFFFFFFu, &big));
    EXPECT_TRUE(big.empty());
}

TEST(DecipherStream, LittleEndianIntegers) {
    // Read little-endian, the first four bytes give 0x49B2D421, which must equal kAssetMagic, and
    // the last two give 0x1234.
    std::vector<uint8_t> file = Enciphered(AssetKind::kFont, {0x21, 0xD4, 0xB2, 0x49, 0x34, 0x12});
    DecipherStream in(AssetKind::kFont);
    in.OpenMemory(file.data(), file.size());
    uint32_t magic = 0;
    uint16_t half = 0;
    ASSERT_TRUE(in.ReadU32(&magic));
    ASSERT_TRUE(in.ReadU16(&half));
    EXPECT_EQ(magic, Assets::kAssetMagic);
    EXPECT_EQ(half, 0x1234);
}

TEST(DecipherStream, FileThatShrankAfterOpeningFailsCleanly) {
    TestSupport::TempFolder folder;
    std::string path = folder / "shrinking.sndx";
    AssetTests::WriteBytes(path, Enciphered(AssetKind::kSound, Plain(100 * 1024)));
    DecipherStream in(AssetKind::kSound);
    ASSERT_TRUE(in.OpenFile(path));
    // The file is rewritten to 10 bytes while the stream stays open on it, so a read of the 100
    // KiB present at opening cannot be met and must report failure.
    AssetTests::WriteBytes(path, Enciphered(AssetKind::kSound, Plain(10)));
    std::vector<uint8_t> all;
    EXPECT_FALSE(in.ReadBytes(100 * 1024, &all));
}

TEST(AssetKeys, EachKindHasItsOwnPinnedKey) {
    // The first 16 enciphered bytes of an all-zero file are the key itself.
    const std::vector<std::pair<AssetKind, std::vector<uint8_t>>> keys = {
        {AssetKind::kTexture, {0xE5, 0x0E, 0xCC, 0xDF, 0x2A, 0xE4, 0x0C, 0x8F, 0x26, 0x6A, 0xAA, 0x0F, 0x63, 0x86, 0x74, 0x35}},
        {AssetKind::kSound, {0x2D, 0x6D, 0xC2, 0xBA, 0xEC, 0x48, 0x2C, 0x24, 0x25, 0xAB, 0x70, 0xBC, 0x30, 0x9E, 0x50, 0x94}},
        {AssetKind::kFont, {0x18, 0xA2, 0x53, 0xA5, 0x98, 0xD6, 0x97, 0xCB, 0x29, 0x96, 0xE0, 0xAE, 0xC7, 0x9A, 0xAA, 0xBB}},
        {AssetKind::kWebPage, {0xA0, 0x81, 0xD0, 0xB1, 0x31, 0x4E, 0xA4, 0x78, 0x0F, 0x6B, 0x30, 0xBD, 0xA0, 0x56, 0x7B, 0x69}},
    };
    for (const auto& [kind, key] : keys) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::vector<uint8_t> zeros(40, 0);
        // Forty zero bytes cover two full 16-byte periods and part of a third.
        std::vector<uint8_t> file = Enciphered(kind, zeros);
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 16), key);
        // The second 16 bytes repeat the first, so the key byte depends only on the file position
        // modulo 16.
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + 16, file.begin() + 32), key);
        // Enciphering from a position inside the file picks up the key there.
        uint8_t one = 0;
        // Position 16005 is 1000 periods of 16 plus 5, so a single zero byte enciphered there
        // comes out as key byte 5.
        Assets::ApplyAssetCipher(kind, 16 * 1000 + 5, &one, 1);
        EXPECT_EQ(one, key[5]);
    }
}

TEST(AssetWriter, TextureLayoutByteForByte) {
    Assets::TextureAsset texture = AssetTests::MakeTexture("DSP", 1, 1);
    texture.sourceWidth = 7;
    texture.sourceHeight = 9;
    std::vector<uint8_t> file = Assets::EncodeTextureAsset(texture);
    // The encoded file comes out enciphered; applying the cipher again from position 0 gives back
    // the plain bytes compared below.
    Assets::ApplyAssetCipher(AssetKind::kTexture, 0, file.data(), file.size());
    // Integers are 32-bit little-endian; the name is its length, 3, followed by its bytes with no
    // terminator, and a 4 comes before the four bytes of the single pixel.
    const std::vector<uint8_t> expected = {
        0x21, 0xD4, 0xB2, 0x49,  // magic
        1, 0, 0, 0,              // version
        3, 0, 0, 0, 'D', 'S', 'P',
        1, 0, 0, 0, 1, 0, 0, 0,  // width, height
        7, 0, 0, 0, 9, 0, 0, 0,  // the two further values
        0x08, 0x19, 0, 0,        // GL_RGBA
        4, 0, 0, 0, 0, 0, 0, 255,
    };
    EXPECT_EQ(file, expected);
}

TEST(AssetWriter, WebPageFillerIsTenToTwentyFivePrintableCharactersAndRepeatable) {
    for (const char* name : {"data/html/index", "data/html/default", "", "data/html/pics/map"}) {
        SCOPED_TRACE(name);
        // The filler depends on the name alone: a second call with the same name must give the
        // same string, and the empty name is among the cases.
        std::string filler = Assets::MakeWebPageFiller(name);
        EXPECT_GE(filler.size(), 10u);
        EXPECT_LE(filler.size(), 25u);
        for (char c : filler) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)));
        EXPECT_EQ(filler, Assets::MakeWebPageFiller(name));
    }
}
