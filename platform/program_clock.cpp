/*
 * Measures elapsed seconds on the steady clock from an origin fixed during this file's static
 * initialisation.
 */
#include "platform/program_clock.h"

#include <chrono>

namespace Platform {

namespace {
const std::chrono::steady_clock::time_point kOrigin = std::chrono::steady_clock::now();
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kOrigin).count();
}

}  // namespace Platform
