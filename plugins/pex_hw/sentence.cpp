/*
 * Frames outgoing payloads as "$payload*hh" plus CR LF, and splits incoming bytes back into
 * payloads, keeping any unfinished tail for the next Feed.
 */
#include "plugins/pex_hw/sentence.h"

#include <cstdio>

namespace PexHw {

uint8_t SentenceChecksum(const std::string& payload) {
    uint8_t sum = 0;
    for (char c : payload) sum ^= static_cast<uint8_t>(c);
    return sum;
}

std::string FrameSentence(const std::string& payload) {
    std::string body = payload;
    for (char& c : body) {
        // '@' is swapped before the checksum is taken, so the checksum covers the bytes actually
        // sent.
        if (c == '@') c = static_cast<char>(0x7F);
    }
    char checksum[3];
    // Three bytes hold the two upper-case hex digits and the terminator.
    std::snprintf(checksum, sizeof(checksum), "%02X", SentenceChecksum(body));
    std::string framed;
    framed.reserve(body.size() + 6);
    framed += '$';
    framed += body;
    framed += '*';
    framed += checksum;
    framed += "\r\n";
    return framed;
}

void SentenceReader::Feed(const uint8_t* bytes, int count) {
    if (!bytes || count <= 0) return;
    buffer.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
}

bool SentenceReader::Next(std::string* payload) {
    for (;;) {
        size_t end = buffer.find("\r\n");
        if (end == std::string::npos) {
            // With no CR LF in sight, a buffer longer than kLongestLine is thrown away whole; a
            // shorter one waits for more bytes.
            if (buffer.size() > kLongestLine) buffer.clear();
            return false;
        }
        std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        // "$", payload, "*", two digits: the payload is the second to the fourth-last character.
        if (line.size() < 4) continue;
        if (payload) *payload = line.substr(1, line.size() - 4);
        return true;
    }
}

}  // namespace PexHw
