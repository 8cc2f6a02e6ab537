// Builds the XML reply texts of the instructor commands. Texts are escaped, so a name holding
// "<" or "&" still gives a well-formed reply.
#pragma once

#include <string>

namespace Tav {

/// "<" "&" ">" and quotes as entities; control characters other than tab and line breaks dropped.
std::string EscapeXml(const std::string& text);

class XmlReply {
public:
    /// "<name>" as it stands.
    XmlReply& Open(const char* name);
    /// "</name>".
    XmlReply& Close(const char* name);
    /// "<name>text</name>", text escaped.
    XmlReply& Text(const char* name, const std::string& text);
    /// "<name>%d</name>".
    XmlReply& Integer(const char* name, long long number);
    /// "<name>%f</name>" (six decimals).
    XmlReply& Real(const char* name, double number);

    const std::string& Result() const { return text; }

private:
    std::string text;
};

}  // namespace Tav
