/*
 * Copies a picture into the album folder under a time-stamped name and works out where that folder
 * lies. The default location comes from the home folder and the XDG user-dirs file, with a
 * fallback at each step, so a path always results. Saving reads the source whole, writes a
 * temporary file beside the target and then tries numbered names until one is free.
 * saveToPhotosAlbum wraps that in log lines and callbacks.
 */
#include "native/PhotoAlbum.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace sparkle {
namespace {

// Bounds the search in save. Time stamps resolve to one second, so this is how many copies can
// share a stamp.
constexpr int kMaxNamesPerSecond = 10000;

std::string_view trimmedView(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // The carriage return goes too, or a value from a file with CRLF line ends would not end in
    // its quote and would be skipped.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The quoted value of XDG_PICTURES_DIR: "$HOME/..." or an absolute path, backslash escapes.
std::optional<std::filesystem::path> picturesEntry(const std::filesystem::path& home,
                                                   std::string_view userDirs) {
    std::istringstream lines{std::string(userDirs)};
    std::string raw;
    std::optional<std::filesystem::path> found;
    while (std::getline(lines, raw)) {
        std::string_view line = trimmedView(raw);
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        // A commented-out entry begins with '#', so it fails this comparison as well.
        if (line.substr(0, key.size()) != key) {
            continue;
        }
        std::string_view value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            continue;
        }
        value = value.substr(1, value.size() - 2);
        std::string unescaped;
        for (size_t i = 0; i < value.size(); ++i) {
            // The backslash is dropped and the character after it kept as it is, so \" gives a
            // plain quote. A lone backslash at the very end stays.
            if (value[i] == '\\' && i + 1 < value.size()) {
                ++i;
            }
            unescaped.push_back(value[i]);
        }
        std::filesystem::path path;
        if (unescaped == "$HOME" || unescaped.rfind("$HOME/", 0) == 0) {
            std::string relative = unescaped.substr(5);
            // Joining a path with an absolute one discards the left side, so leading slashes must
            // go: "$HOME/Photos" leaves "/Photos", then "Photos", which lands under home. Without
            // this the result would be "/Photos".
            while (!relative.empty() && relative.front() == '/') {
                relative.erase(0, 1);
            }
            path = relative.empty() ? home : home / relative;
        } else if (!unescaped.empty() && unescaped.front() == '/') {
            path = unescaped;
        } else {
            // Neither under $HOME nor absolute: the line is ignored and an earlier valid entry
            // stands.
            continue;
        }
        // The last assignment wins, as when the file is sourced.
        found = path;
    }
    // A pictures folder set to home itself means the folder is switched off.
    if (found && found->lexically_normal() == home.lexically_normal()) {
        return std::nullopt;
    }
    return found;
}

std::filesystem::path homeFolder() {
    // An empty HOME counts as unset; the password database is asked next, and /tmp is the last
    // resort.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/tmp";
}

std::string timeStamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32] = {};
    // Local time, for example "2024-05-01 14-03-09": 19 characters and the terminator, well within
    // the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

// The whole file, or no value when it cannot be read.
std::optional<std::string> readWhole(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // A signal interrupted the read before any data came; nothing is lost by trying again.
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace

PhotoAlbum::PhotoAlbum(std::filesystem::path folder, Clock clock)
    : folder_(std::move(folder)), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] { return std::time(nullptr); };
    }
}

std::filesystem::path PhotoAlbum::picturesFolder(const std::filesystem::path& home,
                                                 std::string_view userDirs) {
    // A missing, malformed or switched-off entry ends here alike, as the Pictures folder under
    // home.
    return picturesEntry(home, userDirs).value_or(home / "Pictures");
}

std::filesystem::path PhotoAlbum::userAlbumFolder() {
    const std::filesystem::path home = homeFolder();
    std::filesystem::path config = home / ".config";
    if (const char* xdgConfig = std::getenv("XDG_CONFIG_HOME"); xdgConfig != nullptr && xdgConfig[0] == '/') {
        config = xdgConfig;
    }
    // An unreadable user-dirs file counts as an empty one, which leads to the default pictures
    // folder.
    return picturesFolder(home, readWhole(config / "user-dirs.dirs").value_or("")) / "Sparkle Salon";
}

Result<std::filesystem::path> PhotoAlbum::save(const std::filesystem::path& picture) {
    // Read before anything is created, so a missing picture leaves no new album folder behind.
    const std::optional<std::string> bytes = readWhole(picture);
    if (!bytes) {
        return Error{"cannot read " + picture.string() + ": " + std::strerror(errno)};
    }
    std::error_code error;
    // A folder that already exists is no error here, and the error_code form reports failures
    // without throwing.
    std::filesystem::create_directories(folder_, error);
    if (error) {
        return Error{"cannot create " + folder_.string() + ": " + error.message()};
    }
    const std::string extension = picture.has_extension() ? picture.extension().string() : ".jpg";
    // The clock is read once, so all names tried below share one stamp even if the second changes
    // meanwhile.
    const std::string stem = "Sparkle Salon " + timeStamp(clock_());
    // Written whole beside the album first, then given a free name: a full disk leaves no
    // partial picture in the album.
    Result<TemporaryFile> created = createTemporaryFileBeside(folder_ / (stem + extension));
    if (!created) {
        return Error{created.error()};
    }
    TemporaryFile file = created.value();
    if (Status written = writeAllBytes(file.fd, bytes->data(), bytes->size()); !written) {
        discardTemporaryFile(file);
        return Error{"cannot write " + (folder_ / (stem + extension)).string() + ": " + written.error()};
    }
    // The first try has no number: "Sparkle Salon 2024-05-01 14-03-09.png". If that is taken, the
    // next is "Sparkle Salon 2024-05-01 14-03-09 (2).png". The same temporary file serves every
    // try, so the bytes are written once.
    for (int copy = 1; copy <= kMaxNamesPerSecond; ++copy) {
        const std::filesystem::path target =
            folder_ / (copy == 1 ? stem + extension : stem + " (" + std::to_string(copy) + ")" + extension);
        // Taking the name only when it is free: an existing picture, even one made a moment ago
        // by another program, is never replaced.
        Result<bool> taken = commitTemporaryFileIfFree(file, target);
        if (!taken) {
            return Error{taken.error()};
        }
        // False means the name is in use, and the loop moves on; a real failure has already
        // returned above.
        if (taken.value()) {
            return target;
        }
    }
    discardTemporaryFile(file);
    return Error{"no free name for " + stem + " in " + folder_.string()};
}

// Both functions are optional and run before this returns. On success `copied` comes first, so the
// copy's path is known by the time `callback` hears of the result; on failure only `callback`
// runs.
void PhotoAlbum::saveToPhotosAlbum(const std::string& picture,
                                   const std::function<void(const std::string& event)>& callback,
                                   const std::function<void(const std::filesystem::path& copy)>& copied) {
    Result<std::filesystem::path> saved = save(picture);
    if (saved) {
        log("PhotoAlbum: saved %s as %s", picture.c_str(), saved.value().c_str());
        if (copied) {
            copied(saved.value());
        }
    } else {
        log("PhotoAlbum: cannot save %s: %s", picture.c_str(), saved.error().c_str());
    }
    if (callback) {
        callback(saved ? kSaveToPhotosAlbumSuccess : kSaveToPhotosAlbumFailed);
    }
}

} // namespace sparkle
