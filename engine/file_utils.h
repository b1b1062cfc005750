#pragma once
// Finds asset files: under the asset root, then under each search path; then
// the same under each fallback root (a folder of sources beside the built one).
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    void setAssetRoot(std::string root) { root_ = std::move(root); }
    const std::string& assetRoot() const { return root_; }
    // Searched after the asset root, in the order added.
    void addFallbackRoot(const std::string& root) { fallbackRoots_.push_back(root); }
    const std::vector<std::string>& fallbackRoots() const { return fallbackRoots_; }
    void addSearchPath(const std::string& path) { searchPaths_.push_back(path); }
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clear() {
        searchPaths_.clear();
        fallbackRoots_.clear();
    }
    // Full path of an existing file, or nullopt. An empty root finds nothing.
    std::optional<std::string> fullPathFor(const std::string& name) const;

private:
    std::optional<std::string> findUnder(const std::string& root, const std::string& name) const;
    std::string root_;
    std::vector<std::string> fallbackRoots_;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
