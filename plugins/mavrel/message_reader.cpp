/*
 * Buffers the panel's bytes and cuts fixed-length codes and variable-length knob values from them.
 * Feed drops bytes already consumed, appends the new ones, keeps only the newest kLongestPending
 * and records the arrival time. Next scans from start, skips bytes that cannot begin a message and
 * returns false to wait whenever the message at start could still be completing.
 */
#include "plugins/mavrel/message_reader.h"

#include "plugins/mavrel/panel_codes.h"

namespace Mavrel {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Callers have checked that from + count lies within the text.
bool AllDigits(const std::string& text, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i) {
        if (!IsDigit(text[i])) return false;
    }
    return true;
}

}  // namespace

void MessageReader::Feed(const uint8_t* bytes, int count, double now) {
    if (!bytes || count <= 0) return;
    // Consumed bytes are removed only here, so Next can advance start without moving data.
    if (start > 0) {
        buffer.erase(0, start);
        start = 0;
    }
    buffer.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    // With 300 bytes held, the oldest 44 go; a message cut this way is skipped byte by byte by
    // Next.
    if (buffer.size() > kLongestPending) buffer.erase(0, buffer.size() - kLongestPending);
    lastArrival = now;
}

bool MessageReader::Next(PanelMessage* message, double now) {
    while (start < buffer.size()) {
        const size_t left = buffer.size() - start;
        const char c = buffer[start];
        // Letter plus three digits; fewer than four bytes waits, a letter not followed by three
        // digits is skipped.
        if (c == 'K' || c == 'B' || c == 'M' || c == 'S') {
            if (left < 4) return false;
            if (!AllDigits(buffer, start + 1, 3)) {
                ++start;  // not a message start: look again one byte on
                continue;
            }
            message->code = buffer.substr(start, 4);
            message->value.clear();
            message->knob = false;
            start += 4;
            return true;
        }
        if (c != 'V') {
            ++start;
            continue;
        }
        if (left < 2) return false;
        if (buffer[start + 1] == '1') {
            // Display control panel knobs: "V1" and five digits.
            if (left < 7) return false;
            if (!AllDigits(buffer, start + 2, 5)) {
                ++start;
                continue;
            }
            message->code = buffer.substr(start, 7);
            message->value.clear();
            message->knob = false;
            start += 7;
            return true;
        }
        if (left < 3) return false;
        // A "V" not followed by a known knob prefix is skipped one byte at a time.
        const KnobCode* knob = FindKnobCode(buffer.substr(start, 3));
        if (!knob) {
            ++start;
            continue;
        }
        // The number runs to the first character that cannot be part of it, or its longest form.
        size_t length = 0;
        const size_t valueStart = start + 3;
        // With "V02250K025" buffered, the digits 250 stop at "K", so "250" is returned at once; a
        // sign counts only as the first character, as in "V05+0500".
        while (length < static_cast<size_t>(knob->characters) && valueStart + length < buffer.size()) {
            char v = buffer[valueStart + length];
            bool sign = (v == '+' || v == '-') && length == 0;
            if (!IsDigit(v) && v != '.' && !sign) break;
            ++length;
        }
        const bool atEnd = valueStart + length == buffer.size();
        // Only a value that runs to the buffer's end and is shorter than its longest form may
        // wait, and only while the last bytes are younger than kValueSettleSeconds.
        if (atEnd && length < static_cast<size_t>(knob->characters) && now - lastArrival < kValueSettleSeconds)
            return false;  // the rest of the number may still be on the line
        message->code = knob->code;
        message->value = buffer.substr(valueStart, length);
        message->knob = true;
        start = valueStart + length;
        return true;
    }
    return false;
}

}  // namespace Mavrel
