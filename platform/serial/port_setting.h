// Which device a panel's port setting names: a number n is the n-th serial port (/dev/ttyS<n-1>),
// a text is a device path (/dev/ttyUSB0, a pseudo-terminal). 0, an empty text or no key: no port.
#pragma once

#include <string>

namespace Config {
class Class;
}

namespace Serial {

/// The device path for the key in settings, or empty when there is none.
std::string PortDeviceFromSettings(const Config::Class* settings, const std::string& key);

}  // namespace Serial
