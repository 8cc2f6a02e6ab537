// The control display unit's line fed arbitrary bytes in arbitrary pieces: sentences come out
// whole, the kept tail stays bounded, and every key name maps to a key code or to nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugins/pex_hw/key_names.h"
#include "plugins/pex_hw/sentence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PexHw::SentenceReader reader;
    std::string payload;
    std::string name;
    size_t at = 0;
    while (at < size) {
        size_t piece = 1 + data[at] % 64;
        ++at;
        if (piece > size - at) piece = size - at;
        reader.Feed(data + at, static_cast<int>(piece));
        at += piece;
        while (reader.Next(&payload)) {
            if (!PexHw::KeyNameOfPayload(payload, &name)) continue;
            int code = PexHw::KeyCodeForName(name);
            if (code != -1 && (code < 1 || code > 90)) std::abort();
        }
        if (reader.Pending() > PexHw::SentenceReader::kLongestLine + 64) std::abort();
    }
    // Framing never fails either.
    std::string framed = PexHw::FrameSentence(std::string(reinterpret_cast<const char*>(data), size));
    if (framed.size() != size + 6) std::abort();
    return 0;
}
