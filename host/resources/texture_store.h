// The host's textures: asset files decoded by the asset reader and uploaded as OpenGL textures
// with nearest filtering and the decal environment, kept for the life of the process.
// Upload needs a current OpenGL context; the share group makes a texture usable in every window.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "shared/assets/texture_asset.h"

namespace Resources {

/// What the host keeps of a loaded texture. The pixels live in OpenGL only.
struct Texture {
    uint32_t name = 0;  // OpenGL texture name
    std::string assetName;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t sourceWidth = 0;   // the two stored values the host does not use
    uint32_t sourceHeight = 0;
    uint32_t pixelFormat = 0;
};

/// Creates a texture from a decoded record and leaves it bound to GL_TEXTURE_2D: level 0 from the
/// pixel bytes (stored format as both formats, rows tightly packed), nearest filtering, decal
/// environment. 0 when the record is inconsistent or OpenGL refuses it (nothing logged).
uint32_t UploadTexture(const Assets::TextureAsset& texture);

/// Binds a texture name to GL_TEXTURE_2D with nearest minification and magnification and the
/// decal environment.
void BindTexture(uint32_t texture);

class TextureStore {
public:
    /// Loads the asset at `path` (every call loads it again) and uploads it. The texture name,
    /// or -1 after "ERROR: Texture loading failed: '%s'" (module "Texture"). Any render thread.
    int32_t LoadTexture(const std::string& path);
    /// Uploads an already decoded record, with the same failure message and result.
    int32_t AddTexture(const Assets::TextureAsset& asset, const std::string& path);

    size_t Count() const;
    /// A copy of the record of a texture name; false when it is not one of ours.
    bool Find(uint32_t name, Texture* out) const;

private:
    mutable std::mutex lock;
    std::vector<Texture> textures;
};

}  // namespace Resources
