// Blocks that hold texts or pointers, by content: the fields in layout order, texts with their
// lengths, pointers left out. A display rebuilds them on storage of its own (content_store.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plugins/bridge/block_codec.h"
#include "varnel/data_air_data.h"
#include "varnel/data_failures.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_payload.h"
#include "varnel/data_radio_nav.h"

namespace Bridge {

constexpr int kFmaTexts = 6;

struct RemoteFma {
    int32_t modes[6] = {};         ///< autothrottle, pitch, pitch armed, roll, roll armed, status
    std::string texts[kFmaTexts];  ///< autothrottle, roll, pitch, roll armed, pitch armed, status
};

struct RemoteFailures {
    std::vector<DataFailures::Failure> categories[DataFailures::kCategories];
    /// The creation order, as (category, index) into the lists above.
    std::vector<std::pair<uint32_t, uint32_t>> all;
};

/// Encodes content block id from its provider's record, copying texts under the block's text
/// lock when it has one. False for any other ID.
bool EncodeContent(int32_t id, const void* block, Bytes& out);

// Each decoder fills out only when the whole payload is valid. Text locks and the database
// pointer come back null.
bool DecodeFlightIdent(const uint8_t* data, size_t size, DataFlightIdent* out);
bool DecodeFma(const uint8_t* data, size_t size, RemoteFma* out);
bool DecodeAirData(const uint8_t* data, size_t size, DataAirData* out);
bool DecodePayload(const uint8_t* data, size_t size, DataPayload* out);
bool DecodeNavReceiver(const uint8_t* data, size_t size, DataNavReceiver* out);
bool DecodeFailures(const uint8_t* data, size_t size, RemoteFailures* out);
bool DecodeFlightManagement(const uint8_t* data, size_t size, DataFlightManagement* out);

}  // namespace Bridge
