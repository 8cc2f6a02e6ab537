// Recursive-descent JSON parsing with a nesting limit, so hostile files cannot exhaust the stack.
#include "shared/json/json_value.h"

#include <cstdlib>

namespace {

// Each array or object level adds one to depth and Value fails once it exceeds this, so recursion
// stays near 65 frames whatever the input.
constexpr int kMaxDepth = 64;

// A single-use cursor: pos only moves forward and error keeps the first failure.
class Parser {
public:
    explicit Parser(const std::string& textValue) : text(textValue) {}
    std::string error;

    // The text must hold exactly one value plus whitespace; "1 2" fails with trailing characters.
    std::unique_ptr<JsonValue> Document() {
        auto value = Value(0);
        Space();
        if (value && pos != text.size()) return Fail("trailing characters");
        return value;
    }

private:
    // Held by reference, so the string must outlive the Parser, as it does inside Parse.
    const std::string& text;
    size_t pos = 0;

    // Fail is called where the error is found; outer levels only pass the null up, so this first
    // message is the one reported.
    std::unique_ptr<JsonValue> Fail(const char* why) {
        if (error.empty()) error = std::string(why) + " at line " + std::to_string(LineAt(pos));
        return nullptr;
    }
    // Linear in offset, but run only when a message is first set.
    size_t LineAt(size_t offset) const {
        size_t line = 1;
        for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
        return line;
    }
    /// Length of the number at pos as JSON writes it (-?int frac? exp?), 0 when there is none:
    /// strtod alone would take "inf", "nan", hexadecimal and a leading '+'.
    size_t NumberLength() const {
        size_t i = pos;
        auto digits = [&]() {
            size_t start = i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
            return i - start;
        };
        if (i < text.size() && text[i] == '-') ++i;
        // A sign alone or a leading '.' has no digits: "-" and ".5" give 0, so the value fails.
        if (digits() == 0) return 0;
        if (i < text.size() && text[i] == '.') {
            ++i;
            if (digits() == 0) return 0;
        }
        if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
            // An exponent needs a digit: "1e" and "1e+" give 0.
            if (digits() == 0) return 0;
        }
        return i - pos;
    }
    // Only the four JSON whitespace characters; anything else stops here.
    void Space() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\r' || text[pos] == '\t')) ++pos;
    }
    bool Literal(const char* word) {
        size_t length = std::char_traits<char>::length(word);
        // compare clamps at the end of text, so a short tail such as "tru" fails instead of
        // reading past it.
        if (text.compare(pos, length, word) != 0) return false;
        pos += length;
        return true;
    }
    // Four hex digits give at most 0xFFFF, so 1 to 3 bytes suffice; 0xE9 gives C3 A9.
    static void AppendUtf8(std::string* out, unsigned code) {
        if (code < 0x80) {
            out->push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out->push_back(static_cast<char>(0xc0 | (code >> 6)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3f)));
        } else {
            out->push_back(static_cast<char>(0xe0 | (code >> 12)));
            out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
    }
    // Called with pos on the opening quote; leaves pos after the closing one. Bytes other than a
    // backslash are copied unchanged, so UTF-8 in the text passes through.
    bool StringBody(std::string* out) {
        ++pos;  // opening quote
        while (pos < text.size()) {
            char c = text[pos++];
            if (c == '"') return true;
            if (c != '\\') {
                out->push_back(c);
                continue;
            }
            if (pos >= text.size()) return false;
            char e = text[pos++];
            switch (e) {
                case '"': case '\\': case '/': out->push_back(e); break;
                case 'b': out->push_back('\b'); break;
                case 'f': out->push_back('\f'); break;
                case 'n': out->push_back('\n'); break;
                case 'r': out->push_back('\r'); break;
                case 't': out->push_back('\t'); break;
                case 'u': {
                    if (pos + 4 > text.size()) return false;
                    unsigned code = static_cast<unsigned>(std::strtoul(text.substr(pos, 4).c_str(), nullptr, 16));
                    pos += 4;
                    AppendUtf8(out, code);
                    break;
                }
                default: return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }
    std::unique_ptr<JsonValue> Value(int depth) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        Space();
        if (pos >= text.size()) return Fail("unexpected end");
        auto value = std::make_unique<JsonValue>();
        char c = text[pos];
        if (c == '{') {
            value->kind = JsonValue::Kind::kObject;
            ++pos;
            Space();
            if (pos < text.size() && text[pos] == '}') {
                ++pos;
                return value;
            }
            while (true) {
                Space();
                std::string name;
                // A repeated name replaces the earlier value in the map, so the last one wins.
                if (pos >= text.size() || text[pos] != '"' || !StringBody(&name)) return Fail("bad member name");
                Space();
                if (pos >= text.size() || text[pos] != ':') return Fail("':' expected");
                ++pos;
                auto member = Value(depth + 1);
                if (!member) return nullptr;
                value->object[name] = std::move(member);
                Space();
                // After ',' another member is required, so "{\"a\":1,}" fails with bad member
                // name.
                if (pos < text.size() && text[pos] == ',') {
                    ++pos;
                    continue;
                }
                if (pos < text.size() && text[pos] == '}') {
                    ++pos;
                    return value;
                }
                return Fail("',' or '}' expected");
            }
        }
        if (c == '[') {
            value->kind = JsonValue::Kind::kArray;
            ++pos;
            Space();
            if (pos < text.size() && text[pos] == ']') {
                ++pos;
                return value;
            }
            while (true) {
                auto element = Value(depth + 1);
                if (!element) return nullptr;
                value->array.push_back(std::move(element));
                Space();
                // After ',' another value is required, so "[1,]" fails with value expected.
                if (pos < text.size() && text[pos] == ',') {
                    ++pos;
                    continue;
                }
                if (pos < text.size() && text[pos] == ']') {
                    ++pos;
                    return value;
                }
                return Fail("',' or ']' expected");
            }
        }
        if (c == '"') {
            value->kind = JsonValue::Kind::kString;
            if (!StringBody(&value->string)) return Fail("bad string");
            return value;
        }
        if (Literal("true")) {
            value->kind = JsonValue::Kind::kBool;
            value->boolean = true;
            return value;
        }
        if (Literal("false")) {
            value->kind = JsonValue::Kind::kBool;
            return value;
        }
        // null leaves kind at its default kNull.
        if (Literal("null")) return value;
        size_t length = NumberLength();
        if (length == 0) return Fail("value expected");
        // strtod runs on a copy cut to the checked length, so it cannot read past the number.
        value->number = std::strtod(text.substr(pos, length).c_str(), nullptr);
        pos += length;
        value->kind = JsonValue::Kind::kNumber;
        return value;
    }
};

// Returned for missing members, so lookups chain: v["a"]["b"] with no "a" yields null instead of
// failing.
const JsonValue& NullValue() {
    static const JsonValue null;
    return null;
}

}  // namespace

// error is written only on failure and only when given.
std::unique_ptr<JsonValue> JsonValue::Parse(const std::string& text, std::string* error) {
    Parser parser(text);
    auto value = parser.Document();
    if (!value && error) *error = parser.error;
    return value;
}

const JsonValue& JsonValue::operator[](const std::string& name) const {
    auto found = object.find(name);
    return found == object.end() ? NullValue() : *found->second;
}

// Any other kind gives the static empty string, whose reference stays valid after return.
const std::string& JsonValue::String() const {
    static const std::string empty;
    return kind == Kind::kString ? string : empty;
}
