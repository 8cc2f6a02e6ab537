// Cuts the mode control panel's byte stream into messages. The panel sends short codes with no
// separator ("K025", "B001", "V101010") and knob values ("V02250", "V05+0500"); a message may be
// split over two reads, several may arrive in one. Incomplete bytes wait for the next Feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Mavrel {

struct PanelMessage {
    std::string code;   ///< "K025", "V101010", or the knob code "V02"
    std::string value;  ///< the knob's number as sent; empty for codes
    bool knob = false;
};

class MessageReader {
public:
    /// A knob value shorter than its longest form is complete once nothing followed it for this
    /// long (the line needs well under 1 ms per byte).
    static constexpr double kValueSettleSeconds = 0.02;
    /// Unread bytes kept at most; more is noise.
    static constexpr size_t kLongestPending = 256;

    /// Appends bytes that arrived at time now (seconds of the owner's clock).
    void Feed(const uint8_t* bytes, int count, double now);
    /// The next whole message, or false when the rest must wait for more bytes.
    bool Next(PanelMessage* message, double now);
    size_t Pending() const { return buffer.size() - start; }

private:
    std::string buffer;
    size_t start = 0;
    double lastArrival = 0.0;
};

}  // namespace Mavrel
