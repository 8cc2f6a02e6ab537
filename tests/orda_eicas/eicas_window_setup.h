// What the engine display's pictures and benchmark share: a GL context set up as the host's
// windows are without multisampling, and the host's text font (DejaVu Sans, outline pass on).
#pragma once

#include <memory>

#include "varnel/font.h"

namespace EicasTest {

/// Smoothing and blending as the host's windows have them on a software renderer.
void SetUpWindowState();

/// The font the host hands out as index 0, built the host's way; empty if it can not be built.
std::shared_ptr<Font> BuildTextFont();

/// Clears the whole window black.
void ClearWindow(int width, int height);

}  // namespace EicasTest
