// Sentences of the hardware control display unit's line: "$" payload "*" two upper-case hex
// digits of the XOR of the payload bytes, CR LF. Outgoing payloads carry "@" as the device's box
// character 0x7F.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace PexHw {

/// XOR of the payload bytes.
uint8_t SentenceChecksum(const std::string& payload);
/// The framed bytes of one outgoing payload, "@" replaced by 0x7F before the checksum.
std::string FrameSentence(const std::string& payload);

/// Splits the incoming byte stream into sentence payloads. Bytes after the last CR LF are kept
/// for the next Feed, so a sentence split across reads is whole again.
class SentenceReader {
public:
    /// A partial line longer than this is noise and is dropped.
    static constexpr size_t kLongestLine = 512;

    void Feed(const uint8_t* bytes, int count);
    /// The next complete line's payload ("$" and "*hh" taken off). False when none is complete.
    bool Next(std::string* payload);
    size_t Pending() const { return buffer.size(); }

private:
    std::string buffer;
};

}  // namespace PexHw
