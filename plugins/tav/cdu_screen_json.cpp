// Writes the screen image as JSON for the browser CDU.
#include "plugins/tav/cdu_screen_json.h"

#include <cstdio>

#include "varnel/pex_key.h"

namespace Tav {

namespace {

void AppendString(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            // Bytes outside printable ASCII have no agreed encoding in the image; keep them apart.
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendRecord(std::string& out, const DataPEXLine& line) {
    // A line with neither label nor text is written as null instead of an object.
    if (line.label.empty() && line.text.empty()) {
        out += "null";
        return;
    }
    out += "{\"l\":";
    AppendString(out, line.label);
    out += ",\"t\":";
    AppendString(out, line.text);
    // The per-character arrays cover only the shorter of the text length and kDataPEXColumns, so
    // the font and colour arrays are never read past the column count. "t" still carries the whole
    // text.
    size_t shown = line.text.size() < static_cast<size_t>(kDataPEXColumns) ? line.text.size() : kDataPEXColumns;
    out += ",\"s\":\"";
    for (size_t i = 0; i < shown; ++i) out += line.smallFont[i] ? '1' : '0';
    out += "\",\"c\":[";
    for (size_t i = 0; i < shown; ++i) {
        if (i) out += ',';
        out += std::to_string(line.textColour[i]);
    }
    out += "],\"b\":[";
    for (size_t i = 0; i < shown; ++i) {
        if (i) out += ',';
        out += std::to_string(line.backColour[i]);
    }
    out += "]}";
}

}  // namespace

std::string ScreenToJson(const DataPEX& screen) {
    std::string out = "{\"title\":";
    AppendRecord(out, screen.titleLine);
    out += ",\"lines\":[";
    for (int i = 0; i < kDataPEXLines; ++i) {
        if (i) out += ',';
        AppendRecord(out, screen.lines[i]);
    }
    out += "],\"scratchpad\":";
    AppendString(out, screen.scratchpad);
    out += ",\"page\":" + std::to_string(screen.pageNumber);
    out += ",\"pages\":" + std::to_string(screen.pageCount);
    out += ",\"exec\":" + std::to_string(screen.execLight ? 1 : 0);
    out += ",\"msg\":" + std::to_string(screen.messageLight ? 1 : 0);
    out += '}';
    return out;
}

// Accepts three ranges: kPEXKeySpace through kPEXKeyExec, the ten codes from kPEXKeyDigit0, and
// the 26 codes from kPEXKeyLetterA. Any other code is refused.
bool IsPEXKeyCode(long code) {
    if (code >= kPEXKeySpace && code <= kPEXKeyExec) return true;
    if (code >= kPEXKeyDigit0 && code <= kPEXKeyDigit0 + 9) return true;
    return code >= kPEXKeyLetterA && code <= kPEXKeyLetterA + 25;
}

}  // namespace Tav
