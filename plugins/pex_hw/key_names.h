// Names of the hardware control display unit's keys as its key sentences carry them, and the
// key codes they stand for.
#pragma once

#include <string>

namespace PexHw {

/// The key code for a key name, or -1 when the name sends nothing.
int KeyCodeForName(const std::string& name);

/// The key name in an incoming payload "PPEXKEY,<name>", or false when the payload is no key.
bool KeyNameOfPayload(const std::string& payload, std::string* name);

}  // namespace PexHw
