#include "engine/file_utils.h"

#include <filesystem>

namespace engine {

std::optional<std::string> FileUtils::fullPathFor(const std::string& name) const {
    if (root_.empty() || name.empty()) return std::nullopt;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path direct = fs::path(root_) / name;
    if (fs::is_regular_file(direct, ec)) return direct.string();
    for (const auto& sp : searchPaths_) {
        fs::path p = fs::path(root_) / sp / name;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

}  // namespace engine
