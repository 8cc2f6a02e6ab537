// Whether a captured log holds a line, level included ("error: Can not start sound.").
#pragma once

#include <algorithm>
#include <string>

#include "tests/support/log_capture.h"

namespace ResourceTests {

inline bool Logged(const TestSupport::LogCapture& log, const std::string& levelAndMessage) {
    auto messages = log.Messages();
    return std::find(messages.begin(), messages.end(), levelAndMessage) != messages.end();
}

}  // namespace ResourceTests
