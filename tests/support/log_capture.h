// A log sink that keeps the lines written through it, for tests that check log messages.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "varnel/i_debug.h"

namespace TestSupport {

/// Installs itself as this deliverable's sink for its life; restores the previous sink after.
class LogCapture : public IDebug {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const char* line) override;

    /// Whole lines as written (time stamp, level, CRLF).
    std::vector<std::string> Lines() const;
    /// "level: message" for each line, the time stamp and CRLF stripped.
    std::vector<std::string> Messages() const;
    /// True if some message (without its level) equals text, or starts with it when prefixOnly.
    bool Contains(const std::string& text, bool prefixOnly = false) const;
    void Clear();

private:
    mutable std::mutex lock;
    std::vector<std::string> lines;
    IDebug* previous;
};

/// "level: message" of one log line, or the line itself when it is not in log form.
std::string StripLogLine(const std::string& line);

}  // namespace TestSupport
