// Where the user's documents live on this desktop.
#pragma once

#include <string>

namespace Platform {

/// The XDG documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of
/// user-dirs.dirs in $XDG_CONFIG_HOME (default ~/.config), else ~/Documents.
/// Empty when no home folder can be found.
std::string DocumentsFolder();

}  // namespace Platform
