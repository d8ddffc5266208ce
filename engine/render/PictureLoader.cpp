/*
 * Splits a list of pictures between background decoding and in-order caching. The constructor
 * resolves the names, queues each file that needs decoding and starts the workers; decodeNext
 * hands queued files out through one atomic counter, to workers and calling thread alike. Only the
 * calling thread touches the texture cache, in cacheReady, which step and finish run after their
 * own share of decoding. A decoded image passes between threads through its Load's ready flag.
 */
#include "engine/render/PictureLoader.h"

#include "engine/base/Result.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <set>

namespace sparkle {

namespace {
std::atomic<bool> spreadLoading{true};
} // namespace

unsigned usableProcessorCores() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page built without threads has its one: every decode takes the one-at-a-time road.
    return 1;
#else
    // The affinity mask counts only the cores this process may use, which can be fewer than the
    // machine has. The fallback may report 0 when the count is unknown, hence the max with 1.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

// One entry per name, at the same index. Path and bytes are set before any thread starts; image is
// written by the one thread that claimed the entry and may be read elsewhere only once ready is
// true.
struct PictureLoader::Load {
    // Empty: not decoded here (missing, already cached or repeated), addImage gives it.
    std::string path;
    uintmax_t bytes = 0;
    std::optional<Result<std::shared_ptr<Image>>> image;
    std::atomic<bool> ready{false};
};

void PictureLoader::setSpread(bool spread) {
    spreadLoading.store(spread);
}

bool PictureLoader::isSpread() {
    return spreadLoading.load();
}

PictureLoader::PictureLoader(std::vector<std::string> filenames, uintmax_t stepBytes,
                             std::optional<size_t> workers, TextureCache& cache)
    : names_(std::move(filenames)), stepBytes_(stepBytes), cache_(cache) {
    std::set<std::string> queued;
    for (const std::string& name : names_) {
        auto load = std::make_unique<Load>();
        std::string path = FileUtils::getInstance().fullPathForFilename(name);
        // The insert comes last, so a path enters the set only when it is really queued; a second
        // name for the same file keeps an empty path.
        if (!path.empty() && !cache.textureForKey(path) && queued.insert(path).second) {
            std::error_code error;
            const uintmax_t size = std::filesystem::file_size(path, error);
            load->bytes = error ? 0 : size;
            load->path = std::move(path);
            order_.push_back(loads_.size());
        }
        loads_.push_back(std::move(load));
    }
    // Largest first, so that a full-screen picture met last does not hold up the end alone.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return loads_[a]->bytes > loads_[b]->bytes; });
    const unsigned cores = usableProcessorCores();
    // With 8 cores and 10 files this gives min(7, 3) = 3 threads; with 2 files, 2; with a single
    // core, none, and the calling thread decodes everything.
    const size_t threads = std::min(
        workers.value_or(cores > 1 && isSpread() ? std::min<size_t>(cores - 1, 3) : 0), order_.size());
    for (size_t i = 0; i < threads; ++i) {
        workers_.emplace_back([this] {
            while (decodeNext(nullptr)) {
            }
        });
    }
}

PictureLoader::~PictureLoader() {
    // Nothing more is taken once every file is; the threads end with their last file.
    next_.store(order_.size());
    for (auto& worker : workers_) {
        worker.join();
    }
}

bool PictureLoader::decodeNext(uintmax_t* bytes) {
    // The atomic increment gives each index to one thread only, so no file is decoded twice.
    const size_t k = next_++;
    if (k >= order_.size()) {
        return false;
    }
    Load& load = *loads_[order_[k]];
    load.image = loadImage(load.path);
    if (bytes) {
        *bytes += load.bytes;
    }
    // Release pairs with the acquire in cacheReady: whoever sees true also sees the finished
    // image.
    load.ready.store(true, std::memory_order_release);
    return true;
}

void PictureLoader::cacheReady() {
    TextureCache& cache = cache_;
    while (cached_ < loads_.size()) {
        Load& load = *loads_[cached_];
        std::shared_ptr<Texture> texture;
        if (load.path.empty()) {
            texture = cache.addImage(names_[cached_]);
        } else if (load.ready.load(std::memory_order_acquire)) {
            texture = cache.addDecodedImage(names_[cached_], load.path, std::move(*load.image));
            load.image.reset();
        } else {
            // Stops at the first file still being decoded, even if later ones are ready, to keep
            // the list's order.
            return;
        }
        loaded_ += texture != nullptr && !texture->placeholder;
        ++cached_;
    }
}

bool PictureLoader::step() {
    if (!isSpread()) {
        finish();
        return true;
    }
    uintmax_t decoded = 0;
    // The limit is tested before each file, so a step can overshoot by one: with a limit of 160
    // KB, files of 100 and 90 KB are both decoded.
    while (decoded < stepBytes_ && decodeNext(&decoded)) {
    }
    cacheReady();
    return isFinished();
}

void PictureLoader::finish() {
    while (decodeNext(nullptr)) {
    }
    // What the workers still hold is theirs to finish.
    for (auto& worker : workers_) {
        worker.join();
    }
    // Joined threads must leave the list, or the destructor would join them again.
    workers_.clear();
    cacheReady();
}

} // namespace sparkle
