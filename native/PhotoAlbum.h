#pragma once
// The desktop's photo album: a saved picture is copied into the user's pictures folder, under
// "Sparkle Salon/", with a new time-stamped name each time; an existing file is never replaced.

#include "engine/base/Result.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace sparkle {

inline constexpr const char* kSaveToPhotosAlbumSuccess = "saveToPhotosAlbumSuccess";
inline constexpr const char* kSaveToPhotosAlbumFailed = "saveToPhotosAlbumFailed";

class PhotoAlbum {
public:
    using Clock = std::function<std::time_t()>;

    // `folder` is the album itself (a host setting in tests); the clock names the copies.
    explicit PhotoAlbum(std::filesystem::path folder, Clock clock = {});

    // The pictures folder named by an XDG user-dirs text (XDG_PICTURES_DIR), else home/Pictures.
    static std::filesystem::path picturesFolder(const std::filesystem::path& home, std::string_view userDirs);
    // The album of the user running the program: the pictures folder plus "Sparkle Salon".
    static std::filesystem::path userAlbumFolder();

    const std::filesystem::path& folder() const { return folder_; }

    // Copies the picture and gives the new file's path.
    Result<std::filesystem::path> save(const std::filesystem::path& picture);
    // As save, then tells `saved` the copy's path (on success) and `callback`
    // kSaveToPhotosAlbumSuccess or kSaveToPhotosAlbumFailed.
    void saveToPhotosAlbum(const std::string& picture,
                           const std::function<void(const std::string& event)>& callback,
                           const std::function<void(const std::filesystem::path& copy)>& saved = {});

private:
    std::filesystem::path folder_;
    Clock clock_;
};

} // namespace sparkle
