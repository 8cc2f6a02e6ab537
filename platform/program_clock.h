// The program clock: seconds since an origin taken once, before main runs.
#pragma once

namespace Platform {

/// Seconds since the clock's origin, monotonic.
double Now();

}  // namespace Platform
