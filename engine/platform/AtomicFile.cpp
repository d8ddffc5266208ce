#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sparkle {

namespace {

std::string reason() {
    return std::strerror(errno);
}

// The data reach the disk before the rename makes them the file: otherwise a crash just after
// could leave an empty picture under the old name.
Status flushAndClose(TemporaryFile& file) {
    Status status;
    if (::fsync(file.fd) != 0 && errno != EINVAL && errno != EROFS) {
        status = Error{"cannot write " + file.path.string() + ": " + reason()};
    }
    if (::close(file.fd) != 0 && status) {
        status = Error{"cannot write " + file.path.string() + ": " + reason()};
    }
    file.fd = -1;
    return status;
}

} // namespace

Result<TemporaryFile> createTemporaryFileBeside(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    std::string pattern = (folder / ".partial-XXXXXX").string();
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

Status writeFileAtomically(const std::filesystem::path& path, const void* data, size_t size) {
    Result<TemporaryFile> created = createTemporaryFileBeside(path);
    if (!created) {
        return Error{created.error()};
    }
    TemporaryFile file = created.value();
    if (Status written = writeAllBytes(file.fd, data, size); !written) {
        discardTemporaryFile(file);
        return Error{"cannot write " + path.string() + ": " + written.error()};
    }
    return commitTemporaryFile(file, path);
}

} // namespace sparkle
