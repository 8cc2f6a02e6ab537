// What every plug-in does first in OnLoad: adopt the host's log sink, announce itself with its
// own file name, and remember the host and the thread that loaded it (the host's main thread).
// Each plug-in links its own copy, so the state below is per library.
#pragma once

#include <thread>

class ISystem;

namespace PluginStart {

/// Call first in OnLoad. A null system, or one without a log sink, is accepted: the plug-in then
/// keeps the sink it has (its own).
void Begin(ISystem* system);
/// Call last in OnUnload: forgets the system.
void End();

/// The system given to Begin, or null.
ISystem* System();
/// The thread that called Begin.
std::thread::id MainThread();
bool OnMainThread();

/// Full file name of the library (or program) this code is linked into.
const char* OwnPath();

}  // namespace PluginStart
