#pragma once
// A list of pictures put into the texture cache a slice at a time, so that no frame carries the
// whole list: spare cores decode in the background, the calling thread decodes a slice of its
// own on each step (all of it with one core), and every step caches what is decoded, in the
// list's order, with the logs addImage would give.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/TextureCache.h"

namespace sparkle {

class Image;
class TextureCache;

// The cores this process may run on (its affinity), at least one.
unsigned usableProcessorCores();

class PictureLoader {
public:
    // About what one core decodes in a few milliseconds: the calling thread's share of a step.
    static constexpr uintmax_t DEFAULT_STEP_BYTES = 160 * 1024;

    // Starts the background decoding on `workers` threads (by default up to three, none with a
    // single core).
    explicit PictureLoader(std::vector<std::string> filenames, uintmax_t stepBytes = DEFAULT_STEP_BYTES,
                           std::optional<size_t> workers = std::nullopt,
                           TextureCache& cache = TextureCache::getInstance());
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Decodes up to the step's bytes of files here, then caches what is ready. True when all is.
    bool step();
    // Decodes and caches the rest now.
    void finish();
    bool isFinished() const { return cached_ == names_.size(); }
    // How many of the names have a texture so far.
    size_t loadedCount() const { return loaded_; }

    // Off, a loader does all its work in its first step, as the preload did before (for
    // benchmarks).
    static void setSpread(bool spread);
    static bool isSpread();

private:
    struct Load;
    // Decodes the next file nobody has taken; false when none is left.
    bool decodeNext(uintmax_t* bytes);
    void cacheReady();

    std::vector<std::string> names_;
    std::vector<std::unique_ptr<Load>> loads_;
    // Indices into loads_ of the files to decode, largest first.
    std::vector<size_t> order_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> workers_;
    uintmax_t stepBytes_;
    TextureCache& cache_;
    size_t cached_ = 0;
    size_t loaded_ = 0;
};

} // namespace sparkle
