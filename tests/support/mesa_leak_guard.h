// Keeps LeakSanitizer to our own leaks in tests that use Mesa's software OpenGL driver.
#pragma once

namespace TestSupport {

/// Loads the software driver for good, so its buffers are never reported from an unloaded,
/// unknown module. Call before the first context goes away; calling again does nothing.
void PinGlDriver();

}  // namespace TestSupport
