// The X server as the host meets it outside drawing: whether a display can be opened at all
// before anything starts, and a connection that goes away under a running cockpit (logout, an X
// server or VNC restart) turned into a flag the render thread acts on instead of Xlib's exit().
#pragma once

#include <atomic>
#include <string>

typedef struct _XDisplay Display;

namespace XConnection {

/// Tries to open the display DISPLAY names (a few times, as a busy server refuses now and then)
/// and closes it again. On failure *name holds DISPLAY's value (empty when unset).
bool CanOpenDisplay(std::string* name);

/// From now on a lost connection of this display sets *lost and returns to the caller, whose
/// Xlib call then fails, instead of ending the process from whichever thread noticed. A failed
/// request (on any display) is logged and no longer ends the process either. Call on the thread
/// that owns the connection, right after opening it; lost must outlive the display.
void WatchForLoss(::Display* display, std::atomic<bool>* lost);

/// True once any watched connection was lost. Xlib's state then makes every later use of that
/// display wait for ever, the GL library's own clean-up at exit included.
bool AnyLost();

}  // namespace XConnection
