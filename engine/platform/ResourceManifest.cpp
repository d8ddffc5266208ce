/*
 * Checks a resource tree against its list: checkResourceManifest finds the list through the search
 * paths, missingManifestFiles tests each listed path on disk, and the result becomes one error
 * message. An unreadable list is an error of its own, kept apart from a list whose files are
 * missing.
 */
#include "engine/platform/ResourceManifest.h"

#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>

namespace sparkle {

namespace {
// Enough to see what went missing without burying the message.
constexpr size_t NAMES_SHOWN = 10;
} // namespace

Result<std::vector<std::string>> missingManifestFiles(const std::string& manifestPath) {
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        return Error{"cannot read the resource list " + manifestPath};
    }
    const std::filesystem::path folder = std::filesystem::path(manifestPath).parent_path();
    std::vector<std::string> missing;
    for (std::string line; std::getline(in, line);) {
        // getline strips only the newline, so a list with CRLF endings would otherwise look for
        // names ending in a carriage return.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::error_code error;
        // A file that is there but cannot be read is left to its loader, which shows a
        // placeholder: only a file that is gone stops the game.
        if (!std::filesystem::exists(folder / line, error)) {
            missing.push_back(line);
        }
    }
    // The loop ends alike at the end of the list and on a read error; without this check a
    // half-read list could pass as complete.
    if (in.bad()) {
        return Error{"cannot read the resource list " + manifestPath};
    }
    return missing;
}

Status checkResourceManifest() {
    const FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(RESOURCE_MANIFEST);
    if (path.empty()) {
        std::string root = files.resourceRoot();
        // Trailing slashes go for the message alone; a root of "/" keeps its one character.
        while (root.size() > 1 && root.back() == '/') {
            root.pop_back();
        }
        return Error{std::string("the resources are incomplete: no ") + RESOURCE_MANIFEST + " in " +
                     (root.empty() ? std::string(".") : root)};
    }
    Result<std::vector<std::string>> missing = missingManifestFiles(path);
    if (!missing) {
        return Error{missing.error()};
    }
    const std::vector<std::string>& names = missing.value();
    if (names.empty()) {
        return Status::success();
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::string message = "the resources are incomplete: " + std::to_string(names.size()) + " file" +
                          (names.size() == 1 ? "" : "s") + " missing in " + folder + ":";
    // With 12 files missing, ten names are listed and "and 2 more" follows.
    for (size_t i = 0; i < names.size() && i < NAMES_SHOWN; ++i) {
        message += (i == 0 ? " " : ", ") + names[i];
    }
    if (names.size() > NAMES_SHOWN) {
        message += " and " + std::to_string(names.size() - NAMES_SHOWN) + " more";
    }
    return Error{message};
}

} // namespace sparkle
