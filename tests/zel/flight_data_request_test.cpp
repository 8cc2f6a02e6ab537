// Storing tagged replies into the raw record, including replies that do not fit the table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "plugins/zel/flight_data_request.h"
#include "tests/support/log_capture.h"

using namespace Zel;
using TestSupport::LogCapture;

namespace {

// Builds a reply laid out as the store reads it: pairs of a 4-byte datum id followed by either a
// 4-byte float or a 128-byte text field.
class Reply {
public:
    Reply& Number(DWORD id, float value) {
        Put(&id, 4);
        Put(&value, 4);
        return *this;
    }
    Reply& Text(DWORD id, const std::string& text) {
        Put(&id, 4);
        char field[128] = {};
        // Longer text is cut to the field's 128 bytes with no terminator; shorter text is followed
        // by zero bytes.
        std::memcpy(field, text.data(), std::min<size_t>(text.size(), sizeof(field)));
        Put(field, sizeof(field));
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    void Put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    std::vector<uint8_t> bytes;
};

struct Store : ::testing::Test {
    // The last argument of StoreTagged chooses text pairs (true) or numeric pairs (false).
    void Numbers(const Reply& r, DWORD count) {
        // A copy on the heap exactly as long as the reply, so reading past it is caught.
        std::vector<uint8_t> copy = r.Bytes();
        request.StoreTagged(copy.data(), copy.size(), count, false);
    }
    void Texts(const Reply& r, DWORD count) {
        std::vector<uint8_t> copy = r.Bytes();
        request.StoreTagged(copy.data(), copy.size(), count, true);
    }
    FlightDataRecord record;
    FlightDataRequest request{nullptr, record};
    LogCapture log;
};

}  // namespace

// Expected: 143.5 is stored as is, the tiny 5e-11 and NaN are stored as 0, negative infinity is
// kept, and nothing is logged.
TEST_F(Store, NumbersAreSanitizedAndStoredByDatumId) {
    Numbers(Reply()
                .Number(kAirspeedIndicated, 143.5f)
                .Number(kPlaneBankDegrees, 5e-11f)
                .Number(kPlanePitchDegrees, std::numeric_limits<float>::quiet_NaN())
                .Number(kAmbientTemperature, -std::numeric_limits<float>::infinity()),
            4);
    EXPECT_EQ(record.Get(kAirspeedIndicated), 143.5f);
    EXPECT_EQ(record.Get(kPlaneBankDegrees), 0.0f);
    EXPECT_EQ(record.Get(kPlanePitchDegrees), 0.0f);
    EXPECT_EQ(record.Get(kAmbientTemperature), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(Store, TextsAreCutAtTheirFieldEvenWithoutTerminator) {
    Texts(Reply().Text(kAtcId, "N737VL").Text(kNavIdent_1, std::string(200, 'X')), 2);
    EXPECT_EQ(record.Text(kAtcId), "N737VL");
    // A 200-character text fills the 128-byte field with no terminator and still reads back as
    // exactly 128 characters.
    EXPECT_EQ(record.Text(kNavIdent_1), std::string(128, 'X'));
}

TEST_F(Store, UnknownIdsAndWrongKindsAreLoggedAndSkipped) {
    // One id the table does not know, and one text id sent as a number: each is logged and
    // skipped, and the pair after them is still stored.
    Numbers(Reply().Number(kFlightVariableCount, 1.0f).Number(kAtcId, 2.0f).Number(kAirspeedTrue, 250.0f), 3);
    EXPECT_EQ(record.Get(kAirspeedTrue), 250.0f);
    EXPECT_EQ(record.Get(kAtcId), 0.0f);
    auto messages = log.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "error: Unknown flight data.");
    EXPECT_EQ(messages[1], "error: Unsupported conversion.");

    log.Clear();
    // 5000 is unknown and a numeric id given as text is refused, so the earlier 250 stays.
    Texts(Reply().Text(5000, "?").Text(kAirspeedTrue, "fast").Text(kAtcAirline, "VARNEL AIR"), 3);
    EXPECT_EQ(record.Get(kAirspeedTrue), 250.0f);
    EXPECT_EQ(record.Text(kAtcAirline), "VARNEL AIR");
    messages = log.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "error: Unknown flight data.");
    EXPECT_EQ(messages[1], "error: Unsupported conversion.");
}

// A 9-byte reply with a count far beyond it: the whole pair is stored, and the stray byte ends the
// loop.
TEST_F(Store, CountsBeyondTheReplyStopAtItsEnd) {
    Reply r;
    r.Number(kGroundVelocity, 12.0f);
    std::vector<uint8_t> cut = r.Bytes();
    cut.push_back(0x17);  // a torn pair: only part of a datum id
    request.StoreTagged(cut.data(), cut.size(), 0xFFFFFFFFu, false);
    EXPECT_EQ(record.Get(kGroundVelocity), 12.0f);

    // An 8-byte pair is shorter than a text pair of 4 + 128 bytes, so nothing is stored despite
    // the count of 1000.
    Texts(Reply().Number(kAtcId, 0.0f), 1000);  // a numeric-sized pair where a text should be
    EXPECT_EQ(record.Text(kAtcId), "");
}
