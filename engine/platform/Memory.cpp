/*
 * Tunes glibc's allocator and reads the process's resident size from Linux's /proc; with another C
 * library both tuning calls do nothing, while the reading works the same.
 */
#include "engine/platform/Memory.h"

#include <cstdio>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sparkle {

#if defined(__GLIBC__)
namespace {
// A fixed threshold also stops the allocator from raising it after each freed large block.
constexpr int LARGE_BLOCK_BYTES = 128 * 1024;
constexpr int TRIM_BYTES = 1024 * 1024;
} // namespace
#endif

void setEagerMemoryReclamation() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
    mallopt(M_TRIM_THRESHOLD, TRIM_BYTES);
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
    // Zero asks for no spare room to be kept at the top of the main heap.
    malloc_trim(0);
#endif
}

unsigned long long residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long long size = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    // statm counts pages, so 2560 resident pages of 4096 bytes give 10485760.
    return read == 2 ? resident * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace sparkle
