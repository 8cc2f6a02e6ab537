// libpng reports errors by longjmp; the jumping frame below holds nothing that needs a destructor.
#include "host/resources/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace Resources {

namespace {

// Any libpng error longjmps back to the setjmp, which frees both structs and returns false; the
// caller closes the file either way. The caller owns `rows`, which has `height` entries and is
// filled here with pointers into `pixels`.
bool Encode(FILE* file, int width, int height, const uint8_t* pixels, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Level 1 trades file size for speed.
    png_set_compression_level(png, 1);
    // One cheap filter instead of trying all five per row: about three times faster, files a
    // little larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels + y * stride);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& topDownRgb) {
    // These limits keep width * height * 3 well within size_t on the next line.
    if (width <= 0 || height <= 0 || width > 1000000 || height > 1000000) return false;
    if (topDownRgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    bool ok = Encode(file, width, height, topDownRgb.data(), rows.data());
    // A failed close counts as failure, since buffered bytes may not have reached the file.
    if (std::fclose(file) != 0) ok = false;
    // On any failure the partial file is deleted.
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace Resources
