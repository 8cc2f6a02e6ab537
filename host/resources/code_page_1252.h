// The Windows-1252 ("ANSI") code page the glyph lists are indexed by: byte code to Unicode.
#pragma once

#include <cstdint>

namespace Resources {

/// The Unicode code point of a Windows-1252 byte, or 0 for the five codes the page leaves
/// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
uint32_t CodePage1252ToUnicode(uint8_t code);

}  // namespace Resources
