// Turns a fatal signal (segmentation fault, bus error, illegal instruction, arithmetic fault,
// abort) into a crash report file in the user folder, then hands over to the program's own
// fatal-error path.
#pragma once

#include <string>

namespace Platform {

/// Installs the handler for every thread. Reports go to
/// "<folder>/<program>-YYYYMMDD-HHMMSS.dmp"; afterwards onCrash runs (it must not return; if it
/// does, the process ends with the signal).
void InstallCrashHandler(const std::string& folder, const std::string& program, void (*onCrash)());

/// The running program's file name without folder and extension.
std::string ProgramBaseName();

}  // namespace Platform
