// The browser CDU: its page, the screen stream and the key entry point on the instructor server.
#pragma once

#include <string>

namespace Tav {

/// The page (add ?side=1 for the first officer's unit).
constexpr const char* kCduPagePath = "/cdu";
/// Server-sent events, one JSON screen image per change (?side=0 or 1).
constexpr const char* kCduEventsPath = "/cdu/events";
/// POST ?side=0&keys=65,66: key codes pressed in order.
constexpr const char* kCduKeyPath = "/cdu/key";

/// The whole page: screen, keypad, keyboard mapping and the script between them.
const std::string& CduPageHtml();

}  // namespace Tav
