// The control display unit's sentences: framing and checksums by hand, the incoming stream cut
// into sentences whatever the reads' boundaries, and the key names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/pex_hw/key_names.h"
#include "plugins/pex_hw/sentence.h"
#include "varnel/pex_key.h"

using PexHw::FrameSentence;

// FrameSentence writes $, the payload, *, two uppercase hex digits of the XOR of the payload
// bytes, then CR LF. Each @ is replaced by 0x7F before the checksum, and the byte 0xB0 passes
// through unchanged.
TEST(Sentence, FramesWithTheXorOfThePayload) {
    struct Case {
        const char* why;
        std::string payload;
        std::string framed;
    } cases[] = {
        {"clear", "PPEXCLS", "$PPEXCLS*41\r\n"},
        {"power on", "PPEXSID,POWER,1", "$PPEXSID,POWER,1*2D\r\n"},
        {"power off", "PPEXSID,POWER,0", "$PPEXSID,POWER,0*2C\r\n"},
        {"a title", "PPEXTIT,F3,B,0,RTE 1", "$PPEXTIT,F3,B,0,RTE 1*01\r\n"},
        {"a checksum below 0x10 keeps its zero", "PPEXKEY,RS3", "$PPEXKEY,RS3*54\r\n"},
        {"box prompts become 0x7F and count as such", "PPEXL1T,F3,S,,@@@@@",
         "$PPEXL1T,F3,S,,\x7f\x7f\x7f\x7f\x7f*6D\r\n"},
        {"the degree sign passes as one byte", "PPEXL1T,F3,S,,40\xb0", "$PPEXL1T,F3,S,,40\xb0*A6\r\n"},
    };
    // Each case's message names the rule it checks.
    for (const Case& c : cases) EXPECT_EQ(FrameSentence(c.payload), c.framed) << c.why;
    // The checksum of a single byte is that byte.
    EXPECT_EQ(PexHw::SentenceChecksum("\x7f"), 0x7F);
    EXPECT_EQ(PexHw::SentenceChecksum(""), 0);
}

// Feed appends raw bytes, and Next hands out one payload per complete line, without the $ and the
// checksum. Whatever follows the last line end waits for the next Feed.
TEST(Sentence, ReaderKeepsWhatFollowsTheLastLineEnd) {
    struct Case {
        const char* why;
        std::vector<std::string> reads;
        std::vector<std::string> payloads;
    } cases[] = {
        {"one read", {"$PPEXKEY,A*0F\r\n"}, {"PPEXKEY,A"}},
        {"several in one read", {"$PPEXKEY,A*0F\r\n$PPEXKEY,B*0C\r\n$PPEXKEY,LS1*00\r\n"},
         {"PPEXKEY,A", "PPEXKEY,B", "PPEXKEY,LS1"}},
        {"split in the name", {"$PPEXKE", "Y,DEL*00\r\n"}, {"PPEXKEY,DEL"}},
        {"split between CR and LF", {"$PPEXKEY,A*0F\r", "\n"}, {"PPEXKEY,A"}},
        {"split in three", {"$PP", "EXKEY,CLR*", "00\r\n$PPEXKEY,Z*00\r\n$PPEX"}, {"PPEXKEY,CLR", "PPEXKEY,Z"}},
        {"a bare line end", {"\r\n$PPEXKEY,A*0F\r\n"}, {"PPEXKEY,A"}},
        {"a short line", {"$*\r\n$PPEXKEY,A*0F\r\n"}, {"PPEXKEY,A"}},
    };
    // Each case gets a fresh reader, drained after every read just as the device drains it on each
    // step. A bare line end or a too-short line yields nothing and leaves the next sentence
    // intact.
    for (const Case& c : cases) {
        PexHw::SentenceReader reader;
        std::vector<std::string> got;
        std::string payload;
        for (const std::string& read : c.reads) {
            reader.Feed(reinterpret_cast<const uint8_t*>(read.data()), static_cast<int>(read.size()));
            while (reader.Next(&payload)) got.push_back(payload);
        }
        EXPECT_EQ(got, c.payloads) << c.why;
    }
}

// 5000 bytes with no line end are not kept whole: pending bytes stay within kLongestLine, and a
// sentence fed afterwards still parses.
TEST(Sentence, EndlessNoiseWithoutLineEndsIsDropped) {
    PexHw::SentenceReader reader;
    std::string noise(5000, 'x');
    std::string payload;
    reader.Feed(reinterpret_cast<const uint8_t*>(noise.data()), static_cast<int>(noise.size()));
    EXPECT_FALSE(reader.Next(&payload));
    EXPECT_LE(reader.Pending(), PexHw::SentenceReader::kLongestLine);
    std::string key = "$PPEXKEY,A*0F\r\n";
    reader.Feed(reinterpret_cast<const uint8_t*>(key.data()), static_cast<int>(key.size()));
    ASSERT_TRUE(reader.Next(&payload));
    EXPECT_EQ(payload, "PPEXKEY,A");
}

// Line select keys take consecutive codes, LS1 to LS6 as 22 to 27 and RS1 to RS6 as 28 to 33.
// Digits and letters take their ASCII codes, such as A as 65.
TEST(KeyNames, EveryKeyOfTheUnit) {
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"LS1", 22}, {"LS6", 27}, {"RS1", 28}, {"RS3", 30}, {"RS6", 33},
        {"COMM11", kPEXKeyInitRef}, {"COMM12", kPEXKeyRoute}, {"COMM21", kPEXKeyMenu},
        {"COMM22", kPEXKeyLegs}, {"COMM23", kPEXKeyDepArr}, {"COMM24", kPEXKeyHold},
        {"COMM25", kPEXKeyProgress}, {"COMM26", kPEXKeyExec}, {"COMM31", kPEXKeyN1Limit},
        {"COMM32", kPEXKeyFix}, {"COMM41", kPEXKeyPrevPage}, {"COMM42", kPEXKeyNextPage},
        {"+/-", 7}, {".", 6}, {"SP", 1}, {"DEL", 2}, {"/", 5}, {"CLR", 3},
        {"0", 48}, {"5", 53}, {"9", 57}, {"A", 65}, {"M", 77}, {"Z", 90},
    };
    for (const Case& c : cases) EXPECT_EQ(PexHw::KeyCodeForName(c.name), c.code) << c.name;
    // A name outside the table gives -1, and the device test shows that such a key produces no bus
    // write.
    const char* silent[] = {
        "COMM13", "COMM14", "COMM15",  // keys without a page
        "LS0", "LS7", "RS", "LS",       // line numbers out of range or missing
        "a", "AB", "", "EXEC", "COMM2", "LSX",
    };
    for (const char* name : silent) EXPECT_EQ(PexHw::KeyCodeForName(name), -1) << name;
}

// Only PPEXKEY payloads yield a name, taken from after the comma. A PPEXKEY payload whose name
// part is itself a sentence name is refused as well.
TEST(KeyNames, OnlyKeySentencesCarryNames) {
    std::string name;
    EXPECT_TRUE(PexHw::KeyNameOfPayload("PPEXKEY,RS3", &name));
    EXPECT_EQ(name, "RS3");
    EXPECT_FALSE(PexHw::KeyNameOfPayload("PPEXALIVE", &name));
    EXPECT_FALSE(PexHw::KeyNameOfPayload("PPEXKEY,PPEXALIVE", &name));
    EXPECT_FALSE(PexHw::KeyNameOfPayload("PPEXSID,POWER,1", &name));
}
