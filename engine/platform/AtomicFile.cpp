#include "engine/platform/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace sparkle {

namespace {

// Reads errno, so it has to run before another system call overwrites the value.
std::string reason() {
    return std::strerror(errno);
}

// The data reach the disk before the rename makes them the file: otherwise a crash just after
// could leave an empty picture under the old name.
Status flushAndClose(TemporaryFile& file) {
    Status status;
    // EINVAL and EROFS mean that this kind of file cannot be synced, which is not a lost write.
    if (::fsync(file.fd) != 0 && errno != EINVAL && errno != EROFS) {
        status = Error{"cannot write " + file.path.string() + ": " + reason()};
    }
    // Closing can report a late write error. It is kept only while the status is still a success,
    // so it never hides the fsync error.
    if (::close(file.fd) != 0 && status) {
        status = Error{"cannot write " + file.path.string() + ": " + reason()};
    }
    // Cleared even when close failed: the number may soon belong to another file, and a later
    // discard must not close that one.
    file.fd = -1;
    return status;
}

constexpr std::string_view TEMPORARY_PREFIX = ".partial-";
constexpr const char* TEMPORARY_PATTERN = ".partial-XXXXXX";
constexpr size_t TEMPORARY_SUFFIX = 6;

bool isTemporaryName(std::string_view name) {
    if (name.size() != TEMPORARY_PREFIX.size() + TEMPORARY_SUFFIX ||
        name.substr(0, TEMPORARY_PREFIX.size()) != TEMPORARY_PREFIX) {
        return false;
    }
    for (const char c : name.substr(TEMPORARY_PREFIX.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Past a file size limit the system stops the process with SIGXFSZ in the middle of a write;
// ignored, the write fails with EFBIG and is handled as a full disk is.
// Set before every file, a system call against the file's own dozens: nothing can have put the
// default back in between.
void ignoreFileSizeLimitSignal() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace

Result<TemporaryFile> createTemporaryFileBeside(const std::filesystem::path& target) {
    ignoreFileSizeLimitSignal();
    const std::filesystem::path folder = target.parent_path();
    std::string pattern = (folder / TEMPORARY_PATTERN).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return Error{"cannot write " + target.string() + ": cannot create a temporary file in " +
                     (folder.empty() ? std::string(".") : folder.string()) + ": " + reason()};
    }
    // mkstemp makes it private; a saved picture is as readable as any other file.
    ::fchmod(fd, 0644);
    return TemporaryFile{fd, pattern};
}

Status writeAllBytes(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        // A write may take fewer bytes than offered: if 4096 of 10000 go in, the next turn offers
        // the remaining 5904.
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Error{reason()};
        }
        written += static_cast<size_t>(n);
    }
    return Status::success();
}

void discardTemporaryFile(TemporaryFile& file) {
    if (file.fd >= 0) {
        ::close(file.fd);
        file.fd = -1;
    }
    if (!file.path.empty()) {
        ::unlink(file.path.c_str());
        file.path.clear();
    }
}

Status commitTemporaryFile(TemporaryFile& file, const std::filesystem::path& target) {
    if (Status flushed = flushAndClose(file); !flushed) {
        discardTemporaryFile(file);
        return flushed;
    }
    if (::rename(file.path.c_str(), target.c_str()) != 0) {
        // The message is built before the discard, whose close and unlink could change errno.
        Status failed = Error{"cannot write " + target.string() + ": " + reason()};
        discardTemporaryFile(file);
        return failed;
    }
    file.path.clear();
    return Status::success();
}

Result<bool> commitTemporaryFileIfFree(TemporaryFile& file, const std::filesystem::path& target) {
    if (file.fd >= 0) {
        if (Status flushed = flushAndClose(file); !flushed) {
            discardTemporaryFile(file);
            return Error{flushed.error()};
        }
    }
    // A hard link takes the name only when it is free, in one step; then the temporary name goes.
    if (::link(file.path.c_str(), target.c_str()) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        // A file system without hard links (FAT, the browser's): look, then rename. Only another
        // program writing the same name in between could be replaced, and we write every name
        // from one thread.
        if (errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP) {
            std::error_code error;
            if (std::filesystem::exists(target, error)) {
                return false;
            }
            if (::rename(file.path.c_str(), target.c_str()) == 0) {
                file.path.clear();
                return true;
            }
        }
        Error failed{"cannot write " + target.string() + ": " + reason()};
        discardTemporaryFile(file);
        return failed;
    }
    ::unlink(file.path.c_str());
    file.path.clear();
    return true;
}

size_t removeStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds age) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(age.count());
    size_t removed = 0;
    for (const auto& entry : entries) {
        if (!isTemporaryName(entry.path().filename().string())) {
            continue;
        }
        // lstat: a link or a folder of that name is not one of ours.
        struct stat facts {};
        if (::lstat(entry.path().c_str(), &facts) != 0 || !S_ISREG(facts.st_mode) ||
            facts.st_mtime > before) {
            continue;
        }
        if (::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

Status writeFileAtomically(const std::filesystem::path& path, const void* data, size_t size) {
    Result<TemporaryFile> created = createTemporaryFileBeside(path);
    if (!created) {
        return Error{created.error()};
    }
    TemporaryFile file = created.value();
    // With a size of 0 nothing is written and an empty file is committed.
    if (Status written = writeAllBytes(file.fd, data, size); !written) {
        discardTemporaryFile(file);
        return Error{"cannot write " + path.string() + ": " + written.error()};
    }
    return commitTemporaryFile(file, path);
}

} // namespace sparkle
