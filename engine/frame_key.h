#pragma once
// A cheap summary of everything a renderer would read to draw the running
// scene: two equal keys draw the same picture. A window compares a frame's
// key with the last shown one and skips drawing and presenting when nothing
// changed.
#include <cstdint>
#include <vector>

namespace engine {

class Scene;

class FrameKey {
public:
    // Rebuilds the key from `scene` and the director's transition.
    void build(Scene* scene);
    // Extra inputs of the picture that live outside the node tree (the
    // target's size, say).
    void add(std::uint64_t v) { words_.push_back(v); }
    bool operator==(const FrameKey& o) const { return words_ == o.words_; }
    void clear() { words_.clear(); }
    bool empty() const { return words_.empty(); }

private:
    std::vector<std::uint64_t> words_;
};

}  // namespace engine
