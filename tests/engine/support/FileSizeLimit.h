#pragma once
// A disk that fills up after `bytes`: while one lives, the process cannot make any file longer
// than that (writes past it fail with "File too large"), as on a full disk.

#include <csignal>
#include <sys/resource.h>

namespace sparkle {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Without this the first write past the limit would end the process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace sparkle
