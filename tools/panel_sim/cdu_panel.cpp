/*
 * Models the screen of a control display unit that is driven by framed serial sentences, and draws
 * it as a 24-column terminal picture. Feed splits incoming bytes into CR LF sentences and checks
 * the frame and the XOR checksum. It then hands each payload to Apply, which updates the title,
 * page, scratchpad, lamps and the 6×3×2 grid of field strings. Key turns terminal keystrokes into
 * framed key sentences and holds one prefix character between calls for two-key sequences. Render
 * reads that state through Row, which maps the unit's characters for a UTF-8 terminal and lays
 * left, centre and right text over each row.
 */
#include "tools/panel_sim/cdu_panel.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace PanelSim {

namespace {

// Field returns this by reference for out-of-range positions, so it must outlive every caller.
const std::string kEmpty;

uint8_t Checksum(const std::string& payload) {
    uint8_t sum = 0;
    // XOR of every byte; an empty payload gives 0.
    for (char c : payload) sum ^= static_cast<uint8_t>(c);
    return sum;
}

// What follows the fourth comma-separated field: "PPEXL1T,F3,S,,TEXT" -> "TEXT".
std::string AfterFields(const std::string& payload, int commas) {
    size_t at = 0;
    for (int i = 0; i < commas; ++i) {
        at = payload.find(',', at);
        // With fewer commas than asked for, the result is an empty string, not the tail.
        if (at == std::string::npos) return std::string();
        ++at;
    }
    return payload.substr(at);
}

// The unit's character set on a UTF-8 terminal: 0x7F is the box, 0xB0 the degree sign.
std::string Shown(const std::string& text) {
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u == 0x7F) {
            out += "\xe2\x96\xa1";
        } else if (u == 0xB0) {
            out += "\xc2\xb0";
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            // Any other control or high byte shows as '?', so each input byte becomes exactly one
            // screen column.
            out += '?';
        }
    }
    return out;
}

