/*
 * Returns the OpenGL context current on the calling thread through GLX, or null when there is
 * none.
 */
#include "plugins/pex/current_context.h"

#include <GL/glx.h>

namespace Pex {

const void* CurrentContext() {
    return glXGetCurrentContext();
}

}  // namespace Pex
