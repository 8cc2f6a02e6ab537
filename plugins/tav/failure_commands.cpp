// Reading and changing the failure table (block 65, writes through ID 31).
#include "plugins/tav/query_decoder.h"
#include "shared/debug/debug.h"
#include "plugins/tav/tav.h"
#include "varnel/data_failures.h"
#include "varnel/data_ids.h"
#include "plugins/tav/xml_reply.h"

namespace Tav {

namespace {

constexpr const char* kModule = "WebServer";
constexpr size_t kFieldsPerFailure = 4;

bool IsCategory(int category) {
    // Valid categories run from 0 to DataFailures::kCategories minus one.
    return category >= 0 && category < DataFailures::kCategories;
}

// Only the exact word "false" clears a flag, as the pages send it.
uint8_t Flag(const std::string& text) {
    return text == "false" ? 0 : 1;
}

}  // namespace

std::string TAV::GetFailures() {
    // The value is the category number; an out-of-range category is logged and gets an empty
    // reply.
    int category = ReadInteger(value);
    if (!IsCategory(category)) {
        Log(kLogError, kModule, "Unknown failure category %s", value.c_str());
        return std::string();
    }
    auto* failures = static_cast<DataFailures*>(Block(kDataFailures));
    if (failures == nullptr) return std::string();
    XmlReply reply;
    reply.Open("failures").Integer("category", category);
    for (const DataFailures::Failure* failure : failures->categories[category]) {
        // Null entries are skipped, so the reply lists only the failures present, in table order.
        if (failure == nullptr) continue;
        reply.Text("name", failure->name)
            .Integer("active", failure->active)
            .Integer("armed", failure->armed)
            .Integer("condition", failure->conditionType)
            .Real("value", failure->conditionValue);
    }
    reply.Close("failures");
    return reply.Result();
}

std::string TAV::SetFailures() {
    std::vector<std::string> fields = SplitFields(value);
    int category = ReadInteger(fields[0]);
    if (!IsCategory(category)) {
        Log(kLogError, kModule, "Unknown failure category %s", value.c_str());
        return std::string();
    }
    // A trailing group of fewer than four fields is left alone.
    size_t groups = (fields.size() - 1) / kFieldsPerFailure;
    for (size_t k = 0; k < groups; ++k) {
        const std::string* group = &fields[1 + k * kFieldsPerFailure];
        DataSetFailures record;
        record.category = category;
        record.index = static_cast<int32_t>(k);
        record.conditionType = ReadInteger(group[0]);
        record.conditionValue = static_cast<float>(ReadDecimal(group[1]));
        record.armed = Flag(group[2]);
        record.active = Flag(group[3]);
        Send(kDataSetFailures, &record);
    }
    return std::string();
}

}  // namespace Tav
