// Whether a captured log holds a message with its level, as "level: text".
#pragma once

#include <algorithm>
#include <string>

#include "tests/support/log_capture.h"

inline bool Has(const TestSupport::LogCapture& log, const std::string& levelAndText) {
    auto messages = log.Messages();
    return std::find(messages.begin(), messages.end(), levelAndText) != messages.end();
}
