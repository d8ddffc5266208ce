/*
 * Turns resource names into full paths, reads the files found there and prepares the folder the
 * game writes to. A stored folder is either empty or ends with a slash, so a lookup just joins
 * folder and name. Reads go from getStringFromFile through getFileData to fullPathForFilename,
 * which tries the search paths in order. The root has to be set before search paths are added,
 * because relative ones are resolved against it at that moment.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// An empty path becomes "/", the file system root, so callers handle an empty string themselves
// where it means the working directory.
std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// A resource name never needs to climb out of its search path.
bool climbsOut(const std::string& name) {
    // Compares whole components between slashes: "a/../b" is refused at its second one, while
    // "a..b" is a single harmless name. The loop also visits the empty piece after a trailing
    // slash.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool isRegularFile(const std::string& path) {
    // With an error code the check gives false for a missing or unreachable path instead of
    // throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(const std::string& root) {
    // An empty root is the working directory.
    root_ = root.empty() ? std::string() : withTrailingSlash(fs::absolute(root).lexically_normal().string());
    // Older entries were resolved against the previous root, so they are dropped with it.
    searchPaths_ = {root_};
}

std::string FileUtils::resolveSearchPath(const std::string& path) const {
    if (isAbsolute(path)) {
        return withTrailingSlash(path);
    }
    // Returned unchanged, since an empty root has to stay empty rather than become "/".
    if (path.empty() || path == ".") {
        return root_;
    }
    return withTrailingSlash(root_ + path);
}

void FileUtils::addSearchPath(const std::string& path, SearchPathPosition position) {
    std::string resolved = resolveSearchPath(path);
    // Compared as text after resolving: "img" and "img/" are the same entry, "./img" is another. A
    // repeated path keeps its old place, even when Front is asked for.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), resolved) != searchPaths_.end()) {
        return;
    }
    if (position == SearchPathPosition::Front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(resolved));
    } else {
        searchPaths_.push_back(std::move(resolved));
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // The root is not kept by itself: it must be among the given paths, and an empty list leaves
    // relative names unfindable.
    searchPaths_.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    // Absolute names skip both the search paths and the check for ".." components.
    if (isAbsolute(filename)) {
        return isRegularFile(filename) ? filename : std::string();
    }
    if (climbsOut(filename)) {
        return {};
    }
    // The first hit wins, so a folder added at the front overrides files of the same name further
    // back.
    for (const std::string& folder : searchPaths_) {
        std::string candidate = folder + filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::string FileUtils::nameInSearchPaths(const std::string& filename) const {
    if (!isAbsolute(filename)) {
        return filename;
    }
    size_t longest = 0;
    for (const std::string& folder : searchPaths_) {
        // With "/game/" and "/game/img/" in the list, "/game/img/a.png" matches both; the longer,
        // 10 characters, wins and leaves "a.png". The closing slash keeps "/game/imgs/a.png" from
        // matching the second folder.
        if (folder.size() > longest && filename.size() > folder.size() && filename.rfind(folder, 0) == 0) {
            longest = folder.size();
        }
    }
    return filename.substr(longest);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

Result<std::vector<uint8_t>> FileUtils::getFileData(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        log("file not found: %s", filename.c_str());
        return Error{"file not found: " + filename};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("cannot read file: %s", path.c_str());
        return Error{"cannot read file: " + path};
    }
    // An empty file gives an empty vector, not an error.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log("cannot read file: %s", path.c_str());
        return Error{"cannot read file: " + path};
    }
    return bytes;
}

Result<std::string> FileUtils::getStringFromFile(const std::string& filename) const {
    Result<std::vector<uint8_t>> data = getFileData(filename);
    if (!data) {
        return Error{data.error()};
    }
    // The bytes are copied as they are, zero bytes included, with no change of encoding or line
    // ends.
    return std::string(data.value().begin(), data.value().end());
}

Status FileUtils::setWritablePath(const std::string& directory) {
    if (directory.empty()) {
        return Error{"empty writable directory"};
    }
    std::error_code error;
    fs::create_directories(directory, error);
    // The second test makes sure that the path really is a folder and not some other kind of file.
    if (error || !fs::is_directory(directory, error)) {
        log("cannot create writable directory: %s", directory.c_str());
        return Error{"cannot create writable directory: " + directory};
    }
    // Stored only after the folder is known to exist, so a failure keeps the previous path. Being
    // absolute, it survives a change of working directory.
    writablePath_ = withTrailingSlash(fs::absolute(directory).lexically_normal().string());
    return Status::success();
}

} // namespace sparkle
