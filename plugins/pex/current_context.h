// The OpenGL context current on the calling thread, as an opaque key. Apart from the unit's
// sources, whose names clash with the X headers'.
#pragma once

namespace Pex {

const void* CurrentContext();

}  // namespace Pex
