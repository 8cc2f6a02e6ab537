// The per-frame request for every variable of the table: one numeric and one text definition,
// both changed-only and tagged, stored into the raw record as replies arrive.
#pragma once

#include "plugins/zel/data_request.h"
#include "plugins/zel/flight_data_record.h"

namespace Zel {

class FlightDataRequest : public DataRequest {
public:
    FlightDataRequest(HANDLE handle, FlightDataRecord& record) : DataRequest(handle), record(record) {}

    void Register() override;
    void Receive(const SIMCONNECT_RECV* message, DWORD size) override;

    /// Stores the tagged pairs of one reply; text says which definition it answers.
    /// Bounded by size: a reply whose count runs past its end stores what fits.
    void StoreTagged(const uint8_t* data, size_t size, DWORD count, bool text);

private:
    FlightDataRecord& record;
    DWORD numericDefinition = 0;
    DWORD textDefinition = 0;
    DWORD numericRequest = 0;
    DWORD textRequest = 0;
};

}  // namespace Zel
