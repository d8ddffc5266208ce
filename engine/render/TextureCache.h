#pragma once
// Pictures loaded once by name and shared: every sprite showing "home/2.png" draws the same
// Texture. The cache holds one reference; removeUnusedTextures drops those nobody else holds.

#include "engine/base/Result.h"
#include "engine/math/Vec2.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sparkle {

class Image;

// An immutable picture, one pixel per point.
struct Texture {
    std::shared_ptr<const Image> image;
    // The full path it was loaded from, or the key it was added under.
    std::string key;
    // The resource name it was first asked for, inside the search paths ("spa/tools/1c.png");
    // empty for a picture made in code.
    std::string name;

    Size size() const;
};

class TextureCache {
public:
    static TextureCache& getInstance();

    // Loads the picture found for `filename` through the search paths, or gives the one already
    // loaded from the same file. A missing or broken picture is logged with its path: null.
    std::shared_ptr<Texture> addImage(const std::string& filename);
    // The same for each name, in order, with the decoding spread over a few threads: paths are
    // looked up and textures cached on the calling thread, as addImage does, with the same logs.
    // Gives how many of the names have a texture.
    size_t addImages(const std::vector<std::string>& filenames);
    // A picture decoded elsewhere from the file `path` found for `filename`, cached as addImage
    // would cache it (or logged, as addImage logs a broken one).
    std::shared_ptr<Texture> addDecodedImage(const std::string& filename, const std::string& path,
                                             Result<std::shared_ptr<Image>> image) {
        return keepLoaded(filename, path, std::move(image));
    }
    // A picture made in code, kept under `key` (a later call with the same key gives the first).
    std::shared_ptr<Texture> addImage(std::shared_ptr<const Image> image, const std::string& key);
    // The cached texture for a file name or key, without loading; null when not cached.
    std::shared_ptr<Texture> textureForKey(const std::string& filenameOrKey) const;

    void removeTexture(const std::shared_ptr<Texture>& texture);
    void removeTextureForKey(const std::string& filenameOrKey);
    // Drops every texture that only the cache holds (no sprite, frame or caller keeps it).
    void removeUnusedTextures();
    void removeAllTextures();

    size_t textureCount() const { return textures_.size(); }

    // Memory the cached pictures take, and the most they may take. A picture from a file that
    // would go over the budget first makes the cache drop its unused textures; if that is not
    // enough it is refused (logged), as a broken picture is. The game's whole tree takes about
    // 210 MB, so the default leaves room for anything it does.
    static constexpr size_t DEFAULT_BUDGET_BYTES = size_t{512} * 1024 * 1024;
    size_t bytesInUse() const { return bytes_; }
    void setBudget(size_t bytes) { budget_ = bytes; }
    size_t budget() const { return budget_; }

private:
    // The key a name is cached under: its full path when the file exists, else the name itself.
    std::string keyFor(const std::string& filenameOrKey) const;

    // Caches a picture decoded from `path` (or logs why it cannot be).
    std::shared_ptr<Texture> keepLoaded(const std::string& filename, const std::string& path,
                                        Result<std::shared_ptr<Image>> image);
    void keep(const std::string& key, const std::shared_ptr<Texture>& texture);
    void forget(std::map<std::string, std::shared_ptr<Texture>>::iterator at);

    std::map<std::string, std::shared_ptr<Texture>> textures_;
    size_t bytes_ = 0;
    size_t budget_ = DEFAULT_BUDGET_BYTES;
};

} // namespace sparkle
