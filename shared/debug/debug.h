// Logging shared by every deliverable: printf-style lines with a level, a repeat folder that
// swallows floods of one message, and a sink that appends the lines to Log.txt in the user folder.
// Each deliverable has its own folder state; plug-ins adopt the host's sink in OnLoad.
#pragma once

#include <mutex>
#include <string>

#include "shared/file/file.h"
#include "varnel/i_debug.h"

enum LogLevel : int {
    kLogInfo = 0,
    kLogWarning = 1,
    kLogError = 2,
    kLogCritical = 3,
};

/// Formats and folds the message, then hands the line to the sink. Thread-safe.
/// The module word names the caller's area; it is not written. A null format is ignored.
/// Level 3 ends the process.
void Log(int level, const char* module, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Logs the operating system's text for an error number (two error lines).
void LogSystemError(int errorNumber);

/// Reports a fatal condition on standard error and in the log, then exits with code 1.
[[noreturn]] void CriticalError(const char* message);

/// The level's word in a log line: "info", "warning", "error", "critical error", else empty.
const char* LogLevelWord(int level);

/// Installs the sink this deliverable's lines go to (a plug-in passes the host's GetDebug()).
void SetDebugSink(IDebug* sink);
IDebug* GetDebugSink();

/// Whether messages are echoed on standard error (the debugger channel); on by default.
void SetLogEcho(bool enabled);

/// The descriptor of this deliverable's open Log.txt, or -1. Safe to call from a signal handler;
/// for crash paths that cannot go through Log.
int LogFileHandle();

/// Sends this deliverable's lines nowhere and stops the echo: for fuzzers and benchmarks.
void SilenceLog();

/// Forgets the folded message, as at process start. For tests.
void ResetLogFolding();

namespace Debug {

/// Appends lines to Log.txt in the user folder, opening it (for append) at the first line.
class DebugImpl : public IDebug {
public:
    DebugImpl() = default;
    DebugImpl(const DebugImpl&) = delete;
    DebugImpl& operator=(const DebugImpl&) = delete;

    void Write(const char* line) override;

    /// This deliverable's own sink, used until another is installed.
    static DebugImpl& Instance();

private:
    FileDirect file;
    bool enabled = true;
};

}  // namespace Debug
