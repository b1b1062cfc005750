#pragma once
// What of a draw list can be seen: the list less every item that an opaque
// picture drawn later covers whole. A window compares a frame's key with the
// last shown one and neither draws nor presents when they are equal, so a
// cat playing under the diary's page costs nothing.
#include <cstdint>
#include <vector>

namespace engine {
class Scene;
namespace render {

class DrawList;

class FrameKey {
public:
    void build(const DrawList& list);
    // Builds the running scene's list first (tests, and callers without one).
    void build(const Scene* scene);
    // Inputs of the picture from outside the list (the target's size).
    void add(std::uint64_t v) { words_.push_back(v); }
    bool operator==(const FrameKey& o) const { return words_ == o.words_; }
    void clear() { words_.clear(); }
    bool empty() const { return words_.empty(); }
    // Items left out as hidden by the last build.
    std::size_t hiddenItems() const { return hidden_; }

private:
    std::vector<std::uint64_t> words_;
    std::size_t hidden_ = 0;
};

}  // namespace render
}  // namespace engine
