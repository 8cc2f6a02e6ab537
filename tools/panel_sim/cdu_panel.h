// A control display unit as a terminal picture: the screen rows the suite's sentences set, the
// MSG and EXEC lamps, and the key sentences its keys send.
#pragma once

#include <string>

namespace PanelSim {

class CduPanel {
public:
    /// Bytes from the suite; whole sentences are applied, the rest waits.
    void Feed(const std::string& bytes);
    /// The framed key sentence for a key typed on the terminal (empty: no key), given the key
    /// that came before it (for the two-key page and line-select keys).
    std::string Key(char key);
    std::string Render(const std::string& linePath) const;
    static std::string Help();

    bool Powered() const { return powered; }
    const std::string& Title() const { return title; }
    const std::string& Scratchpad() const { return scratchpad; }
    /// Row 1-6, column 0 left, 1 right, 2 centre; label or data line.
    const std::string& Field(int row, int column, bool label) const;
    int BadChecksums() const { return badChecksums; }

private:
    void Apply(const std::string& payload);

    std::string pending;
    bool powered = false;
    std::string title;
    std::string page;
    std::string scratchpad;
    std::string fields[6][3][2];  // row, column, 0 label 1 text
    bool messageLamp = false;
    bool execLamp = false;
    int badChecksums = 0;
    char prefix = 0;
};

/// "$" payload "*hh" CR LF.
std::string FrameKey(const std::string& name);

}  // namespace PanelSim
