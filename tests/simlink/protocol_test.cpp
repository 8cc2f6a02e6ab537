// The frame format: round trips, frames split and joined across reads, and the malformed
// streams each end must refuse without reading past what arrived.
#include <gtest/gtest.h>

#include <cstring>

#include "simconnect/protocol.h"

namespace {

using namespace SimProtocol;

// Builds a client open frame with the given name; the send id is 7 unless another is given.
std::vector<uint8_t> OpenFrame(const std::string& name, uint32_t sendId = 7) {
    Writer w(kOpen, sendId);
    w.Text(name);
    return w.Finish();
}

TEST(SimLinkProtocol, FieldsRoundTrip) {
    Writer w(kRecvSystemState, 3);
    w.U32(0xDEADBEEF);
    w.I32(-5);
    w.F32(1.5f);
    w.F64(-2.25);
    w.Text("AircraftLoaded");
    std::vector<uint8_t> bytes = w.Finish();
    // true marks frames coming from a server, the same flag as fromServer below; system-state
    // replies are a server kind.
    FrameDecoder decoder(true);
    ASSERT_TRUE(decoder.Feed(bytes.data(), bytes.size()));
    Frame frame;
    ASSERT_TRUE(decoder.Next(frame));
    EXPECT_EQ(frame.kind, kRecvSystemState);
    EXPECT_EQ(frame.sendId, 3u);
    Reader r(frame.payload);
    EXPECT_EQ(r.U32(), 0xDEADBEEFu);
    EXPECT_EQ(r.I32(), -5);
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.F64(), -2.25);
    EXPECT_EQ(r.Text(), "AircraftLoaded");
    // Complete is true here because every payload byte was read without a failure.
    EXPECT_TRUE(r.Complete());
}

TEST(SimLinkProtocol, HeaderIsLittleEndian) {
    std::vector<uint8_t> bytes = OpenFrame("A", 0x01020304);
    ASSERT_EQ(bytes.size(), kHeaderSize + 5);
    // The bytes are the magic, version 1, the kind, send id 0x01020304 stored lowest byte first
    // and payload length 5, then the payload: the text length 1 as four bytes and the single
    // character.
    const uint8_t expected[] = {'V', 'S', 'C', 'P', 1, 0, kOpen, 0, 4, 3, 2, 1, 5, 0, 0, 0, 1, 0, 0, 0, 'A'};
    EXPECT_EQ(0, std::memcmp(bytes.data(), expected, sizeof(expected)));
}

TEST(SimLinkProtocol, FramesSplitAndJoinedAcrossReads) {
    std::vector<uint8_t> stream = OpenFrame("first");
    std::vector<uint8_t> second = OpenFrame("second");
    stream.insert(stream.end(), second.begin(), second.end());
    FrameDecoder decoder(false);
    Frame frame;
    std::vector<std::string> names;
    // One byte at a time: no frame may appear before it is whole.
    for (uint8_t b : stream) {
        // Fed byte by byte and drained after each byte, so a frame appears only once its last byte
        // arrives; nothing stays buffered after the second frame.
        ASSERT_TRUE(decoder.Feed(&b, 1));
        while (decoder.Next(frame)) {
            Reader r(frame.payload);
            names.push_back(r.Text());
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(decoder.Buffered(), 0u);
}

TEST(SimLinkProtocol, MalformedHeadersFailTheStream) {
    struct Case {
        const char* why;
        size_t offset;
        std::vector<uint8_t> bytes;
        bool fromServer;
    };
    std::vector<uint8_t> good = OpenFrame("x");
    // Copies the valid frame and overwrites bytes starting at at; at() throws if a patch runs off
    // the end.
    auto patched = [&](size_t at, std::vector<uint8_t> value) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < value.size(); ++i) b.at(at + i) = value[i];
        return b;
    };
    // Offsets are magic 0–3, version 4–5, kind 6–7 and length 12–15. The lengths 0x00100000 (1
    // MiB) and 0xFFFFFFFF must both be over the limit; the client-kind case feeds the unmodified
    // open frame to a server-frame decoder.
    const Case cases[] = {
        {"wrong magic", 0, patched(0, {'H', 'T', 'T', 'P'}), false},
        {"future version", 4, patched(4, {2, 0}), false},
        {"kind unknown to both ends", 6, patched(6, {0xFF, 0x7F}), false},
        {"server kind sent by a client", 6, patched(6, {kRecvOpen, 0}), false},
        {"client kind sent by the server", 6, good, true},
        {"length over the limit", 12, patched(12, {0, 0, 0x10, 0}), false},
        {"length of 4 GiB", 12, patched(12, {0xFF, 0xFF, 0xFF, 0xFF}), false},
    };
    for (const Case& c : cases) {
        FrameDecoder decoder(c.fromServer);
        // Feed's result is not checked: a bad header may be refused here or by Next, and both must
        // end in Failed.
        decoder.Feed(c.bytes.data(), c.bytes.size());
        Frame frame;
        EXPECT_FALSE(decoder.Next(frame)) << c.why;
        EXPECT_TRUE(decoder.Failed()) << c.why;
        EXPECT_FALSE(decoder.Error().empty()) << c.why;
        // A failed stream stays failed, whatever follows.
        EXPECT_FALSE(decoder.Feed(good.data(), good.size())) << c.why;
        EXPECT_FALSE(decoder.Next(frame)) << c.why;
    }
}

TEST(SimLinkProtocol, ReaderNeverReadsPastThePayload) {
    struct Case {
        const char* why;
        std::vector<uint8_t> payload;
    };
    const Case cases[] = {
        {"empty", {}},
        {"three bytes for a word", {1, 2, 3}},
        {"text longer than the payload", {10, 0, 0, 0, 'a', 'b'}},
        {"text over the text limit", {0xFF, 0xFF, 0, 0}},
    };
    for (const Case& c : cases) {
        Reader r(c.payload);
        // Payloads of four bytes or more are read as text whose length prefix points past the end
        // (10 with two bytes left, or 65535); shorter payloads cannot hold a word.
        if (c.payload.size() >= 4) {
            EXPECT_EQ(r.Text(), "") << c.why;
        } else {
            EXPECT_EQ(r.U32(), 0u) << c.why;
        }
        EXPECT_TRUE(r.Failed()) << c.why;
        EXPECT_EQ(r.F64(), 0.0) << c.why;
        EXPECT_EQ(r.Bytes(1), nullptr) << c.why;
        EXPECT_FALSE(r.Complete()) << c.why;
    }
}

TEST(SimLinkProtocol, WriterCutsOverlongTexts) {
    Writer w(kWeatherSetObservation);
    // kMaxText + 100 characters go in; the writer keeps kMaxText, and the frame still decodes with
    // a matching length and nothing left over.
    w.Text(std::string(kMaxText + 100, 'A'));
    std::vector<uint8_t> bytes = w.Finish();
    FrameDecoder decoder(false);
    decoder.Feed(bytes.data(), bytes.size());
    Frame frame;
    ASSERT_TRUE(decoder.Next(frame));
    Reader r(frame.payload);
    EXPECT_EQ(r.Text().size(), kMaxText);
    EXPECT_TRUE(r.Complete());
}

}  // namespace
