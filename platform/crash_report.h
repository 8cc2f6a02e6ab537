// Turns a fatal signal (segmentation fault, bus error, illegal instruction, arithmetic fault,
// abort) into a crash report file in the user folder, then hands over to the program's own
// fatal-error path.
#pragma once

#include <string>

namespace Platform {

/// Installs the handler for every thread. Reports go to
/// "<folder>/<program>-YYYYMMDD-HHMMSS.dmp", written with async-signal-safe calls only;
/// afterwards onCrash runs on the crashed thread. onCrash may call only async-signal-safe
/// functions (no allocation, no locks, no stdio) and should end with _exit; if it returns, the
/// process ends with _exit(128 + signal).
void InstallCrashHandler(const std::string& folder, const std::string& program, void (*onCrash)());

/// Writes one line in Log.txt's form, "(YYYY/MM/DD, HH:MM:SS.mmm) - (level) - message" and
/// CRLF, to the descriptor with async-signal-safe calls only (the local time uses the time
/// zone offset taken at installation). Nothing happens for fd < 0. For crash paths.
void WriteLogLineSignalSafe(int fd, const char* levelWord, const char* message);

/// The running program's file name without folder and extension.
std::string ProgramBaseName();

}  // namespace Platform
