/*
 * Resolves an asset name to the first regular file that exists, trying one root directly and
 * through its search paths before moving to the next root.
 */
#include "engine/file_utils.h"

#include <filesystem>

namespace engine {

std::optional<std::string> FileUtils::findUnder(const std::string& root, const std::string& name) const {
    namespace fs = std::filesystem;
    // Passing an error code makes a failed lookup return false instead of throwing, so the search
    // continues.
    std::error_code ec;
    fs::path direct = fs::path(root) / name;
    if (fs::is_regular_file(direct, ec)) return direct.string();
    for (const auto& sp : searchPaths_) {
        fs::path p = fs::path(root) / sp / name;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> FileUtils::fullPathFor(const std::string& name) const {
    if (root_.empty() || name.empty()) return std::nullopt;
    if (auto p = findUnder(root_, name)) return p;
    for (const auto& r : fallbackRoots_)
        if (!r.empty())
            if (auto p = findUnder(r, name)) return p;
    return std::nullopt;
}

}  // namespace engine
