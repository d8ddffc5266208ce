#pragma once
// The list of every file the generator writes: a path under the resource root and the function
// that makes it. Areas of the art add their files through their add...Art function.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Asset {
    std::string path; // relative to the resource root, e.g. "assets/iPhone/home/2.png"
    // Writes the file at `file` (its folder exists). Throws std::runtime_error on failure.
    std::function<void(const std::filesystem::path& file)> make;
};

class Registry {
public:
    void add(std::string path, std::function<void(const std::filesystem::path&)> make) {
        assets_.push_back({std::move(path), std::move(make)});
    }
    const std::vector<Asset>& assets() const { return assets_; }

private:
    std::vector<Asset> assets_;
};

// Pictures go under this folder of the resource root, everything else under "assets/".
inline constexpr const char* pictureRoot = "assets/iPhone/";
inline constexpr const char* otherRoot = "assets/";

// Each area registers its files here (one function per area, defined in its folder).
void addFaceArt(Registry& registry); // heads, eyes, brows, spa face props, makeup items and icons
void addBodyArt(Registry& registry); // bodies, hair, garments, dress-up icons, the figures of home and choice
void addSceneryArt(Registry& registry); // backgrounds, buttons, tools, spa props, sheets, menus
void addSoundArt(Registry& registry);   // voices, effects, music, particles, app.csv

} // namespace art
