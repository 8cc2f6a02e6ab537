// The window of the pitch ladder: a half disc over the sphere's centre and a rectangle below it,
// together the whole sphere frame less its two upper corners. Marking those corners in the
// stencil costs a third of marking the window itself, and on a software renderer the marking is
// what the ladder's clip costs.
#pragma once

#include <GL/gl.h>

namespace Weko {

/// Writes value into stencil bit 1 over the sphere frame outside the ladder's window (the two
/// upper corners down to the rim, edge for edge with the toolkit's half disc), drawing no colour. Call it in the sphere's frame with the
/// stencil test on; leaves the stencil function and operation set to always-replace. Render
/// thread.
void markOutsideLadderWindow(GLint value);

}  // namespace Weko
