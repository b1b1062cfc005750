#pragma once
// Finds asset files: under the asset root, then under each search path.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    void setAssetRoot(std::string root) { root_ = std::move(root); }
    const std::string& assetRoot() const { return root_; }
    void addSearchPath(const std::string& path) { searchPaths_.push_back(path); }
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clear() { searchPaths_.clear(); }
    // Full path of an existing file, or nullopt. An empty root finds nothing.
    std::optional<std::string> fullPathFor(const std::string& name) const;

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
