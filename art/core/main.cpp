// sparkle-art: writes the game's whole resource tree.
// Usage: sparkle-art --out DIR [--jobs N] [--only PREFIX]

#include "Manifest.h"
#include "Registry.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: sparkle-art --out DIR [--jobs N] [--only PREFIX]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, fails the bound check and ends in the usage
        // message.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--jobs" && i + 1 < argc) {
            // atoi gives 0 for text that is no number, and max lifts that or a negative count to
            // 1.
            jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            return usage();
        }
    }
    if (out.empty()) {
        return usage();
    }

    art::Registry registry;
    art::addFaceArt(registry);
    art::addBodyArt(registry);
    art::addSceneryArt(registry);
    art::addSoundArt(registry);
    // The --only filter is applied after this, so a manifest written under it still lists the
    // whole tree.
    art::addManifest(registry);

    // These point into the registry's vector, so nothing may be added to it from here on: growth
    // would move the assets.
    std::vector<const art::Asset*> todo;
    for (const auto& asset : registry.assets()) {
        if (only.empty() || asset.path.rfind(only, 0) == 0) {
            todo.push_back(&asset);
        }
    }

    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex errorMutex;
    auto worker = [&] {
        // The atomic post-increment hands each index to one worker only; a worker stops at its
        // first index past the end.
        for (size_t i = next++; i < todo.size(); i = next++) {
            const art::Asset& asset = *todo[i];
            const std::filesystem::path file = out / asset.path;
            try {
                std::filesystem::create_directories(file.parent_path());
                asset.make(file);
            } catch (const std::exception& error) {
                // The lock keeps messages from different workers apart; the worker then goes on
                // with its next asset.
                std::lock_guard lock(errorMutex);
                std::fprintf(stderr, "sparkle-art: %s: %s\n", asset.path.c_str(), error.what());
                ++failures;
            }
        }
    };
    std::vector<std::thread> threads;
    // With 8 jobs and 3 assets this starts 3 threads; a prefix that matches nothing starts none
    // and the run still returns 0.
    for (unsigned t = 0; t < std::min<size_t>(jobs, todo.size()); ++t) {
        threads.emplace_back(worker);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::printf("sparkle-art: %zu files written, %d failed\n", todo.size() - failures, failures.load());
    return failures == 0 ? 0 : 1;
}
