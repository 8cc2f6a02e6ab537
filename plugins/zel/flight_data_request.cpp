// Registering the variable table and storing the tagged replies.
#include "plugins/zel/flight_data_request.h"

#include <cstring>

#include "shared/debug/debug.h"
#include "plugins/zel/state_conversions.h"

namespace Zel {

namespace {

// The byte size of one STRING128 value in a tagged reply; StoreTagged advances by this for text
// pairs.
constexpr size_t kTextSize = 128;

}  // namespace

void FlightDataRequest::Register() {
    // Text and numeric rows need separate definitions because each definition's pairs must have
    // one fixed value size.
    numericDefinition = NextDefinitionId();
    textDefinition = NextDefinitionId();
    for (int row = 0; row < kFlightVariableCount; ++row) {
        const FlightVariableRow& v = kFlightVariables[row];
        // The datum id is the row index, so each tagged pair carries the row that StoreTagged uses
        // to index kFlightVariables and the record.
        SimConnect_AddToDataDefinition(handle, v.text ? textDefinition : numericDefinition, v.name, v.unit,
                                       v.text ? SIMCONNECT_DATATYPE_STRING128 : SIMCONNECT_DATATYPE_FLOAT32, 0.0f,
                                       static_cast<DWORD>(row));
    }
    numericRequest = NextRequestId();
    textRequest = NextRequestId();
    // With CHANGED, a reply may hold only some rows. Rows missing from a reply keep the value last
    // stored in the record.
    const DWORD flags = SIMCONNECT_DATA_REQUEST_FLAG_CHANGED | SIMCONNECT_DATA_REQUEST_FLAG_TAGGED;
    SimConnect_RequestDataOnSimObject(handle, numericRequest, numericDefinition, SIMCONNECT_OBJECT_ID_USER,
                                      SIMCONNECT_PERIOD_SIM_FRAME, flags);
    SimConnect_RequestDataOnSimObject(handle, textRequest, textDefinition, SIMCONNECT_OBJECT_ID_USER,
                                      SIMCONNECT_PERIOD_SIM_FRAME, flags);
}

void FlightDataRequest::Receive(const SIMCONNECT_RECV* message, DWORD size) {
    // The pairs start at dwData, the record's last word.
    constexpr size_t header = sizeof(SIMCONNECT_RECV_SIMOBJECT_DATA) - sizeof(DWORD);
    // Checking the size before the cast keeps the header fields within the received bytes.
    if (message->dwID != SIMCONNECT_RECV_ID_SIMOBJECT_DATA || size < header) return;
    const auto* data = static_cast<const SIMCONNECT_RECV_SIMOBJECT_DATA*>(message);
    if (data->dwRequestID != numericRequest && data->dwRequestID != textRequest) return;
    // Every matching reply rewrites the object id that writes are aimed at.
    record.userObjectId.store(static_cast<int32_t>(data->dwObjectID), std::memory_order_relaxed);
    const uint8_t* pairs = reinterpret_cast<const uint8_t*>(message) + header;
    StoreTagged(pairs, size - header, data->dwDefineCount, data->dwRequestID == textRequest);
}

void FlightDataRequest::StoreTagged(const uint8_t* data, size_t size, DWORD count, bool text) {
    const size_t valueSize = text ? kTextSize : sizeof(float);
    size_t at = 0;
    // The loop stops after count pairs or when a full pair no longer fits. With 8-byte numeric
    // pairs and 20 bytes left, two pairs are stored and 4 bytes are dropped.
    for (DWORD i = 0; i < count && size - at >= sizeof(DWORD) + valueSize; ++i) {
        DWORD id;
        std::memcpy(&id, data + at, sizeof(id));
        const uint8_t* value = data + at + sizeof(id);
        at += sizeof(id) + valueSize;
        // at has already advanced, so skipping an unknown or mismatched pair keeps the later pairs
        // aligned.
        if (id >= static_cast<DWORD>(kFlightVariableCount)) {
            Log(kLogError, "ZEL", "Unknown flight data.");
            continue;
        }
        if (kFlightVariables[id].text != text) {
            Log(kLogError, "ZEL", "Unsupported conversion.");
            continue;
        }
        if (text) {
            const char* chars = reinterpret_cast<const char*>(value);
            // strnlen stops at 128, so a value with no terminator is cut at 128 characters instead
            // of read past.
            record.SetText(static_cast<int>(id), std::string(chars, strnlen(chars, kTextSize)));
        } else {
            float f;
            std::memcpy(&f, value, sizeof(f));
            // Floats are passed through SanitizeFloat before they reach the record.
            record.Set(static_cast<int>(id), SanitizeFloat(f));
        }
    }
}

}  // namespace Zel
