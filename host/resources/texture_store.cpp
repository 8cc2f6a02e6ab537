// Texture upload with the unpack state set for tightly packed rows and put back afterwards.
#include "host/resources/texture_store.h"

#include <GL/gl.h>

#include "shared/assets/asset_reader.h"
#include "shared/debug/debug.h"

namespace Resources {

namespace {

constexpr const char* kModule = "Texture";

bool Consistent(const Assets::TextureAsset& texture) {
    uint64_t bytesPerPixel = Assets::BytesPerPixel(texture.pixelFormat);
    if (bytesPerPixel == 0 || texture.width == 0 || texture.height == 0) return false;
    if (texture.width > Assets::kMaxTextureSide || texture.height > Assets::kMaxTextureSide) return false;
    // The product is computed in 64 bits, with both sides capped. With 3 bytes per pixel, a 2x2
    // texture needs exactly 12 pixel bytes: no more, no fewer.
    return texture.pixels.size() == bytesPerPixel * texture.width * texture.height;
}

// The filters apply to the bound texture. The decal mode is environment state rather than texture
// state, so BindTexture sets it again on every bind.
void SetSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

}  // namespace

uint32_t UploadTexture(const Assets::TextureAsset& texture) {
    if (!Consistent(texture)) return 0;
    // Drains all pending errors, so the single check after the upload sees only this upload's
    // errors.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    GLint alignment = 4, rowLength = 0, skipRows = 0, skipPixels = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    // An alignment of 1 reads rows tightly packed: a 3-pixel row at 3 bytes per pixel is 9 bytes,
    // not padded to 12. The caller's unpack state is put back right after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // The stored pixel format serves as both the internal and the external OpenGL format.
    GLenum format = static_cast<GLenum>(texture.pixelFormat);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(texture.width),
                 static_cast<GLsizei>(texture.height), 0, format, GL_UNSIGNED_BYTE, texture.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    SetSampling();
    if (glGetError() != GL_NO_ERROR) {
        // On failure the texture is unbound and deleted, and the result is 0.
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

void BindTexture(uint32_t texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    SetSampling();
}

int32_t TextureStore::LoadTexture(const std::string& path) {
    Assets::TextureAsset asset;
    if (Assets::LoadTextureAsset(path, &asset) != Assets::AssetStatus::kOk) {
        Log(kLogError, kModule, "ERROR: Texture loading failed: '%s'", path.c_str());
        return -1;
    }
    return AddTexture(asset, path);
}

int32_t TextureStore::AddTexture(const Assets::TextureAsset& asset, const std::string& path) {
    // The upload runs outside the lock. Only the list change below is guarded.
    uint32_t name = UploadTexture(asset);
    // Texture names above the int32 range cannot be told from -1 by the caller.
    if (name > 0x7FFFFFFFu) {
        GLuint tooLarge = name;
        glDeleteTextures(1, &tooLarge);
        name = 0;
    }
    if (name == 0) {
        Log(kLogError, kModule, "ERROR: Texture loading failed: '%s'", path.c_str());
        return -1;
    }
    Texture texture;
    texture.name = name;
    texture.assetName = asset.name;
    texture.width = asset.width;
    texture.height = asset.height;
    texture.sourceWidth = asset.sourceWidth;
    texture.sourceHeight = asset.sourceHeight;
    texture.pixelFormat = asset.pixelFormat;
    // Unlike sound indices, the value returned is the OpenGL texture name, and that name is the
    // key for Find.
    std::lock_guard<std::mutex> guard(lock);
    textures.push_back(std::move(texture));
    return static_cast<int32_t>(name);
}

size_t TextureStore::Count() const {
    std::lock_guard<std::mutex> guard(lock);
    return textures.size();
}

bool TextureStore::Find(uint32_t name, Texture* out) const {
    std::lock_guard<std::mutex> guard(lock);
    for (const Texture& texture : textures) {
        if (texture.name == name) {
            *out = texture;
            return true;
        }
    }
    return false;
}

}  // namespace Resources
