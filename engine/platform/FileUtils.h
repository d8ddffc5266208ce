#pragma once
// Where resources are found and where the game may write: a resource root, an ordered list of
// search paths inside it, and the writable directory the host chooses.

#include "engine/base/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sparkle {

enum class SearchPathPosition { Back, Front };

class FileUtils {
public:
    static FileUtils& getInstance();

    // The folder relative search paths are resolved against. Setting it resets the search paths
    // to the root alone.
    void setResourceRoot(const std::string& root);
    const std::string& resourceRoot() const { return root_; }

    // A relative path is taken inside the root; a path already in the list is ignored.
    void addSearchPath(const std::string& path, SearchPathPosition position = SearchPathPosition::Back);
    void setSearchPaths(const std::vector<std::string>& paths);
    // Resolved folders, each ending with "/", in lookup order.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The first search path holding the file, as a full path; an absolute name is taken as is.
    // Empty when no search path has it.
    std::string fullPathForFilename(const std::string& filename) const;
    // The name a file is found by: a relative name as it is, a full path relative to the
    // innermost search path that holds it (as is when none does).
    std::string nameInSearchPaths(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    Result<std::vector<uint8_t>> getFileData(const std::string& filename) const;
    Result<std::string> getStringFromFile(const std::string& filename) const;

    // Created when missing. The stored path ends with "/", as the game appends file names to it.
    Status setWritablePath(const std::string& directory);
    const std::string& getWritablePath() const { return writablePath_; }

private:
    std::string resolveSearchPath(const std::string& path) const;

    std::string root_;
    std::vector<std::string> searchPaths_{std::string()};
    std::string writablePath_;
};

} // namespace sparkle
