// A small JSON reader for simhost's airport data: values, arrays and objects, depth-limited,
// every read bounded by the text.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace SimHost {

struct JsonValue {
    enum Type { Null, Bool, Number, String, Array, Object } type = Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    /// The member of that name, or null.
    const JsonValue* Get(const std::string& key) const;
    double NumberOr(const std::string& key, double fallback) const;
    std::string TextOr(const std::string& key, const std::string& fallback) const;
};

/// Parses a whole document; false with a reason (and its byte offset) when it is not valid JSON.
bool ParseJson(const std::string& text, JsonValue& out, std::string& error);

}  // namespace SimHost
