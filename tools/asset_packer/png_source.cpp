// PNG decoding through libpng's simplified interface.
#include "tools/asset_packer/png_source.h"

#include <png.h>

#include <cstring>

namespace AssetPacker {

bool ReadPngTexture(const std::string& path, Assets::TextureAsset* texture, std::string* error) {
    png_image image;
    // The simplified interface needs a zeroed png_image with its version set before reading
    // begins.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        *error = std::string("cannot read PNG: ") + image.message;
        return false;
    }
    // Set after the header is read, this asks libpng to convert whatever the file holds into 8-bit
    // RGBA.
    image.format = PNG_FORMAT_RGBA;
    // Checked before allocating, so an out-of-range picture never sizes the pixel buffer.
    if (image.width == 0 || image.height == 0 || image.width > Assets::kMaxTextureSide ||
        image.height > Assets::kMaxTextureSide) {
        png_image_free(&image);
        *error = "picture size out of range";
        return false;
    }
    texture->width = image.width;
    texture->height = image.height;
    texture->sourceWidth = image.width;
    texture->sourceHeight = image.height;
    texture->pixelFormat = Assets::kGlRgba;
    // With RGBA chosen this is width times height times 4 bytes; a 2 by 2 picture takes 16.
    texture->pixels.assign(PNG_IMAGE_SIZE(image), 0);
    // A negative row stride stores the last row first: OpenGL's bottom-up order.
    png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // On failure the message is copied out before png_image_free releases the image.
    if (!png_image_finish_read(&image, nullptr, texture->pixels.data(), stride, nullptr)) {
        *error = std::string("cannot decode PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace AssetPacker
