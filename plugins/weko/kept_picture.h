// A rectangle of the window kept in a texture once drawn, and put back pixel for pixel in later
// frames: for parts of a display that look the same every frame but cost a software renderer
// much to draw (the deviation scales' dots are hundreds of short smoothed lines).
#pragma once

#include <GL/gl.h>

namespace Weko {

/// Window pixels: columns left..right-1, rows bottom..top-1 (rows counted from the bottom).
struct PixelRect {
    GLint left = 0, bottom = 0, right = 0, top = 0;
};

/// The pixels whose centres lie in the rectangle (x0, y0)..(x1, y1) of the current modelview
/// (display units, no rotation): those a filled rectangle there covers.
PixelRect coveredPixels(float x0, float y0, float x1, float y1);

/// What the kept pixels depend on besides the drawing itself: the context, the viewport's size
/// and the smoothing of lines. Not usable (nothing is kept) on a multisampled framebuffer,
/// whose copy would come back resolved.
struct PictureKey {
    const void* context = nullptr;
    GLint viewportWidth = 0, viewportHeight = 0;
    GLboolean smoothLines = GL_FALSE;
    bool usable = false;

    bool operator==(const PictureKey& other) const;
};
PictureKey currentPictureKey();

/// One kept rectangle. Holds a texture name of the context it was kept in; frees nothing (the
/// texture goes with its context). Render thread.
class KeptPicture {
public:
    /// Puts the kept pixels back at rect when they were kept under key at rect's size; false
    /// (nothing drawn) otherwise. Leaves the GL state as found.
    bool Show(const PixelRect& rect, const PictureKey& key) const;
    /// Keeps the pixels now in rect under key.
    void Keep(const PixelRect& rect, const PictureKey& key);

private:
    PictureKey key;
    GLuint texture = 0;
    GLint width = 0, height = 0;
};

}  // namespace Weko
