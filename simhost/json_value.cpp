// Recursive-descent JSON parsing with a nesting limit, so hostile files cannot exhaust the stack.
#include "simhost/json_value.h"

#include <cctype>
#include <cstdlib>

namespace SimHost {

namespace {

// A value more than 64 levels below the top-level value fails with "nesting too deep", whatever
// its type.
constexpr int kMaxDepth = 64;

class Parser {
public:
    explicit Parser(const std::string& text) : s(text) {}

    // Parses one value, then allows only whitespace after it. On failure, error holds the first
    // recorded reason and the byte offset where parsing stopped.
    bool Document(JsonValue& out, std::string& error) {
        bool ok = Value(out, 0);
        Space();
        if (ok && pos != s.size()) ok = Fail("trailing characters");
        if (!ok) error = reason + " at byte " + std::to_string(pos);
        return ok;
    }

private:
    // Keeps only the first reason, because failures propagate outward as plain false returns and
    // the innermost one says what went wrong.
    bool Fail(const char* why) {
        if (reason.empty()) reason = why;
        return false;
    }
    void Space() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\n' || s[pos] == '\r' || s[pos] == '\t')) ++pos;
    }
    bool Literal(const char* word) {
        size_t n = 0;
        while (word[n] != '\0') ++n;
        // compare against fewer than n remaining bytes is a mismatch, so a literal cut off by the
        // end of the text fails rather than reading past it.
        if (s.compare(pos, n, word) != 0) return Fail("bad literal");
        pos += n;
        return true;
    }
    bool Text(std::string& out) {
        ++pos;  // opening quote
        while (pos < s.size() && s[pos] != '"') {
            char c = s[pos++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos >= s.size()) return Fail("unterminated escape");
            char e = s[pos++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (s.size() - pos < 4) return Fail("short unicode escape");
                // The hex digits are read with strtoul. Code points from 0x80 up become a single
                // '?', so non-ASCII text, including each half of a surrogate pair, is not kept.
                unsigned code = static_cast<unsigned>(std::strtoul(s.substr(pos, 4).c_str(), nullptr, 16));
                pos += 4;
                out += code < 0x80 ? static_cast<char>(code) : '?';
                break;
            }
            default: out += e; break;
            }
        }
        if (pos >= s.size()) return Fail("unterminated string");
        ++pos;
        return true;
    }
    bool Value(JsonValue& out, int depth) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        Space();
        if (pos >= s.size()) return Fail("unexpected end");
        char c = s[pos];
        if (c == '{') {
            out.type = JsonValue::Object;
            ++pos;
            Space();
            if (pos < s.size() && s[pos] == '}') {
                ++pos;
                return true;
            }
            for (;;) {
                Space();
                // This is also reached after a comma, so a trailing comma before '}' fails here
                // with "expected a key".
                if (pos >= s.size() || s[pos] != '"') return Fail("expected a key");
                std::string key;
                if (!Text(key)) return false;
                Space();
                if (pos >= s.size() || s[pos] != ':') return Fail("expected ':'");
                ++pos;
                // The member is appended before its value is parsed, so the value is written in
                // place; duplicate keys are all kept, in order.
                out.members.emplace_back(std::move(key), JsonValue());
                if (!Value(out.members.back().second, depth + 1)) return false;
                Space();
                if (pos < s.size() && s[pos] == ',') {
                    ++pos;
                    continue;
                }
                if (pos < s.size() && s[pos] == '}') {
                    ++pos;
                    return true;
                }
                return Fail("expected ',' or '}'");
            }
        }
        if (c == '[') {
            out.type = JsonValue::Array;
            ++pos;
            Space();
            if (pos < s.size() && s[pos] == ']') {
                ++pos;
                return true;
            }
            for (;;) {
                // After a comma an element is required, so a trailing comma before ']' fails in
                // Value as an unexpected character.
                out.items.emplace_back();
                if (!Value(out.items.back(), depth + 1)) return false;
                Space();
                if (pos < s.size() && s[pos] == ',') {
                    ++pos;
                    continue;
                }
                if (pos < s.size() && s[pos] == ']') {
                    ++pos;
                    return true;
                }
                return Fail("expected ',' or ']'");
            }
        }
        if (c == '"') {
            out.type = JsonValue::String;
            return Text(out.text);
        }
        if (c == 't') {
            out.type = JsonValue::Bool;
            out.boolean = true;
            return Literal("true");
        }
        if (c == 'f') {
            out.type = JsonValue::Bool;
            return Literal("false");
        }
        // A null keeps the type Null that every new value starts with.
        if (c == 'n') return Literal("null");
        // Takes the longest run of digits, '.', 'e', 'E', '+' and '-' after the first character
        // and converts it with strtod; pos then moves past the whole run.
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = pos + 1;
            while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' || s[end] == 'e' ||
                                      s[end] == 'E' || s[end] == '+' || s[end] == '-')) {
                ++end;
            }
            out.type = JsonValue::Number;
            out.number = std::strtod(s.substr(pos, end - pos).c_str(), nullptr);
            pos = end;
            return true;
        }
        return Fail("unexpected character");
    }

    const std::string& s;
    size_t pos = 0;
    std::string reason;
};

}  // namespace

// A linear search in member order, so with duplicate keys the first one wins. It returns null when
// the key is absent, and for parsed non-objects, whose members stay empty.
const JsonValue* JsonValue::Get(const std::string& key) const {
    for (const auto& m : members) {
        if (m.first == key) return &m.second;
    }
    return nullptr;
}

// The fallback is also used when the member exists with another type, e.g. the string "3" where a
// number is asked for.
double JsonValue::NumberOr(const std::string& key, double fallback) const {
    const JsonValue* v = Get(key);
    return v != nullptr && v->type == Number ? v->number : fallback;
}

std::string JsonValue::TextOr(const std::string& key, const std::string& fallback) const {
    const JsonValue* v = Get(key);
    return v != nullptr && v->type == String ? v->text : fallback;
}

bool ParseJson(const std::string& text, JsonValue& out, std::string& error) {
    // Resets out first so nothing from an earlier value survives; on failure out may hold a partly
    // built tree.
    out = JsonValue();
    Parser parser(text);
    return parser.Document(out, error);
}

}  // namespace SimHost
