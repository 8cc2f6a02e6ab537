/*
 * Turns class Bridge of the settings into a BridgeSettings value. ReadSettings looks up each key
 * and keeps the default when a key is missing or its value is out of range, logging a warning for
 * a bad role or domain. The block list comes either from a parsed "blocks" string or, when that
 * key is absent, from every ID that IsBridgedBlock accepts. SplitList and ParseIdList break text
 * on commas, spaces, semicolons and tabs.
 */
#include "plugins/bridge/bridge_settings.h"

#include <cstdlib>

#include "plugins/bridge/block_codec.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"
#include "varnel/config.h"
#include "varnel/data_ids.h"

namespace Bridge {

namespace {

// A run of separators counts as one break and empty items are dropped, so "3,, 5 ;" gives {"3",
// "5"}.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == ',' || c == ' ' || c == ';' || c == '\t') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

}  // namespace

std::vector<int32_t> DefaultBlocks() {
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < kDataIdCount; ++id)
        if (IsBridgedBlock(id)) ids.push_back(id);
    return ids;
}

// Each item must be wholly a base-10 integer that IsBridgedBlock accepts; "12x" leaves end on 'x'
// and is skipped with a warning. Duplicates are kept as given.
std::vector<int32_t> ParseIdList(const std::string& text) {
    std::vector<int32_t> ids;
    for (const std::string& part : SplitList(text)) {
        char* end = nullptr;
        long value = std::strtol(part.c_str(), &end, 10);
        if (end == part.c_str() || *end != '\0' || !IsBridgedBlock(static_cast<int32_t>(value))) {
            Log(kLogWarning, "Bridge", "Block \"%s\" cannot be bridged; skipped", part.c_str());
            continue;
        }
        ids.push_back(static_cast<int32_t>(value));
    }
    return ids;
}

BridgeSettings ReadSettings(const std::shared_ptr<Config::Class>& settings) {
    BridgeSettings result;
    std::shared_ptr<Config::Class> bridge = settings ? settings->FindClass("Bridge") : nullptr;
    // Without a Settings object or a Bridge class every default stands, so the role stays off.
    if (!bridge) return result;
    std::string text;
    if (bridge->GetString("role", &text)) {
        if (text == "source")
            result.role = Role::kSource;
        else if (text == "display")
            result.role = Role::kDisplay;
        else if (text != "off")
            Log(kLogWarning, "Bridge", "Unknown role \"%s\"; bridge off", text.c_str());
    }
    double number = 0.0;
    // The domain accepts 0 to 230 inclusive, and a fraction is truncated, so 7.9 gives domain 7.
    if (bridge->GetNumber("domain", &number)) {
        if (number >= 0.0 && number <= 230.0)
            result.domain = static_cast<int32_t>(number);
        else
            Log(kLogWarning, "Bridge", "Domain %f out of range; using 0", number);
    }
    if (bridge->GetString("peers", &text)) result.peers = SplitList(text);
    if (bridge->GetString("interface", &text)) result.interfaceAddress = text;
    // A timeout outside the open range 0 to 3600 is ignored without a warning, and the 2-second
    // default stays.
    if (bridge->GetNumber("timeout", &number) && number > 0.0 && number < 3600.0) result.timeoutSeconds = number;
    // An empty "blocks" string still counts as given, so it yields no blocks rather than the
    // defaults.
    result.blocks = bridge->GetString("blocks", &text) ? ParseIdList(text) : DefaultBlocks();
    if (bridge->GetString("journal", &text)) {
        result.journal = text;
    } else if (result.role == Role::kSource) {
        const std::string folder = GetUserFolder();
        if (!folder.empty()) result.journal = AppendSeparator(folder) + "BridgeWrites.txt";
    }
    return result;
}

}  // namespace Bridge
