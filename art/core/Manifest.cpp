/*
 * Turns the registered paths under "assets/" into a sorted text list, held by one more asset that
 * writes it when made.
 */
#include "Manifest.h"

#include "WriteFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace art {

void addManifest(Registry& registry) {
    const std::string root = otherRoot;
    std::vector<std::string> names;
    for (const Asset& asset : registry.assets()) {
        if (asset.path.rfind(root, 0) == 0) {
            names.push_back(asset.path.substr(root.size()));
        }
    }
    std::sort(names.begin(), names.end());
    std::string text = "# Every file of this resource tree; the game checks them at start-up.\n";
    for (const std::string& name : names) {
        text += name + "\n";
    }
    // The text is finished before this add, so the manifest does not list itself.
    registry.add(manifestPath,
                 [text = std::move(text)](const std::filesystem::path& file) { writeFile(file, text); });
}

} // namespace art
