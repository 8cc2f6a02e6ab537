// A small JSON reader for the sample-region data (the scenery writer and the simulator stand-in):
// objects, arrays, strings (escapes decoded to UTF-8), numbers, literals. Depth-limited, every read
// bounded by the text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class JsonValue {
public:
    enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

    /// Null on malformed text, with the reason and its line (counted from 1) in *error when given:
    /// "bad string at line 3".
    static std::unique_ptr<JsonValue> Parse(const std::string& text, std::string* error = nullptr);

    Kind kind = Kind::kNull;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<std::unique_ptr<JsonValue>> array;
    std::map<std::string, std::unique_ptr<JsonValue>> object;

    /// Member by name (the last of that name), or a shared null value.
    const JsonValue& operator[](const std::string& name) const;
    double Number(double fallback = 0.0) const { return kind == Kind::kNumber ? number : fallback; }
    const std::string& String() const;
    bool IsNull() const { return kind == Kind::kNull; }
};
