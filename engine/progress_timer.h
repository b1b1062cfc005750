/*
 * Declares a node that draws part of a sprite, as a bar or a sweep, according to a percentage. The
 * sprite is held beside the tree, not as a child, so it is drawn only through this node's emit.
 */
#pragma once
#include "engine/sprite.h"

namespace engine {

// A bar that shows a percentage of its sprite.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };
    static Ptr<ProgressTimer> create(const Ptr<Sprite>& sprite);
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    Vec2 getBarChangeRate() const { return changeRate_; }
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    Sprite* sprite() const { return sprite_.get(); }
    const char* kind() const override { return "progress"; }
    void describe(nlohmann::json& out) const override;
    void emit(render::DrawList& out, const render::DrawState& state) const override;

private:
    Ptr<Sprite> sprite_;
    Type type_ = Type::Radial;
    // In fractions of the content size, with y upwards.
    Vec2 midpoint_{0.5f, 0.5f};
    // Per axis: 1 shrinks with the percentage, 0 stays whole.
    Vec2 changeRate_{1, 1};
    float percentage_ = 0;
};

}  // namespace engine
