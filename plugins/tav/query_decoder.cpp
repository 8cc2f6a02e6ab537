// Query decoding and field splitting for the instructor commands.
#include "plugins/tav/query_decoder.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "shared/debug/debug.h"

namespace Tav {

namespace {

// Key before the first "=", text after it up to the first white space, each bounded; false
// when either is missing.
bool ReadPiece(const std::string& piece, std::string* key, std::string* text) {
    // A key needs at least one character before the "=", so "=x" and a piece with no "=" both
    // fail.
    size_t equals = piece.find('=');
    if (equals == 0 || equals == std::string::npos) return false;
    size_t end = equals + 1;
    while (end < piece.size() && !std::isspace(static_cast<unsigned char>(piece[end]))) ++end;
    // An empty text, as in "command=", fails the piece.
    if (end == equals + 1) return false;
    *key = piece.substr(0, equals < kQueryTextMax ? equals : kQueryTextMax);
    size_t length = end - equals - 1;
    *text = piece.substr(equals + 1, length < kQueryTextMax ? length : kQueryTextMax);
    return true;
}

std::string SpacesForEscapes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only "%20" is unescaped: "a%20b" becomes "a b", other escapes stay, and a trailing "%2"
        // is copied as is.
        if (text.compare(i, 3, "%20") == 0) {
            out += ' ';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool DecodeQuery(const std::string& query, std::string* command, std::string* value) {
    command->clear();
    value->clear();
    size_t at = 0;
    // The <= reads the last piece after the final "&", or the whole query when it has none. Empty
    // pieces from "&&" or a trailing "&" are skipped.
    while (at <= query.size()) {
        size_t amp = query.find('&', at);
        if (amp == std::string::npos) amp = query.size();
        std::string piece = query.substr(at, amp - at);
        at = amp + 1;
        if (piece.empty()) continue;
        std::string key, text;
        // A bad piece ends decoding. "command=x&bad" returns true with command "x", and later
        // pieces are never read.
        if (!ReadPiece(piece, &key, &text)) return !command->empty();
        // A repeated key overwrites the earlier one.
        if (key == "command") {
            *command = text;
        } else if (key == "value") {
            *value = SpacesForEscapes(text);
        } else {
            Log(kLogError, "WebServer", "Unknown command recieved - %s", key.c_str());
        }
    }
    return true;
}

std::vector<std::string> SplitFields(const std::string& value) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
        // "a__b" gives "a", "" and "b"; an empty value gives one empty field.
        size_t bar = value.find('_', at);
        if (bar == std::string::npos) {
            fields.push_back(value.substr(at));
            return fields;
        }
        fields.push_back(value.substr(at, bar - at));
        at = bar + 1;
    }
}

int ReadInteger(const std::string& text) {
    const char* at = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*at))) ++at;
    bool negative = false;
    if (*at == '+' || *at == '-') negative = *at++ == '-';
    long long number = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        number = number * 10 + (*at - '0');
        // The magnitude is capped at INT_MAX + 1, so the long long never overflows and
        // "-2147483648" still yields INT_MIN.
        if (number > static_cast<long long>(INT_MAX) + 1) number = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) number = -number;
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

double ReadDecimal(const std::string& text) {
    double number = std::strtod(text.c_str(), nullptr);
    // Overflow (HUGE_VAL), "inf" and "nan" all become 0.
    return std::isfinite(number) ? number : 0.0;
}

}  // namespace Tav
