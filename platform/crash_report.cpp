#include "platform/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace Platform {

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;

// Set once at installation, read in the handler: no allocation there.
char reportPrefix[4096];
void (*crashCallback)() = nullptr;

void WriteText(int fd, const char* text) {
    ssize_t ignored = write(fd, text, strlen(text));
    (void)ignored;
}

void WriteReport(int signalNumber, siginfo_t* info) {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char path[4096 + 32];
    snprintf(path, sizeof(path), "%s-%04u%02u%02u-%02u%02u%02u.dmp", reportPrefix, unsigned(local.tm_year + 1900),
             unsigned(local.tm_mon + 1), unsigned(local.tm_mday), unsigned(local.tm_hour), unsigned(local.tm_min),
             unsigned(local.tm_sec));
    int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char line[256];
    snprintf(line, sizeof(line), "Signal %d (%s) at address %p\nBacktrace:\n", signalNumber, strsignal(signalNumber),
             info ? info->si_addr : nullptr);
    WriteText(fd, line);
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

void OnFatalSignal(int signalNumber, siginfo_t* info, void*) {
    WriteReport(signalNumber, info);
    if (crashCallback) crashCallback();
    // The callback returned: end with the signal's default action.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

}  // namespace

void InstallCrashHandler(const std::string& folder, const std::string& program, void (*onCrash)()) {
    snprintf(reportPrefix, sizeof(reportPrefix), "%s/%s", folder.c_str(), program.c_str());
    crashCallback = onCrash;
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
