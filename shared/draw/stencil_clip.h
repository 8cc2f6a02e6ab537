// The stencil clipping pattern of instruments that show content through a window (tapes,
// rolling digits, the attitude sphere, the map). Windows never nest: each clip clears the
// stencil buffer first, inside the current viewport only (or inside the caller's scissor box
// when the scissor test is on), so other displays of the window keep theirs. Use:
//   beginStencilClip(visible); draw the window shape; useStencilClip(visible);
//   draw the clipped content; endStencilClip();
#pragma once

namespace DrawFuncs {

/// Clears the stencil to 0 and marks with 1 whatever is drawn next. With visibleShape false the
/// shape writes neither colour nor depth (pass the same value to useStencilClip).
void beginStencilClip(bool visibleShape);

/// From here on only pixels inside the marked shape are drawn; colour and depth writes masked
/// by beginStencilClip(false) are on again.
void useStencilClip(bool visibleShape);

/// Turns the stencil test off.
void endStencilClip();

}  // namespace DrawFuncs
