/*
 * Keeps textures in a map keyed by full path, or by a given key for pictures made in code, with a
 * running byte count checked against a budget. File pictures, whether decoded singly by addImage,
 * in parallel by addImages or elsewhere, end in keepLoaded, which reports failures and applies the
 * budget. Insertion goes through keep, and single removals through forget, so that the count moves
 * with the map. Nothing here locks: the map and the count belong to the calling thread, and the
 * decoding threads of addImages touch only that call's local data.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/render/PictureLoader.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace sparkle {

Size Texture::size() const {
    return image ? Size{static_cast<float>(image->width()), static_cast<float>(image->height())} : Size{};
}

namespace {
size_t bytesOf(const Texture& texture) {
    // Four bytes per pixel: 2048 x 2048 counts as 16 MB. The cast comes first so that the product
    // is computed in size_t and not in int.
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
    // Looked up before decoding, so asking again for a cached file costs a path search and no
    // decode.
    if (auto found = textures_.find(path); found != textures_.end()) {
        return found->second;
    }
    return keepLoaded(filename, path, loadImage(path));
}

std::shared_ptr<Texture> TextureCache::keepLoaded(const std::string& filename, const std::string& path,
                                                  Result<std::shared_ptr<Image>> image) {
    if (!image) {
        log("cannot load image %s: %s", path.c_str(), image.error().c_str());
        return nullptr;
    }
    // The texture is built before the budget test because its size is known only from the decoded
    // image. It is not in the map yet, so dropping unused textures cannot touch it.
    auto texture = std::make_shared<Texture>();
    texture->image = std::move(image.value());
    texture->key = path;
    texture->name = FileUtils::getInstance().nameInSearchPaths(filename);
    const size_t size = bytesOf(*texture);
    // For example, with 510 of 512 MB in use, a 4 MB picture would reach 514, so unused textures
    // go first. If that frees 3 MB, 507 + 4 = 511 fits; if it frees nothing, the second test
    // refuses the picture.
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

// Works in three stages: choose the files to decode, decode them on several threads, then cache
// the results in the order of the names once every thread has joined.
size_t TextureCache::addImages(const std::vector<std::string>& filenames) {
    struct Load {
        std::string path;
        std::optional<Result<std::shared_ptr<Image>>> image;
    };
    // Sized once and never grown, so the references the threads take into it stay valid.
    std::vector<Load> loads(filenames.size());
    std::set<std::string> queued;
    for (size_t i = 0; i < filenames.size(); ++i) {
        // Missing, cached and repeated names go through addImage below, as one at a time would.
        std::string path = FileUtils::getInstance().fullPathForFilename(filenames[i]);
        if (!path.empty() && !textures_.count(path) && queued.insert(path).second) {
            loads[i].path = std::move(path);
        }
    }
    // Decoding is most of loading and needs nothing shared; a few threads are enough to hide it.
    // Largest files first, so that a full-screen picture met last does not leave one thread
    // working alone at the end.
    std::vector<std::pair<uintmax_t, size_t>> order;
    for (size_t i = 0; i < loads.size(); ++i) {
        if (!loads[i].path.empty()) {
            std::error_code error;
            const uintmax_t size = std::filesystem::file_size(loads[i].path, error);
            // A file whose size cannot be read counts as 0 and sorts to the end; it is still
            // decoded.
            order.emplace_back(error ? 0 : size, i);
        }
    }
    std::sort(order.begin(), order.end(), std::greater<>());
    std::atomic<size_t> next{0};
    auto decode = [&loads, &order, &next] {
        // Each thread takes the next unclaimed position until none is left. Positions are
        // distinct, so no two threads write the same Load and no lock is needed.
        for (size_t k = next++; k < order.size(); k = next++) {
            Load& load = loads[order[k].second];
            load.image = loadImage(load.path);
        }
    };
    // Includes the calling thread, which is why the loop below starts at 1: 10 files on 8 cores
    // give 4 workers, three new threads and this one. With nothing queued no thread starts and
    // decode returns at once.
    const size_t workers = std::min<size_t>(queued.size(), std::clamp(usableProcessorCores(), 1u, 4u));
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i) {
        threads.emplace_back(decode);
    }
    decode();
    for (auto& thread : threads) {
        thread.join();
    }
    size_t loaded = 0;
    for (size_t i = 0; i < filenames.size(); ++i) {
        // A repeated name has no image of its own; its first occurrence has been through
        // keepLoaded by now, so addImage finds that texture if it was kept.
        const auto texture = loads[i].image
                                 ? keepLoaded(filenames[i], loads[i].path, std::move(*loads[i].image))
                                 : addImage(filenames[i]);
        loaded += texture != nullptr;
    }
    return loaded;
}

std::shared_ptr<Texture> TextureCache::addImage(std::shared_ptr<const Image> image, const std::string& key) {
    // The key is tested before the image, so a key already in use gives its texture even when the
    // image passed is null.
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
    // The name as given is tried first: it matches full paths and keys of pictures made in code
    // without a file search. Only then is it resolved through the search paths.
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
    // Subtracted before the erase, which may destroy the texture and ends the iterator's validity.
    bytes_ -= bytesOf(*at->second);
    textures_.erase(at);
}

// Finds the texture by identity, walking the whole map if need be. It must return right after
// forget, since the loop's iterator is then invalid. A texture not in the cache changes nothing.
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
            // The iterator moves on before forget erases the entry it pointed to; erasing from a
            // map leaves the other iterators valid.
            forget(it++);
        } else {
            ++it;
        }
    }
}

// Textures still held elsewhere live on with their holders but no longer count towards the budget.
void TextureCache::removeAllTextures() {
    textures_.clear();
    bytes_ = 0;
}

} // namespace sparkle