size_t Width(const std::string& text) {
    size_t n = 0;
    for (char c : text) {
        // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so each multi-byte
        // replacement from Shown counts as one column.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Left text, right text and centred text laid over one 24-column row.
std::string Row(const std::string& left, const std::string& right, const std::string& centre) {
    std::string l = Shown(left), r = Shown(right), c = Shown(centre);
    std::string line = l;
    size_t used = Width(l);
    size_t rightWidth = Width(r);
    if (!c.empty() && Width(c) < 48) {
        // Example: centre "ABC" (width 3) starts at column (24-3)/2 = 10. With left text "X", used
        // is 1, so 9 spaces pad the gap. If the left text already reaches past that start, a
        // single space separates the two instead.
        size_t at = (24 > Width(c) ? (24 - Width(c)) / 2 : 0);
        if (at > used) {
            line += std::string(at - used, ' ');
            used = at;
        } else if (used > 0) {
            line += ' ';
            ++used;
        }
        line += c;
        used += Width(c);
    }
    // Continuing the example, used is 13, so right text of width 4 gets 24-13-4 = 7 spaces and
    // ends at column 24. When the parts are too wide, one space separates them and the row grows
    // past 24.
    if (used + rightWidth < 24) line += std::string(24 - used - rightWidth, ' ');
    else if (rightWidth) line += ' ';
    line += r;
    return line;
}

}  // namespace

std::string FrameKey(const std::string& name) {
    std::string payload = "PPEXKEY," + name;
    char sum[3];
    // Two uppercase hex digits plus the terminator fill the three-byte buffer exactly.
    std::snprintf(sum, sizeof(sum), "%02X", Checksum(payload));
    return "$" + payload + "*" + sum + "\r\n";
}

const std::string& CduPanel::Field(int row, int column, bool label) const {
    // Rows are 1-based here but 0-based in fields; a label uses index 0 and data uses index 1.
    if (row < 1 || row > 6 || column < 0 || column > 2) return kEmpty;
    return fields[row - 1][column][label ? 0 : 1];
}

void CduPanel::Feed(const std::string& bytes) {
    pending += bytes;
    size_t end;
    // Only complete CR LF sentences are taken. A trailing partial sentence stays in pending for
    // the next call.
    while ((end = pending.find("\r\n")) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        size_t dollar = line.find('$');
        size_t star = line.rfind('*');
        // The frame needs a '$' before the last '*' and exactly two checksum characters after it;
        // anything before the '$' is ignored. A malformed line is counted as bad and dropped.
        if (dollar == std::string::npos || star == std::string::npos || star < dollar || star + 3 != line.size()) {
            ++badChecksums;
            continue;
        }
        std::string payload = line.substr(dollar + 1, star - dollar - 1);
        if (std::strtol(line.substr(star + 1).c_str(), nullptr, 16) != Checksum(payload)) ++badChecksums;
        Apply(payload);
    }
    // Once more than 1024 bytes are buffered with no line end, they are dropped, so a stream
    // without CR LF cannot grow pending without bound.
    if (pending.size() > 1024) pending.clear();
}

void CduPanel::Apply(const std::string& p) {
    if (p == "PPEXSID,POWER,1") {
        powered = true;
    } else if (p == "PPEXSID,POWER,0") {
        powered = false;
    } else if (p == "PPEXCLS") {
        title.clear();
        page.clear();
        scratchpad.clear();
        for (auto& row : fields)
            for (auto& column : row)
                for (auto& field : column) field.clear();
    } else if (p.rfind("PPEXTIT,", 0) == 0) {
        title = AfterFields(p, 4);
    } else if (p.rfind("PPEXPGE,", 0) == 0) {
        page = AfterFields(p, 4);
    } else if (p.rfind("PPEXSPD,", 0) == 0) {
        scratchpad = AfterFields(p, 4);
    } else if (p == "PPEXSID,MSG,1" || p == "PPEXSID,MSG,0") {
        messageLamp = p.back() == '1';
    } else if (p == "PPEXSID,EXEC,1" || p == "PPEXSID,EXEC,0") {
        execLamp = p.back() == '1';
    } else if (p.rfind("PPEXPUTS,3,L", 0) == 0 && p.size() > 12) {
        // Index 12 is the character right after "PPEXPUTS,3,L", read as the row digit.
        int row = p[12] - '0';
        std::string text = AfterFields(p, 6);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // A dash rule comes twice as long as the screen is wide: the unit draws dashes narrow.
        const bool rule = !text.empty() && text.find_first_not_of('-') == std::string::npos;
        if (rule && text.size() > 24) text.resize(24);
        // The centre sentence does not say label or data line: a dash rule sits on the label line,
        // between the rows' data, anything else on the data line.
        if (row >= 1 && row <= 6) fields[row - 1][2][rule ? 0 : 1] = text;
    } else if (p.size() > 7 && (p[4] == 'L' || p[4] == 'R') && p[5] >= '1' && p[5] <= '6') {
        int row = p[5] - '0';
        int column = p[4] == 'L' ? 0 : 1;
        std::string text = AfterFields(p, 4);
        // A lone space clears the field.
        if (text == " ") text.clear();
        fields[row - 1][column][p[6] == 'S' ? 0 : 1] = text;
    }
}

std::string CduPanel::Key(char key) {
    const char before = prefix;
    // Every key consumes the prefix, so a prefix followed by a key it does not pair with sends
    // nothing and leaves no prefix armed; "[[" does not re-arm.
    prefix = 0;
    if (before == '[' || before == ']') {
        if (key >= '1' && key <= '6') return FrameKey(std::string(before == '[' ? "LS" : "RS") + key);
        return std::string();
    }
    if (before == '\\') {
        switch (key) {
            case 'i': return FrameKey("COMM11");
            case 'r': return FrameKey("COMM12");
            case 'm': return FrameKey("COMM21");
            case 'l': return FrameKey("COMM22");
            case 'd': return FrameKey("COMM23");
            case 'h': return FrameKey("COMM24");
            case 'p': return FrameKey("COMM25");
            case 'n': return FrameKey("COMM31");
            case 'f': return FrameKey("COMM32");
            default: return std::string();
        }
    }
    if (key == '[' || key == ']' || key == '\\') {
        prefix = key;
        return std::string();
    }
    // Letters are sent upper-case whichever case was typed.
    if (std::isalpha(static_cast<unsigned char>(key))) return FrameKey(std::string(1, static_cast<char>(std::toupper(key))));
    if (std::isdigit(static_cast<unsigned char>(key))) return FrameKey(std::string(1, key));
    switch (key) {
        case ' ': return FrameKey("SP");
        case '.': return FrameKey(".");
        case '/': return FrameKey("/");
        case '+': case '-': return FrameKey("+/-");
        case '\r': case '\n': return FrameKey("COMM26");
        // Both 0x7F and 0x08 are accepted, since terminals send either code for Backspace.
        case 0x7F: case 0x08: return FrameKey("CLR");
        case '\t': return FrameKey("DEL");
        case '<': case ',': return FrameKey("COMM41");
        case '>': return FrameKey("COMM42");
        default: return std::string();
    }
}

std::string CduPanel::Render(const std::string& linePath) const {
    std::string out = "Varnel control display unit simulator on " + linePath +
                      (powered ? "   [powered]" : "   [off]") + "\r\n\r\n";
    auto border = std::string("   +------------------------+\r\n");
    auto put = [&](const std::string& text, const char* colour) {
        std::string shown = Row(text, "", "");
        out += std::string("   |") + colour + shown + "\x1b[0m|\r\n";
    };
    out += border;
    out += "   |\x1b[1m" + Row("", page, title) + "\x1b[0m|\r\n";
    for (int r = 0; r < 6; ++r) {
        // Label lines draw dim and data lines bold green. Each escape is reset before the closing
        // border so the colour never runs into it.
        out += "   |\x1b[2m" + Row(fields[r][0][0], fields[r][1][0], fields[r][2][0]) + "\x1b[0m|\r\n";
        out += "   |\x1b[1;32m" + Row(fields[r][0][1], fields[r][1][1], fields[r][2][1]) + "\x1b[0m|\r\n";
    }
    put(scratchpad, "\x1b[1m");
    out += border;
    out += std::string("    ") + (messageLamp ? "\x1b[30;43m[MSG]\x1b[0m" : "\x1b[2m[MSG]\x1b[0m") + "  " +
           (execLamp ? "\x1b[30;47m[EXEC]\x1b[0m" : "\x1b[2m[EXEC]\x1b[0m");
    // Shown only once at least one sentence has failed the frame or checksum test.
    if (badChecksums) out += "   bad sentences: " + std::to_string(badChecksums);
    out += "\r\n\r\n" + Help();
    return out;
}

std::string CduPanel::Help() {
    return " keys: letters and digits type; space SP  . / +  Backspace CLR  Tab DEL  Enter EXEC\r\n"
           "       [1-[6 left line selects  ]1-]6 right line selects  < > previous/next page\r\n"
           "       \\i INIT REF  \\r RTE  \\m MENU  \\l LEGS  \\d DEP ARR  \\h HOLD  \\p PROG  \\n N1 LIMIT  \\f FIX\r\n"
           "       Ctrl-C quit\r\n";
}

}  // namespace PanelSim
