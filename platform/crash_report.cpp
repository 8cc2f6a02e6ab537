#include "platform/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Platform {

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;

// Set once at installation, read in the handler: nothing there allocates, locks or formats
// through stdio, since the crashed thread may hold the allocator's or the log's lock.
char reportPrefix[4096];
void (*crashCallback)() = nullptr;
// Seconds east of UTC when the handler was installed: the handler cannot consult the time zone.
long localOffsetS = 0;

// A bounded text buffer filled with async-signal-safe appends only.
struct SafeText {
    char text[4608];  // the longest report path and then some
    size_t length = 0;

    void Append(const char* s) {
        while (*s && length + 1 < sizeof(text)) text[length++] = *s++;
        text[length] = '\0';
    }
    void Number(unsigned long value, int width) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && count < 20);
        while (count < width && count < 20) digits[count++] = '0';
        while (count > 0 && length + 1 < sizeof(text)) text[length++] = digits[--count];
        text[length] = '\0';
    }
    void Hex(uintptr_t value) {
        Append("0x");
        char digits[2 * sizeof(value)];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value > 0 && count < static_cast<int>(sizeof(digits)));
        while (count > 0 && length + 1 < sizeof(text)) text[length++] = digits[--count];
        text[length] = '\0';
    }
};

struct CivilTime {
    unsigned year, month, day, hour, minute, second, millisecond;
};

// Local time from the real-time clock and the offset taken at installation (days to civil date
// after H. Hinnant's algorithm, proleptic Gregorian calendar).
CivilTime LocalNow() {
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    long long seconds = static_cast<long long>(now.tv_sec) + localOffsetS;
    long long days = seconds / 86400;
    long long inDay = seconds % 86400;
    if (inDay < 0) {
        inDay += 86400;
        --days;
    }
    days += 719468;
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    long long dayOfEra = days - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long mp = (5 * dayOfYear + 2) / 153;
    unsigned day = static_cast<unsigned>(dayOfYear - (153 * mp + 2) / 5 + 1);
    unsigned month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    unsigned year = static_cast<unsigned>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year,
            month,
            day,
            static_cast<unsigned>(inDay / 3600),
            static_cast<unsigned>(inDay / 60 % 60),
            static_cast<unsigned>(inDay % 60),
            static_cast<unsigned>(now.tv_nsec / 1000000)};
}

const char* SignalName(int signalNumber) {
    switch (signalNumber) {
    case SIGSEGV: return "Segmentation fault";
    case SIGBUS: return "Bus error";
    case SIGILL: return "Illegal instruction";
    case SIGFPE: return "Floating point exception";
    case SIGABRT: return "Aborted";
    default: return "Fatal signal";
    }
}

void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t put = write(fd, text, length);
        if (put <= 0) return;
        text += put;
        length -= static_cast<size_t>(put);
    }
}

void WriteReport(int signalNumber, siginfo_t* info) {
    CivilTime t = LocalNow();
    SafeText path;
    path.Append(reportPrefix);
    path.Append("-");
    path.Number(t.year, 4);
    path.Number(t.month, 2);
    path.Number(t.day, 2);
    path.Append("-");
    path.Number(t.hour, 2);
    path.Number(t.minute, 2);
    path.Number(t.second, 2);
    path.Append(".dmp");
    int fd = open(path.text, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    SafeText line;
    line.Append("Signal ");
    line.Number(static_cast<unsigned long>(signalNumber), 1);
    line.Append(" (");
    line.Append(SignalName(signalNumber));
    line.Append(") at address ");
    line.Hex(reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr));
    line.Append("\nBacktrace:\n");
    WriteAll(fd, line.text, line.length);
    // The unwinder was loaded at installation; backtrace_symbols_fd writes without allocating.
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

void OnFatalSignal(int signalNumber, siginfo_t* info, void*) {
    WriteReport(signalNumber, info);
    if (crashCallback) crashCallback();
    // The callback returned: end at once, without exit handlers or static destructors, which
    // would run under the threads that are still going.
    _exit(128 + signalNumber);
}

}  // namespace

void WriteLogLineSignalSafe(int fd, const char* levelWord, const char* message) {
    if (fd < 0) return;
    CivilTime t = LocalNow();
    SafeText line;
    line.Append("(");
    line.Number(t.year, 4);
    line.Append("/");
    line.Number(t.month, 2);
    line.Append("/");
    line.Number(t.day, 2);
    line.Append(", ");
    line.Number(t.hour, 2);
    line.Append(":");
    line.Number(t.minute, 2);
    line.Append(":");
    line.Number(t.second, 2);
    line.Append(".");
    line.Number(t.millisecond, 3);
    line.Append(") - (");
    line.Append(levelWord);
    line.Append(") - ");
    line.Append(message);
    line.Append("\r\n");
    WriteAll(fd, line.text, line.length);
}

void InstallCrashHandler(const std::string& folder, const std::string& program, void (*onCrash)()) {
    snprintf(reportPrefix, sizeof(reportPrefix), "%s/%s", folder.c_str(), program.c_str());
    crashCallback = onCrash;
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local)) localOffsetS = local.tm_gmtoff;
    // A stack overflow needs a stack of its own to report on.
    static char* alternateStack = static_cast<char*>(malloc(kAltStackSize));
    if (alternateStack) {
        stack_t stack = {};
        stack.ss_sp = alternateStack;
        stack.ss_size = kAltStackSize;
        sigaltstack(&stack, nullptr);
    }
    // backtrace() loads its unwinder on first use; do that now, not inside the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    struct sigaction action = {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kFatalSignals) sigaction(signalNumber, &action, nullptr);
}

std::string ProgramBaseName() {
    char exe[4096] = {};
    ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string program = length > 0 ? std::string(exe, static_cast<size_t>(length)) : std::string();
    program = program.substr(program.find_last_of('/') + 1);
    size_t dot = program.find_last_of('.');
    return dot == std::string::npos ? program : program.substr(0, dot);
}

}  // namespace Platform
