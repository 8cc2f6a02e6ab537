// Makes the host's fonts: finds the face (installed family, else the font asset loaded from
// memory, else the system's substitute) and builds its two blocks of 255 glyph display lists
// (line outlines and filled) for Windows-1252 codes 0-254, with metrics in em units.
// Runs on a thread with a current OpenGL context (the primary window's render thread); the lists
// serve every context created with that one as its share context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "varnel/font.h"

namespace Resources {

/// "data/fonts/<name>.ttfx", the asset a font not installed on the system is read from.
std::string FontAssetPath(const std::string& name);

/// Fills `font` for the family `name`. A family the system does not know is installed from its
/// asset ("Font not present '%s'. Trying to install it now.", "Installing font - %s",
/// "Unable to install font - %s"; module "Font"); one that can be neither found nor installed
/// is built from the face the system substitutes. `multisampled` clears the outline-pass flag.
/// False when no face at all could be opened or no display lists could be made.
bool BuildFont(const std::string& name, bool multisampled, Font* font);

/// Fills `font` from the bytes of a TrueType/OpenType file, kept in font->fileBytes.
bool BuildFontFromBytes(std::vector<uint8_t> bytes, bool multisampled, Font* font);

/// Deletes both list blocks and drops installed font bytes. Needs a context of the share group.
void ReleaseFont(Font* font);

}  // namespace Resources
