// A mode control panel (with the two display control panels on its line) as a terminal picture:
// what the suite tells it (windows, lamps) and the messages its keys send.
#pragma once

#include <map>
#include <string>

namespace PanelSim {

class McpPanel {
public:
    McpPanel();
    /// Bytes from the suite. Values still arriving are applied by Settle().
    void Feed(const std::string& bytes);
    /// The line has been quiet: a window value at the end is complete. True if one was.
    bool Settle();
    /// The message a key sends (empty for keys without a meaning), updating the knobs.
    std::string Key(char key);
    /// The panel as text lines for a terminal (ANSI colours for lit lamps).
    std::string Render(const std::string& linePath) const;
    /// Help text for the keys.
    static std::string Help();

    bool Powered() const { return powered; }
    bool LampLit(int number) const;
    std::string Window(const std::string& code) const;
    const std::string& LastMessages() const { return recent; }

private:
    void Apply(const std::string& message);
    void Note(const std::string& message);

    std::string pending;
    std::map<std::string, std::string> windows;  // "V02" -> "250"
    std::map<int, bool> lamps;
    bool powered = false;
    bool lampTest = false;
    bool verticalSpeedWindow = false;
    bool autothrottleArmed = false;
    bool overspeed = false;
    bool underspeed = false;
    std::string recent;
    // Knob positions, following the windows.
    int speedKt = 200, headingDeg = 0, altitudeFt = 10000, verticalSpeedFpm = 0, course1Deg = 0, course2Deg = 0,
        bankDeg = 25;
    bool fdLeft = true, fdRight = false, autothrottleSwitch = false;
    int captainMode = 2, captainRange = 2;
};

}  // namespace PanelSim
