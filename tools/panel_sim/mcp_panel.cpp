/*
 * Turns the byte stream from the suite into panel state, and panel state into a terminal picture.
 * Feed splits incoming bytes into messages by their leading letter and holds incomplete ones in
 * pending. It hands each complete message to Apply, which logs it in recent and updates windows,
 * lamps and flags. Settle flushes a trailing window value once the line is quiet. Key moves the
 * local knob and returns the outgoing message, while window messages from the suite overwrite
 * those knobs. Render only reads this state, so it can be called at any time.
 */
#include "tools/panel_sim/mcp_panel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace PanelSim {

namespace {

// A lamp number from the suite's L messages paired with the label Render prints; table order is
// screen order.
struct Lamp {
    int number;
    const char* name;
};

const Lamp kSwitchLamps[] = {
    {121, "N1"},   {122, "SPEED"}, {124, "LVL CHG"}, {126, "VNAV"},    {127, "LNAV"},  {125, "HDG SEL"},
    {128, "VOR LOC"}, {129, "APP"}, {130, "ALT HLD"}, {131, "V/S"},    {132, "CMD A"}, {133, "CMD B"},
    {134, "CWS A"}, {135, "CWS B"}, {137, "137"},     {117, "117"},    {155, "155"},
};

struct KeyCode {
    char key;
    const char* message;
};

// Keys whose message never changes; Key searches this table before its switch, so a key listed
// here cannot also turn a knob.
const KeyCode kSwitchKeys[] = {
    {'1', "K021"}, {'2', "K022"}, {'3', "K024"}, {'4', "K026"}, {'5', "K027"}, {'6', "K025"},
    {'7', "K028"}, {'8', "K029"}, {'9', "K030"}, {'0', "K031"}, {'a', "K032"}, {'b', "K033"},
    {'c', "K034"}, {'d', "K035"}, {'x', "K040"}, {'w', "B001"}, {'e', "B007"}, {'p', "B003"},
    {'o', "B004"}, {'i', "S008"}, {'z', "M005"}, {'u', "K049"},
};

// kModes and kModeNames share the captainMode index, and kRanges is indexed by captainRange, so
// these lengths (4 and 8) bound the two counters.
const char* kModes[] = {"M001", "M002", "M003", "M004"};
const char* kModeNames[] = {"APP", "VOR", "MAP", "PLN"};
const int kRanges[] = {5, 10, 20, 40, 80, 160, 320, 640};

// Only uppercase counts, so digits, signs and spaces stay inside a window value and the next
// message's letter ends it.
bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// Adding 360 after the first modulo keeps negatives in range: -1 becomes -1, then 359.
int Wrap360(int degrees) {
    return ((degrees % 360) + 360) % 360;
}

std::string Number(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

}  // namespace

McpPanel::McpPanel() {
    // Seeds every table lamp as dark; lamp 137 then starts lit until the suite reports it.
    for (const Lamp& lamp : kSwitchLamps) lamps[lamp.number] = false;
    lamps[137] = true;
}

// Numbers never reported count as dark.
bool McpPanel::LampLit(int number) const {
    auto it = lamps.find(number);
    return it != lamps.end() && it->second;
}

std::string McpPanel::Window(const std::string& code) const {
    auto it = windows.find(code);
    return it == windows.end() ? std::string() : it->second;
}

// Keeps only the last 70 characters of the space-separated history, so older messages scroll off
// the front.
void McpPanel::Note(const std::string& message) {
    recent += message + " ";
    if (recent.size() > 70) recent.erase(0, recent.size() - 70);
}

void McpPanel::Feed(const std::string& bytes) {
    pending += bytes;
    size_t i = 0;
    while (i < pending.size()) {
        char c = pending[i];
        size_t length = 0;
        // Length comes from the leading letter: L and X take 5 bytes, K and Q take 4, and QL takes
        // 6.
        if (c == 'L' || c == 'X') {
            length = 5;
        } else if (c == 'Q') {
            // Q needs its second byte to choose a length, so wait for that byte.
            if (i + 1 >= pending.size()) break;
            length = pending[i + 1] == 'L' ? 6 : 4;
        } else if (c == 'K') {
            length = 4;
        } else if (c == 'V') {
            // A window value runs to the next message.
            size_t end = i + 3;
            while (end < pending.size() && !IsLetter(pending[end])) ++end;
            if (end >= pending.size()) break;  // may still be arriving
            // Example: in "V02250L0132" the value stops at the L, giving length 6 and the message
            // V02250.
            length = end - i;
        } else {
            // Bytes that start no known message are skipped one at a time until one does.
            ++i;
            continue;
        }
        // An incomplete fixed-length message stays in pending for the next Feed.
        if (i + length > pending.size()) break;
        Apply(pending.substr(i, length));
        i += length;
    }
    pending.erase(0, i);
    // A leftover longer than 64 bytes is dropped whole instead of growing.
    if (pending.size() > 64) pending.clear();
}

bool McpPanel::Settle() {
    // A value needs more than its three-byte code; pending is cleared either way, so any other
    // partial bytes are discarded.
    bool applied = pending.size() > 3 && pending[0] == 'V';
    if (applied) Apply(pending);
    pending.clear();
    return applied;
}

void McpPanel::Apply(const std::string& m) {
    Note(m);
    // Exact messages are matched before the general L and V forms, so L0097 changes the A/T flag
    // rather than lamp 97.
    if (m == "Q001") {
        powered = true;
        lampTest = true;
    } else if (m == "QL0198") {
        lampTest = false;
    } else if (m == "K999") {
        powered = false;
    } else if (m == "K019") {
        autothrottleArmed = true;
    } else if (m == "L0097") {
        autothrottleArmed = false;
    } else if (m == "X1105") {
        verticalSpeedWindow = true;
    } else if (m == "X1005") {
        verticalSpeedWindow = false;
    } else if (m.size() == 5 && m[0] == 'L') {
        // The second byte is the state and the number starts at the third: L0127 lights lamp 127,
        // L1127 darkens it.
        int number = std::atoi(m.c_str() + 2);
        char state = m[1];
        // States 0 and 1 set or clear overspeed, states 2 and 3 set or clear underspeed, and any
        // other state changes nothing.
        if (number == 196) {
            if (state == '0' || state == '1') overspeed = state == '0';
            if (state == '2' || state == '3') underspeed = state == '2';
        } else {
            lamps[number] = state == '0';
        }
    } else if (m.size() > 3 && m[0] == 'V') {
        std::string code = m.substr(0, 3);
        std::string value = m.substr(3);
        // The raw text is kept for display, and the parsed number syncs the knob so later keys
        // step from the suite's value.
        windows[code] = value;
        int v = std::atoi(value.c_str());
        if (code == "V02") speedKt = v;
        if (code == "V03") headingDeg = v;
        // The altitude window omits its last digit: V041000 gives 10000 ft.
        if (code == "V04") altitudeFt = v * 10;
        if (code == "V05") verticalSpeedFpm = v;
        if (code == "V01") course1Deg = v;
        if (code == "V06") course2Deg = v;
    }
}

std::string McpPanel::Key(char key) {
    for (const KeyCode& k : kSwitchKeys) {
        if (k.key == key) return k.message;
    }
    switch (key) {
        case 's': case 'S':
            // Clamped to 100..399, so at 399 S still returns V020399.
            speedKt = std::max(100, std::min(399, speedKt + (key == 'S' ? 1 : -1)));
            return "V02" + Number("%04d", speedKt);
        case 'h': case 'H':
            // Heading wraps, so h at 0 gives 359 and V030359.
            headingDeg = Wrap360(headingDeg + (key == 'H' ? 1 : -1));
            return "V03" + Number("%04d", headingDeg);
        case 'l': case 'L':
            altitudeFt = std::max(0, std::min(50000, altitudeFt + (key == 'L' ? 100 : -100)));
            return "V04" + Number("%05d", altitudeFt);
        case 'v': case 'V':
            verticalSpeedFpm = std::max(-7900, std::min(6000, verticalSpeedFpm + (key == 'V' ? 100 : -100)));
            // The sign is always printed: 500 gives V05+0500.
            return "V05" + Number("%+05d", verticalSpeedFpm);
        case 'k': case 'K':
            course1Deg = Wrap360(course1Deg + (key == 'K' ? 1 : -1));
            return "V01" + Number("%04d", course1Deg);
        case 'j': case 'J':
            course2Deg = Wrap360(course2Deg + (key == 'J' ? 1 : -1));
            return "V06" + Number("%04d", course2Deg);
        case 'n': case 'N':
            bankDeg = std::max(10, std::min(30, bankDeg + (key == 'N' ? 5 : -5)));
            return "V09" + Number("%02d", bankDeg);
        case 't':
            autothrottleSwitch = !autothrottleSwitch;
            return autothrottleSwitch ? "K019" : "K020";
        case 'f':
            fdLeft = !fdLeft;
            return fdLeft ? "K037" : "K038";
        case 'g':
            fdRight = !fdRight;
            return fdRight ? "K017" : "K018";
        case 'm':
            // Cycles through 0..3; the starting value 2 is MAP.
            captainMode = (captainMode + 1) % 4;
            return kModes[captainMode];
        case 'r': case 'R':
            // The clamped index 0..7 is sent, not the distance; the starting index 2 shows 20 NM.
            captainRange = std::max(0, std::min(7, captainRange + (key == 'R' ? 1 : -1)));
            return "S00" + std::to_string(captainRange);
        default:
            return std::string();
    }
}

std::string McpPanel::Render(const std::string& linePath) const {
    const char* lit = "\x1b[30;42m";
    const char* dark = "\x1b[2m";
    const char* reset = "\x1b[0m";
    // Passing shown as false blanks the window; lamp test still fills every window, hidden ones
    // included, with 888, and empty values print as dashes.
    auto window = [&](const char* name, const std::string& code, bool shown = true) {
        std::string value = shown ? Window(code) : std::string();
        if (code == "V04" && !value.empty()) value += "0";  // the window's last digit is fixed
        if (lampTest) value = "888";
        char text[64];
        std::snprintf(text, sizeof(text), " %s \x1b[1;33m%-6s\x1b[0m ", name, value.empty() ? "---" : value.c_str());
        return std::string(text);
    };
    std::string out;
    out += "Varnel mode control panel simulator on " + linePath + (powered ? "   [powered]" : "   [waiting for the suite]") + "\r\n\r\n";
    out += window("CRS", "V01") + window("IAS", "V02") + window("HDG", "V03") + window("ALT", "V04") +
           window("V/S", "V05", verticalSpeedWindow) + window("CRS", "V06") + "\r\n\r\n ";
    int column = 0;
    for (const Lamp& lamp : kSwitchLamps) {
        bool on = lampTest || LampLit(lamp.number);
        // Lit lamps also carry a star, for terminals without colour.
        out += std::string(on ? lit : dark) + (on ? "[*" : "[") + lamp.name + (on ? "*]" : "]") + reset + " ";
        // column is never reset, so there is one break after the ninth lamp: 17 lamps give rows of
        // 9 and 8.
        if (++column == 9) out += "\r\n ";
    }
    out += "\r\n\r\n ";
    // A/T ARM joins the lamp test, while the F/D lights follow only the local switches.
    out += std::string(autothrottleArmed || lampTest ? lit : dark) + "[A/T ARM]" + reset + " ";
    out += std::string(fdLeft ? lit : dark) + "[F/D L]" + reset + " ";
    out += std::string(fdRight ? lit : dark) + "[F/D R]" + reset + " ";
    out += std::string(overspeed ? "\x1b[30;41m" : dark) + "[SPD HIGH]" + reset + " ";
    out += std::string(underspeed ? "\x1b[30;43m" : dark) + "[SPD LOW]" + reset + "   ";
    out += std::string("captain EFIS: ") + kModeNames[captainMode] + " " + std::to_string(kRanges[captainRange]) + " NM\r\n\r\n";
    out += " received: " + recent + "\r\n\r\n";
    out += Help();
    return out;
}

std::string McpPanel::Help() {
    return " keys: 1 N1  2 SPEED  3 LVL CHG  4 VNAV  5 LNAV  6 HDG SEL  7 VOR LOC  8 APP  9 ALT HLD  0 V/S\r\n"
           "       a CMD A  b CMD B  c CWS A  d CWS B  x AP disengage  t A/T arm  f/g flight directors\r\n"
           "       s/S speed  h/H heading  l/L altitude  v/V vertical speed  k/K course 1  j/J course 2  n/N bank\r\n"
           "       captain EFIS: m mode  r/R range  w WXR  e TERR  p WPT  o ARPT  i TFC  z CTR  u STD\r\n"
           "       q quit\r\n";
}

}  // namespace PanelSim
