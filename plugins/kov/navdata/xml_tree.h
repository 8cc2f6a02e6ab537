// A whole XML document read into a tree of elements through libxml2's pull reader, with DTDs,
// entity loading and network access off. Text is UTF-8.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct XmlElement {
    std::string name;  ///< local name
    std::string text;
    std::string cdata;
    std::string processingInstruction;
    std::vector<std::pair<std::string, std::string>> attributes;  ///< in document order
    std::vector<std::unique_ptr<XmlElement>> children;            ///< in document order

    /// Text and CDATA content with surrounding white space removed.
    std::string Value() const;
};

namespace XmlTree {

/// Parses the bytes; null (logged under "XMLFile" naming the path) for a malformed or too
/// deeply nested document.
std::unique_ptr<XmlElement> Parse(const std::string& path, const char* data, size_t size);

/// Reads and parses the file; null when it can not be read or parsed.
std::unique_ptr<XmlElement> ParseFile(const std::string& path);

}  // namespace XmlTree
