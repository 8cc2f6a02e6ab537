// Keeps fuzz runs quiet and away from the user folder: log lines go nowhere.
#pragma once

#include "shared/debug/debug.h"
#include "varnel/i_debug.h"

namespace FuzzSupport {

class NullSink : public IDebug {
public:
    void Write(const char*) override {}
};

inline void SilenceLog() {
    static NullSink sink;
    static bool done = false;
    if (done) return;
    done = true;
    SetLogEcho(false);
    SetDebugSink(&sink);
}

}  // namespace FuzzSupport
