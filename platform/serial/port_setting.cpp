/*
 * Turns a port setting, stored either as text or as a number, into a device path.
 */
#include "platform/serial/port_setting.h"

#include "platform/serial/serial_port.h"
#include "varnel/config.h"

namespace Serial {

std::string PortDeviceFromSettings(const Config::Class* settings, const std::string& key) {
    if (!settings) return std::string();
    std::shared_ptr<Config::Value> value = settings->FindValue(key);
    if (!value) return std::string();
    std::string text;
    if (value->GetString(&text)) return text;
    double number = 0.0;
    // A number such as 2 becomes /dev/ttyS1, while 0 yields an empty path.
    if (value->GetNumber(&number)) return DevicePathForPortNumber(number);
    return std::string();
}

}  // namespace Serial
