// The operating system's text for an error number.
#pragma once

#include <string>

namespace Platform {

std::string SystemErrorText(int errorNumber);

}  // namespace Platform
