#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"

#include <utility>

namespace sparkle {

Size Texture::size() const {
    return image ? Size{static_cast<float>(image->width()), static_cast<float>(image->height())} : Size{};
}

namespace {
size_t bytesOf(const Texture& texture) {
    return texture.image ? static_cast<size_t>(texture.image->width()) * texture.image->height() * 4 : 0;
}
} // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

std::string TextureCache::keyFor(const std::string& filenameOrKey) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(filenameOrKey);
    return full.empty() ? filenameOrKey : full;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& filename) {
    // Names that reach the same file share one texture, whichever search path found it.
    const std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    if (path.empty()) {
        // A picture made in code may have been added under this name.
        if (auto found = textures_.find(filename); found != textures_.end()) {
            return found->second;
        }
        log("image not found: %s", filename.c_str());
        return nullptr;
    }
    if (auto found = textures_.find(path); found != textures_.end()) {
        return found->second;
    }
    Result<std::shared_ptr<Image>> image = loadImage(path);
    if (!image) {
        log("cannot load image %s: %s", path.c_str(), image.error().c_str());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->image = std::move(image.value());
    texture->key = path;
    texture->name = FileUtils::getInstance().nameInSearchPaths(filename);
    const size_t size = bytesOf(*texture);
    if (bytes_ + size > budget_) {
        removeUnusedTextures();
    }
    if (bytes_ + size > budget_) {
        log("cannot load image %s: the pictures in use already take %zu of %zu MB", path.c_str(),
            bytes_ >> 20, budget_ >> 20);
        return nullptr;
    }
    keep(path, texture);
    return texture;
}

std::shared_ptr<Texture> TextureCache::addImage(std::shared_ptr<const Image> image, const std::string& key) {
    if (auto found = textures_.find(key); found != textures_.end()) {
        return found->second;
    }
    if (!image) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->image = std::move(image);
    texture->key = key;
    // Made in code and already in memory: counted, never refused.
    keep(key, texture);
    return texture;
}

std::shared_ptr<Texture> TextureCache::textureForKey(const std::string& filenameOrKey) const {
    if (auto found = textures_.find(filenameOrKey); found != textures_.end()) {
        return found->second;
    }
    if (auto found = textures_.find(keyFor(filenameOrKey)); found != textures_.end()) {
        return found->second;
    }
    return nullptr;
}

void TextureCache::keep(const std::string& key, const std::shared_ptr<Texture>& texture) {
    textures_.emplace(key, texture);
    bytes_ += bytesOf(*texture);
}

void TextureCache::forget(std::map<std::string, std::shared_ptr<Texture>>::iterator at) {
    bytes_ -= bytesOf(*at->second);
    textures_.erase(at);
}

void TextureCache::removeTexture(const std::shared_ptr<Texture>& texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            forget(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& filenameOrKey) {
    auto found = textures_.find(filenameOrKey);
    if (found == textures_.end()) {
        found = textures_.find(keyFor(filenameOrKey));
    }
    if (found != textures_.end()) {
        forget(found);
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // One reference, the cache's own: no sprite, frame or caller shows it any more.
        if (it->second.use_count() == 1) {
            forget(it++);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    bytes_ = 0;
}

} // namespace sparkle
