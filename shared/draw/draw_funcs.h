// The drawing toolkit of every deliverable that draws: palette, text writers, primitives,
// display set-up and stencil clipping, all in namespace DrawFuncs. Complaints are logged at
// error level; none stops drawing. No state of its own: it runs on the thread whose OpenGL
// context is current.
#pragma once

#include "shared/draw/display_setup.h"
#include "shared/draw/palette.h"
#include "shared/draw/primitives.h"
#include "shared/draw/stencil_clip.h"
#include "shared/draw/text.h"
