#include "shared/debug/debug.h"

#include <sys/time.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/system_error.h"

namespace {

constexpr size_t kMessageBufferSize = 4096;
constexpr size_t kLineBufferSize = 8192;
constexpr int kMaxFoldedRepeats = 100;

// Log calls of this deliverable, from folding to the end of the sink's Write, and the host
// sink's file. Recursive: opening Log.txt logs its separator through the same path.
std::recursive_mutex& LogMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::string lastMessage;
int repeatCount = 0;
IDebug* sink = nullptr;
std::atomic<bool> echo{true};
// A copy of the open Log.txt's descriptor, readable without the log's lock.
std::atomic<int> logFileHandle{-1};

IDebug* CurrentSink() {
    return sink ? sink : &Debug::DebugImpl::Instance();
}

void Emit(int level, const char* message) {
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    char line[kLineBufferSize];
    snprintf(line, sizeof(line), "(%4d/%02d/%02d, %02d:%02d:%02d.%03d) - (%s) - %s\r\n", local.tm_year + 1900,
             local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
             static_cast<int>(now.tv_usec / 1000), LogLevelWord(level), message);
    CurrentSink()->Write(line);
    if (level == kLogCritical) CriticalError(message);
    // The debugger channel of this platform is standard error.
    if (echo) fprintf(stderr, "%s\n", message);
}

void LogMessage(int level, const char* message) {
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    if (lastMessage == message && repeatCount < kMaxFoldedRepeats) {
        ++repeatCount;
        return;
    }
    if (repeatCount > 0) {
        // Copy first: emitting may log again and replace lastMessage.
        std::string repeated = lastMessage;
        int count = repeatCount;
        repeatCount = 0;
        Emit(kLogWarning, repeated.c_str());
        char note[64];
        snprintf(note, sizeof(note), "<Last message was repeated %d times>", count);
        Emit(kLogWarning, note);
    }
    lastMessage = message;
    Emit(level, message);
}

}  // namespace

const char* LogLevelWord(int level) {
    switch (level) {
        case kLogInfo: return "info";
        case kLogWarning: return "warning";
        case kLogError: return "error";
        case kLogCritical: return "critical error";
        default: return "";
    }
}

void Log(int level, const char* module, const char* format, ...) {
    (void)module;
    if (!format) return;
    char message[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    LogMessage(level, message);
}

void LogSystemError(int errorNumber) {
    Log(kLogError, "Debug", "System API error (%d)", errorNumber);
    Log(kLogError, "Debug", "%s", Platform::SystemErrorText(errorNumber).c_str());
}

void CriticalError(const char* message) {
    // The message may point into the folder's own state; keep a copy.
    std::string text = message ? message : "";
    Log(kLogInfo, "Debug", "Critical error - %s", text.c_str());
    fprintf(stderr, "Critical error: %s\n", text.c_str());
    Log(kLogError, "Debug", "Application terminated");
    // Other threads may still run; skip static destructors.
    std::_Exit(1);
}

void SetDebugSink(IDebug* newSink) {
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    sink = newSink;
}

IDebug* GetDebugSink() {
    return CurrentSink();
}

int LogFileHandle() {
    return logFileHandle.load(std::memory_order_relaxed);
}

void SetLogEcho(bool enabled) {
    echo = enabled;
}

void SilenceLog() {
    class Discard : public IDebug {
    public:
        void Write(const char*) override {}
    };
    static Discard discard;
    SetDebugSink(&discard);
    SetLogEcho(false);
}

void ResetLogFolding() {
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    lastMessage.clear();
    repeatCount = 0;
}

namespace Debug {

DebugImpl& DebugImpl::Instance() {
    // Never destroyed: lines may be logged by other threads while the process exits.
    static DebugImpl* instance = new DebugImpl();
    return *instance;
}

void DebugImpl::Write(const char* line) {
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    if (!file.IsOpen()) {
        if (!enabled) return;
        enabled = false;
        std::string folder = GetUserFolder();
        if (folder.empty() || !file.OpenForAppend(AppendSeparator(folder) + "Log.txt")) return;
        enabled = true;
        if (this == &Instance()) logFileHandle = file.handle;
        Log(kLogInfo, "Debug", "%s", std::string(110, '=').c_str());
    }
    if (!enabled) return;
    size_t length = strlen(line);
    if (file.Write(line, static_cast<uint32_t>(length)) != static_cast<int32_t>(length))
        Log(kLogError, "Debug", "Unable to write to file.");
}

}  // namespace Debug
