/*
 * Sets up a progress display around a sprite, keeps its percentage within 0 to 100 and describes
 * it for the dump.
 */
#include "engine/progress_timer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

Ptr<ProgressTimer> ProgressTimer::create(const Ptr<Sprite>& sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->sprite_ = sprite;
    p->anchor_ = {0.5f, 0.5f};
    // The size is copied once; resizing the sprite later does not resize the timer.
    if (sprite) p->contentSize_ = sprite->getContentSize();
    return p;
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

void ProgressTimer::describe(nlohmann::json& out) const {
    Node::describe(out);
    out["percentage"] = percentage_;
    out["image"] = sprite_ ? nlohmann::json(sprite_->imageName()) : nlohmann::json(nullptr);
}

}  // namespace engine
