/*
 * Reads a PNG file through libpng's simplified API. The header read gives the size and the stored
 * colour kind, and then the pixels are decoded as 8-bit RGB into rgb. ok reports whether that
 * decoding finished.
 */
#include "tests/support/png_reader.h"

#include <png.h>

namespace TestSupport {

PngImage ReadPng(const std::string& path) {
    PngImage png;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    // A file that cannot be opened or parsed returns ok false, with zero width and height and an
    // empty rgb.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
    png.colorType = (image.format & PNG_FORMAT_FLAG_COLOR) ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY;
    if (image.format & PNG_FORMAT_FLAG_ALPHA) png.colorType = -2;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    // The output format is set to RGB after colorType is recorded, so colorType keeps the stored
    // kind while rgb is RGB.
    image.format = PNG_FORMAT_RGB;
    png.rgb.resize(PNG_IMAGE_SIZE(image));
    png.ok = png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr) != 0;
    return png;
}

}  // namespace TestSupport
