// Builds the element tree from libxml2's xmlTextReader. Nothing outside the document is ever
// loaded: no DTD, no external entity, no network.
#include "plugins/kov/navdata/xml_tree.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <mutex>

#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace {

constexpr const char* kModule = "XMLFile";
// Far deeper than any procedure file; keeps recursion over the tree bounded.
constexpr size_t kMaxDepth = 200;

// Installed as the generic error function so that libxml2 prints nothing on its own; the reader's
// errors still reach KeepFirstError.
void IgnoreXmlError(void*, const char*, ...) {}

/// The first error libxml2 reports while reading one document: its line and its reason.
struct FirstError {
    bool seen = false;
    int line = 0;
    std::string reason;
};

// Later errors and anything below XML_ERR_ERROR, such as warnings, are dropped. The message's
// trailing newline and blanks are cut off so it fits inside the one-line log entry.
void KeepFirstError(void* context, xmlErrorPtr error) {
    auto* first = static_cast<FirstError*>(context);
    if (first->seen || !error || error->level < XML_ERR_ERROR) return;
    first->seen = true;
    first->line = error->line;
    first->reason = error->message ? error->message : "";
    while (!first->reason.empty() && (first->reason.back() == '\n' || first->reason.back() == ' ')) {
        first->reason.pop_back();
    }
}

// call_once makes xmlInitParser run a single time, even when several threads parse their first
// document at the same moment.
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// A null pointer from libxml2 becomes "", so names, attributes and text are never built from null.
const char* Text(const xmlChar* value) {
    return value ? reinterpret_cast<const char*>(value) : "";
}

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

}  // namespace

// Text and CDATA are joined before trimming, so only the blanks at the two outer ends are removed.
std::string XmlElement::Value() const {
    return Trim(text + cdata);
}

namespace XmlTree {

std::unique_ptr<XmlElement> Parse(const std::string& path, const char* data, size_t size) {
    InitOnce();
    // xmlReaderForMemory takes an int length, so larger buffers are refused here rather than
    // truncated, and this case is not logged.
    if (size > static_cast<size_t>(INT32_MAX)) return nullptr;
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlTextReaderPtr reader = xmlReaderForMemory(data, static_cast<int>(size), path.c_str(), nullptr, options);
    if (!reader) {
        Log(kLogError, kModule, "Failed to create XML reader form file '%s'", path.c_str());
        return nullptr;
    }
    FirstError firstError;
    xmlTextReaderSetErrorHandler(reader, nullptr, nullptr);
    // firstError lives on this stack frame; the reader is freed before the function returns, so
    // the handler never outlives it.
    xmlTextReaderSetStructuredErrorHandler(reader, KeepFirstError, &firstError);
    xmlSetGenericErrorFunc(nullptr, IgnoreXmlError);

    std::unique_ptr<XmlElement> root;
    // Stack of the elements still open, innermost last. The pointers stay valid because moving a
    // unique_ptr into root or into children does not move the element it owns.
    std::vector<XmlElement*> open;
    bool failed = false;
    int status;
    while ((status = xmlTextReaderRead(reader)) == 1) {
        int type = xmlTextReaderNodeType(reader);
        if (type == XML_READER_TYPE_ELEMENT) {
            auto element = std::make_unique<XmlElement>();
            element->name = Text(xmlTextReaderConstLocalName(reader));
            if (xmlTextReaderHasAttributes(reader) == 1) {
                for (int more = xmlTextReaderMoveToFirstAttribute(reader); more == 1;
                     more = xmlTextReaderMoveToNextAttribute(reader)) {
                    if (xmlTextReaderIsNamespaceDecl(reader) == 1) continue;
                    element->attributes.emplace_back(Text(xmlTextReaderConstLocalName(reader)),
                                                     Text(xmlTextReaderConstValue(reader)));
                }
                xmlTextReaderMoveToElement(reader);
            }
            // A self-closing element produces no end-element node, so it must not be pushed, or
            // the stack would never shrink again.
            bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
            XmlElement* raw = element.get();
            if (open.empty()) {
                // Only reached through the parser's recovery; the partial tree is discarded below.
                if (root) {  // a second root: not well-formed
                    failed = true;
                    if (!firstError.seen) {
                        firstError = {true, xmlTextReaderGetParserLineNumber(reader), "Extra content at the end of the document"};
                    }
                    break;
                }
                root = std::move(element);
            } else {
                open.back()->children.push_back(std::move(element));
            }
            if (!empty) {
                // The check comes before the push, so at most kMaxDepth elements are open at once;
                // a deeper document is rejected as a whole.
                if (open.size() >= kMaxDepth) {
                    failed = true;
                    if (!firstError.seen) {
                        firstError = {true, xmlTextReaderGetParserLineNumber(reader), "Elements nested too deeply"};
                    }
                    break;
                }
                open.push_back(raw);
            }
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            if (!open.empty()) open.pop_back();
        } else if (!open.empty()) {
            const char* value = Text(xmlTextReaderConstValue(reader));
            if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
                open.back()->text += value;
            } else if (type == XML_READER_TYPE_CDATA) {
                open.back()->cdata += value;
            } else if (type == XML_READER_TYPE_PROCESSING_INSTRUCTION) {
                open.back()->processingInstruction += value;
            }
        }
    }
    // A status of -1 is a parse failure; 0 is the normal end of input.
    if (status < 0) failed = true;
    xmlFreeTextReader(reader);
    // A document with no element at all also counts as an error.
    if (failed || !root) {
        // The line and the parser's reason, so whoever made the file can mend it.
        if (firstError.seen) {
            Log(kLogError, kModule, "Error reading XML file '%s' on line %d: %s", path.c_str(), firstError.line,
                firstError.reason.c_str());
        } else {
            Log(kLogError, kModule, "Error reading XML file '%s'", path.c_str());
        }
        return nullptr;
    }
    return root;
}

std::unique_ptr<XmlElement> ParseFile(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return nullptr;
    return Parse(path, reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

}  // namespace XmlTree
