// Runway texts of terminal procedures.
#include "plugins/kov/route/procedure_runways.h"

#include <strings.h>

#include <vector>

namespace {

std::string Trimmed(const std::string& text) {
    // Only spaces are trimmed; a text of nothing but spaces becomes empty.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// The designators of a runway text, without a leading "RW".
std::vector<std::string> Designators(const std::string& runwayText) {
    std::vector<std::string> names;
    size_t start = 0;
    // The <= lets the loop see the piece after a trailing comma, and an empty text yields one
    // empty piece; empty pieces are dropped, so "" gives no names and "31L,,31R" gives two.
    while (start <= runwayText.size()) {
        size_t end = runwayText.find(',', start);
        if (end == std::string::npos) end = runwayText.size();
        std::string name = Trimmed(runwayText.substr(start, end - start));
        // The size test keeps a bare "RW" as it is; "rw04L" becomes "04L".
        if (name.size() > 2 && strncasecmp(name.c_str(), "RW", 2) == 0) name = name.substr(2);
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

}  // namespace

bool ServesRunway(const std::string& runwayText, const std::string& designator) {
    const std::vector<std::string> names = Designators(runwayText);
    if (names.empty()) return true;
    for (const std::string& name : names) {
        if (strcasecmp(name.c_str(), designator.c_str()) == 0) return true;
    }
    return false;
}

std::string RunwayLabel(const std::string& runwayText) {
    const std::vector<std::string> names = Designators(runwayText);
    if (names.empty()) return std::string();
    if (names.size() == 1) return names.front();
    // Parallel runways of one number, as procedure files name them ("PARCH4.31B").
    const std::string number = names.front().substr(0, 2);
    for (const std::string& name : names) {
        if (name.size() < 2 || name.compare(0, 2, number) != 0) return names.front();
    }
    return number + "B";
}
