/*
 * Captures debug output for tests. The constructor remembers the current sink and installs itself,
 * and the destructor puts the previous sink back. Both reset log folding, so folding state does
 * not carry across a test. Write appends under the mutex, and Lines copies under it, so Messages
 * and Contains work on a snapshot.
 */
#include "tests/support/log_capture.h"

#include "shared/debug/debug.h"

namespace TestSupport {

LogCapture::LogCapture() : previous(GetDebugSink()) {
    ResetLogFolding();
    SetDebugSink(this);
}

LogCapture::~LogCapture() {
    SetDebugSink(previous);
    ResetLogFolding();
}

void LogCapture::Write(const char* line) {
    std::lock_guard<std::mutex> guard(lock);
    lines.emplace_back(line);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard<std::mutex> guard(lock);
    return lines;
}

// The level lies between the first ") - (" and the next ") - "; for example, "(t) - (INFO) -
// ready\r\n" becomes "INFO: ready". A line that lacks either separator comes back unchanged.
std::string StripLogLine(const std::string& line) {
    // "(yyyy/mm/dd, hh:mm:ss.mmm) - (level) - message\r\n"
    const std::string separator = ") - (";
    size_t levelStart = line.find(separator);
    if (levelStart == std::string::npos) return line;
    levelStart += separator.size();
    size_t levelEnd = line.find(") - ", levelStart);
    if (levelEnd == std::string::npos) return line;
    std::string message = line.substr(levelEnd + 4);
    if (message.size() >= 2 && message.compare(message.size() - 2, 2, "\r\n") == 0)
        message.resize(message.size() - 2);
    return line.substr(levelStart, levelEnd - levelStart) + ": " + message;
}

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> messages;
    for (const std::string& line : Lines()) messages.push_back(StripLogLine(line));
    return messages;
}

// Compares from just after the first ": ", so the level is skipped. With prefixOnly only
// text.size() characters must match; otherwise the whole rest must equal text. Messages without ":
// " never match.
bool LogCapture::Contains(const std::string& text, bool prefixOnly) const {
    for (const std::string& message : Messages()) {
        size_t colon = message.find(": ");
        if (colon == std::string::npos) continue;
        size_t length = prefixOnly ? text.size() : std::string::npos;
        if (message.compare(colon + 2, length, text) == 0) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> guard(lock);
    lines.clear();
}

}  // namespace TestSupport
