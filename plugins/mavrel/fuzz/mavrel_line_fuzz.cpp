// The mode control panel's line fed arbitrary bytes in arbitrary pieces: the reader keeps its
// buffer bounded and every message it hands out is one of the panel's shapes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "plugins/mavrel/message_reader.h"
#include "plugins/mavrel/panel_codes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mavrel::MessageReader reader;
    Mavrel::PanelMessage message;
    double now = 0.0;
    size_t at = 0;
    while (at < size) {
        // The first byte of each piece says how long it is and how much time passed before it.
        size_t piece = 1 + data[at] % 16;
        now += (data[at] >> 4) * 0.005;
        ++at;
        if (piece > size - at) piece = size - at;
        reader.Feed(data + at, static_cast<int>(piece), now);
        at += piece;
        while (reader.Next(&message, now)) {
            if (message.knob) {
                if (!Mavrel::FindKnobCode(message.code)) std::abort();
                (void)std::strtof(message.value.c_str(), nullptr);
            } else {
                (void)Mavrel::FindPanelCode(message.code);
            }
        }
        if (reader.Pending() > Mavrel::MessageReader::kLongestPending) std::abort();
    }
    return 0;
}
