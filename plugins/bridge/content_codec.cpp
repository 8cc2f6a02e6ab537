/*
 * Serialises the text-bearing and structured blocks to byte strings and reads them back.
 * EncodeContent picks an encoder by block ID, and each encoder writes fields in a fixed order
 * through ByteWriter, holding the block's text lock, when it has one, around the string reads.
 * Each decoder reads the same order through ByteReader into a fresh local value, rejects leftover
 * bytes, and assigns to the caller's output only after every field parsed, so a short or malformed
 * sample leaves that output untouched. The flight-management block uses one templated field list
 * for both directions, so the two cannot fall out of step.
 */
#include "plugins/bridge/content_codec.h"

#include <cstring>
#include <mutex>
#include <type_traits>

#include "varnel/data_fma.h"
#include "varnel/data_ids.h"

namespace Bridge {

namespace {

// Texts of these blocks come from the simulator (at most 127 characters) or are short names;
// the weather observation is the longest.
constexpr size_t kShortText = 256;
// The weather text gets a larger limit than kShortText because the observation is the longest text
// these blocks carry.
constexpr size_t kWeatherText = 4096;
// Caps the failures summed over all categories in one decoded sample, not per category.
constexpr uint32_t kFailureLimit = 1024;

// Returns an empty lock when the block has no lock, so each encoder uses the same scoped pattern
// either way.
std::unique_lock<std::mutex> HoldTexts(std::mutex* lock) {
    return lock ? std::unique_lock<std::mutex>(*lock) : std::unique_lock<std::mutex>();
}

void EncodeFlightIdent(const DataFlightIdent& block, ByteWriter& writer) {
    writer.U8(block.valid);
    {
        // The scope ends after the texts, so the numeric fields are written with the lock already
        // released.
        auto hold = HoldTexts(block.textLock);
        writer.Text(block.atcId);
        writer.Text(block.atcAirline);
    }
    writer.I32(block.flightNumber);
    writer.U8(block.simulationRunning);
    writer.U8(block.simulationPaused);
}

void EncodeFma(const DataFma& block, ByteWriter& writer) {
    for (int32_t mode : {block.autothrottleMode, block.pitchMode, block.pitchArmed, block.rollMode, block.rollArmed,
                         block.flightModeStatus})
        writer.I32(mode);
    // A null text pointer travels as an empty string; the decoder reads the six modes and then the
    // texts in this same order.
    for (const char* text : {block.autothrottleText, block.rollText, block.pitchText, block.rollArmedText,
                             block.pitchArmedText, block.statusText})
        writer.Text(text ? std::string(text) : std::string());
}

void EncodeAirData(const DataAirData& block, ByteWriter& writer) {
    writer.U8(block.valid);
    writer.F32(block.windSpeed);
    writer.F32(block.windDirection);
    writer.F32(block.totalAirTemperature);
    // This lock lasts to the end of the function, which covers only the weather text because it is
    // the last field.
    auto hold = HoldTexts(block.textLock);
    writer.Text(block.weatherText);
}

void EncodePayload(const DataPayload& block, ByteWriter& writer) {
    writer.I32(block.stationCount);
    {
        auto hold = HoldTexts(block.textLock);
        // Every stationName entry is written whatever stationCount says; the decoder reads the
        // same fixed number back.
        for (const std::string& name : block.stationName) writer.Text(name);
    }
    for (float weight : block.stationWeight) writer.F32(weight);
    writer.F32(block.maxGrossWeight);
    writer.F32(block.totalWeight);
    writer.F32(block.emptyWeight);
}

void EncodeNavReceiver(const DataNavReceiver& block, ByteWriter& writer) {
    writer.U8(block.valid);
    writer.U8(block.hasNav);
    writer.F32(block.cdi);
    writer.F32(block.gsi);
    writer.F32(block.dme);
    {
        auto hold = HoldTexts(block.textLock);
        writer.Text(block.ident);
    }
    writer.F32(block.localizerCourse);
    writer.F32(block.localizerCourseCopy);
    writer.U8(block.outerMarker);
    writer.U8(block.middleMarker);
    writer.U8(block.innerMarker);
    writer.F32(block.toFrom);
    writer.U8(block.hasGlideSlope);
    writer.U8(block.hasLocalizer);
}

void EncodeFailure(const DataFailures::Failure& failure, ByteWriter& writer) {
    writer.Text(failure.name);
    writer.I32(failure.conditionType);
    writer.F32(failure.conditionValue);
    writer.U8(failure.active);
    writer.U8(failure.armed);
}

void EncodeFailures(const DataFailures& block, ByteWriter& writer) {
    for (const auto& category : block.categories) {
        writer.U32(static_cast<uint32_t>(category.size()));
        for (const DataFailures::Failure* failure : category) {
            // A null entry is written as a default Failure so the category keeps its length and
            // the indices below stay valid.
            DataFailures::Failure none;
            EncodeFailure(failure ? *failure : none, writer);
        }
    }
    // The all list travels as (category, index) pairs found by pointer comparison: a pointer held
    // at categories[1][3] becomes (1, 3). A failure in no category is left out, and one held at
    // two positions gives two pairs.
    std::vector<std::pair<uint32_t, uint32_t>> order;
    for (const DataFailures::Failure* failure : block.all)
        for (uint32_t c = 0; c < DataFailures::kCategories; ++c)
            for (uint32_t i = 0; i < block.categories[c].size(); ++i)
                if (block.categories[c][i] == failure) order.emplace_back(c, i);
    writer.U32(static_cast<uint32_t>(order.size()));
    for (const auto& [category, index] : order) {
        writer.U32(category);
        writer.U32(index);
    }
}

// Field by field, so that padding (whatever a copy left there) never looks like a change. The
// performance record has none; the database pointer means nothing on another machine.
static_assert(sizeof(PerfInitRecord) == 30 * 4, "the performance record is thirty 32-bit entries");

// Io is either FieldWriter or ByteReader; both offer U8, I32, F32, F64 and Raw taking pointers and
// returning bool. The && chains stop at the first failed read, and navDatabase is not among the
// fields.
template <typename Io>
bool FlightManagementFields(Io& io, DataFlightManagement& block) {
    bool ok = io.U8(&block.valid) && io.I32(&block.phase) && io.I32(&block.speedV1) && io.I32(&block.speedVR) &&
              io.I32(&block.speedV2) && io.F32(&block.speedVref) && io.F32(&block.landingFlaps);
    for (float& speed : block.flapSpeeds) ok = ok && io.F32(&speed);
    ok = ok && io.U8(&block.flapSpeedsValid) && io.F64(&block.latitude) && io.F64(&block.longitude) &&
         io.F32(&block.referenceElevation) && io.F32(&block.flightTime) && io.F32(&block.transitionAltitude) &&
         io.Raw(&block.perfModified, sizeof block.perfModified) && io.Raw(&block.perfActive, sizeof block.perfActive);
    TakeoffRecord& t = block.takeoff;
    for (PerfWhole* whole : {&t.takeoffFlaps}) ok = ok && io.I32(&whole->value) && io.I32(&whole->source);
    for (PerfValue* value : {&t.trim, &t.takeoffCg, &t.takeoffN1})
        ok = ok && io.F32(&value->value) && io.I32(&value->source);
    for (PerfWhole* whole : {&t.computedV1, &t.computedVR, &t.computedV2})
        ok = ok && io.I32(&whole->value) && io.I32(&whole->source);
    ok = ok && io.U8(&t.qrhSpeeds);
    for (PerfValue* value : {&t.takeoffWeight, &t.runwayWindDirection, &t.runwayWindSpeed, &t.runwaySlope,
                             &t.runwayHeading, &t.assumedTemperature, &t.outsideAirTemperature})
        ok = ok && io.F32(&value->value) && io.I32(&value->source);
    return ok && io.I32(&t.runwayCondition) && io.I32(&t.takeoffThrust);
}

// Lets the writer walk the same field list as the reader.
struct FieldWriter {
    ByteWriter& writer;
    // Writing cannot fail here, so each method reports true to keep the shared && chains going.
    bool U8(const uint8_t* value) { return writer.U8(*value), true; }
    bool I32(const int32_t* value) { return writer.I32(*value), true; }
    bool F32(const float* value) { return writer.F32(*value), true; }
    bool F64(const double* value) { return writer.F64(*value), true; }
    bool Raw(const void* data, size_t size) { return writer.Raw(data, size), true; }
};

void EncodeFlightManagement(const DataFlightManagement& block, ByteWriter& writer) {
    // The block is copied whole into a local because FlightManagementFields takes a non-const
    // reference; the writer only reads from the copy.
    static_assert(std::is_trivially_copyable<DataFlightManagement>::value, "block 6 is copied whole");
    DataFlightManagement copy;
    std::memcpy(static_cast<void*>(&copy), &block, sizeof copy);
    FieldWriter fields{writer};
    FlightManagementFields(fields, copy);
}

}  // namespace

// Returns false for a null block or an ID with no encoder here; the caller then treats the block
// as not provided.
bool EncodeContent(int32_t id, const void* block, Bytes& out) {
    if (!block) return false;
    ByteWriter writer(out);
    switch (id) {
        case kDataFlightIdent: EncodeFlightIdent(*static_cast<const DataFlightIdent*>(block), writer); return true;
        case kDataFma: EncodeFma(*static_cast<const DataFma*>(block), writer); return true;
        case kDataAirData: EncodeAirData(*static_cast<const DataAirData*>(block), writer); return true;
        case kDataPayload: EncodePayload(*static_cast<const DataPayload*>(block), writer); return true;
        case kDataNavReceiver: EncodeNavReceiver(*static_cast<const DataNavReceiver*>(block), writer); return true;
        case kDataFailures: EncodeFailures(*static_cast<const DataFailures*>(block), writer); return true;
        case kDataFlightManagement:
            EncodeFlightManagement(*static_cast<const DataFlightManagement*>(block), writer);
            return true;
        default: return false;
    }
}

bool DecodeFlightIdent(const uint8_t* data, size_t size, DataFlightIdent* out) {
    ByteReader reader(data, size);
    DataFlightIdent block;
    // Every text read takes kShortText as its limit, and AtEnd refuses trailing bytes, so a sample
    // in another layout fails instead of being half-read.
    if (!reader.U8(&block.valid) || !reader.Text(&block.atcId, kShortText) ||
        !reader.Text(&block.atcAirline, kShortText) || !reader.I32(&block.flightNumber) ||
        !reader.U8(&block.simulationRunning) || !reader.U8(&block.simulationPaused) || !reader.AtEnd())
        return false;
    *out = std::move(block);
    return true;
}

bool DecodeFma(const uint8_t* data, size_t size, RemoteFma* out) {
    ByteReader reader(data, size);
    RemoteFma block;
    // Any failed read returns before out is touched; the whole layout must match.
    for (int32_t& mode : block.modes)
        if (!reader.I32(&mode)) return false;
    for (std::string& text : block.texts)
        if (!reader.Text(&text, kShortText)) return false;
    if (!reader.AtEnd()) return false;
    *out = std::move(block);
    return true;
}

bool DecodeAirData(const uint8_t* data, size_t size, DataAirData* out) {
    ByteReader reader(data, size);
    DataAirData block;
    if (!reader.U8(&block.valid) || !reader.F32(&block.windSpeed) || !reader.F32(&block.windDirection) ||
        !reader.F32(&block.totalAirTemperature) || !reader.Text(&block.weatherText, kWeatherText) || !reader.AtEnd())
        return false;
    *out = std::move(block);
    return true;
}

bool DecodePayload(const uint8_t* data, size_t size, DataPayload* out) {
    ByteReader reader(data, size);
    DataPayload block;
    if (!reader.I32(&block.stationCount)) return false;
    // As many names and weights are read as the encoder wrote, independent of stationCount.
    for (std::string& name : block.stationName)
        if (!reader.Text(&name, kShortText)) return false;
    for (float& weight : block.stationWeight)
        if (!reader.F32(&weight)) return false;
    if (!reader.F32(&block.maxGrossWeight) || !reader.F32(&block.totalWeight) || !reader.F32(&block.emptyWeight) ||
        !reader.AtEnd())
        return false;
    *out = std::move(block);
    return true;
}

bool DecodeNavReceiver(const uint8_t* data, size_t size, DataNavReceiver* out) {
    ByteReader reader(data, size);
    DataNavReceiver block;
    // The order matches EncodeNavReceiver field for field; the ident is the only text.
    if (!reader.U8(&block.valid) || !reader.U8(&block.hasNav) || !reader.F32(&block.cdi) || !reader.F32(&block.gsi) ||
        !reader.F32(&block.dme) || !reader.Text(&block.ident, kShortText) || !reader.F32(&block.localizerCourse) ||
        !reader.F32(&block.localizerCourseCopy) || !reader.U8(&block.outerMarker) || !reader.U8(&block.middleMarker) ||
        !reader.U8(&block.innerMarker) || !reader.F32(&block.toFrom) || !reader.U8(&block.hasGlideSlope) ||
        !reader.U8(&block.hasLocalizer) || !reader.AtEnd())
        return false;
    *out = std::move(block);
    return true;
}

bool DecodeFailures(const uint8_t* data, size_t size, RemoteFailures* out) {
    ByteReader reader(data, size);
    RemoteFailures block;
    uint32_t total = 0;
    for (auto& category : block.categories) {
        uint32_t count = 0;
        // Each count is checked against what remains of kFailureLimit, written as a subtraction so
        // total + count cannot overflow: with 1000 already read, a count of 24 passes and 25
        // fails. Total never exceeds 1024, so the subtraction never wraps.
        if (!reader.U32(&count) || count > kFailureLimit - total) return false;
        total += count;
        for (uint32_t i = 0; i < count; ++i) {
            DataFailures::Failure failure;
            if (!reader.Text(&failure.name, kShortText) || !reader.I32(&failure.conditionType) ||
                !reader.F32(&failure.conditionValue) || !reader.U8(&failure.active) || !reader.U8(&failure.armed))
                return false;
            category.push_back(std::move(failure));
        }
    }
    uint32_t order = 0;
    // The order list may name no more entries than were decoded, and each pair must index an
    // existing failure, so a reader can use the pairs without further range checks.
    if (!reader.U32(&order) || order > total) return false;
    for (uint32_t i = 0; i < order; ++i) {
        uint32_t category = 0, index = 0;
        if (!reader.U32(&category) || !reader.U32(&index) || category >= DataFailures::kCategories ||
            index >= block.categories[category].size())
            return false;
        block.all.emplace_back(category, index);
    }
    if (!reader.AtEnd()) return false;
    *out = std::move(block);
    return true;
}

bool DecodeFlightManagement(const uint8_t* data, size_t size, DataFlightManagement* out) {
    ByteReader reader(data, size);
    DataFlightManagement block;
    if (!FlightManagementFields(reader, block) || !reader.AtEnd()) return false;
    // The field list skips this pointer, so it is set to null here rather than taken from the
    // sample.
    block.navDatabase = nullptr;
    // Copied bytewise into out, as the encoder copied it, which the trivially-copyable assertion
    // above permits.
    std::memcpy(static_cast<void*>(out), &block, sizeof block);
    return true;
}

}  // namespace Bridge
