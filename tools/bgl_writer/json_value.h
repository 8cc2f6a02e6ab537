// A small JSON reader for the sample data: objects, arrays, strings, numbers, literals.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class JsonValue {
public:
    enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

    /// Null on malformed text (the reason in *error when given).
    static std::unique_ptr<JsonValue> Parse(const std::string& text, std::string* error = nullptr);

    Kind kind = Kind::kNull;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<std::unique_ptr<JsonValue>> array;
    std::map<std::string, std::unique_ptr<JsonValue>> object;

    /// Member by name, or a shared null value.
    const JsonValue& operator[](const std::string& name) const;
    double Number(double fallback = 0.0) const { return kind == Kind::kNumber ? number : fallback; }
    const std::string& String() const;
    bool IsNull() const { return kind == Kind::kNull; }
};
