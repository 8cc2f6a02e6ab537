// XML element writing with escaped texts.
#include "plugins/tav/xml_reply.h"

#include <cmath>
#include <cstdio>

namespace Tav {

// Escapes the five markup characters and drops control bytes below 0x20 other than tab, newline
// and carriage return. For example, "a<b" becomes "a&lt;b".
std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The unsigned copy is tested so that bytes of 0x80 and above, which are negative as a
        // signed char, are kept.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
            break;
        }
    }
    return out;
}

XmlReply& XmlReply::Open(const char* name) {
    text += '<';
    text += name;
    text += '>';
    return *this;
}

XmlReply& XmlReply::Close(const char* name) {
    text += "</";
    text += name;
    text += '>';
    return *this;
}

XmlReply& XmlReply::Text(const char* name, const std::string& value) {
    // This is a comma expression: Open appends, then the escaped value, and Close's *this is what
    // gets returned.
    return Open(name), text += EscapeXml(value), Close(name);
}

XmlReply& XmlReply::Integer(const char* name, long long number) {
    return Open(name), text += std::to_string(number), Close(name);
}

XmlReply& XmlReply::Real(const char* name, double number) {
    char buffer[64];
    // A non-finite value is written as 0. %f gives six decimals, so 2.5 becomes "2.500000".
    std::snprintf(buffer, sizeof(buffer), "%f", std::isfinite(number) ? number : 0.0);
    return Open(name), text += buffer, Close(name);
}

}  // namespace Tav
