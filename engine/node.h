#pragma once
// The node tree: every visible thing is a Node owned by its parent.
//
// Children are kept in drawing order (z-order, then order of adding). A lookup
// by tag returns the first child added with that tag. Removing a node from its
// parent stops its actions, selectors and listeners (and those of its
// subtree); the node itself lives on while someone still holds it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/geometry.h"

namespace engine {

template <class T>
using Ptr = std::shared_ptr<T>;

class Action;
class EventListener;
class Services;
namespace render {
class DrawList;
struct DrawState;
}  // namespace render

inline constexpr int kNoTag = -1;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static Ptr<Node> create();

    // Tree
    void addChild(const Ptr<Node>& child, int z = 0, int tag = kNoTag);
    Node* getChildByTag(int tag) const;
    Ptr<Node> childByTag(int tag) const;
    void removeChildByTag(int tag);
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    // Compares addresses only, so a pointer to a node already gone is safe.
    bool isChild(const Node* node) const;
    const std::vector<Ptr<Node>>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);

    // Geometry and look
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float deg) { rotation_ = deg; }
    float getRotation() const { return rotation_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    // Off by default: a node's colour tints only itself unless asked.
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Drawing: the primitives this node shows itself (its children are
    // walked by the draw list builder).
    virtual void emit(render::DrawList& /*out*/, const render::DrawState& /*state*/) const {}
    // True when opacity is that of the node's own fill and does not carry
    // down to its children (a colour layer).
    virtual bool opacityIsFillOnly() const { return false; }

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // The content rectangle in world (scene) space.
    Rect worldBoundingBox() const;
    // Visible itself and through all its ancestors.
    bool isVisibleInTree() const;

    // Actions
    void runAction(const Ptr<Action>& action);
    void stopAllActions();
    std::size_t numberOfRunningActions() const;

    // Selectors. A key scheduled again keeps its timer and takes the new
    // interval, so re-scheduling a running selector never doubles it.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    void schedule(const std::string& key, float interval, std::function<void(float)> fn);
    void scheduleOnce(const std::string& key, float delay, std::function<void(float)> fn);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();
    virtual void update(float /*dt*/) {}

    // Life cycle: running means part of the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions, selectors and listeners of this subtree.
    void cleanup();

    // The services this node was made on, or those of the tree it entered
    // (handed down when it is added); it keeps the first it has. Asking a
    // node that has none (a bare node not in a tree yet), or running an
    // action or a selector on it, throws std::logic_error: there is no
    // global to fall back on.
    Services& services() const;
    // Runs this subtree on `services` before it enters a scene made on them
    // (a layer set up for its scene); a node that has services keeps them.
    void useServices(Services& services) { attachServices(&services); }

    // Listeners attached to this node live and die with it.
    void addListener(const Ptr<EventListener>& listener);
    const std::vector<Ptr<EventListener>>& listeners() const { return listeners_; }

    // What the dump calls this node, and what it shows.
    virtual const char* kind() const { return "node"; }
    virtual void describe(nlohmann::json& out) const;

    std::uint64_t orderOfArrival() const { return arrival_; }

    // Bookkeeping for the scheduler and action manager.
    int scheduledCount_ = 0;
    int actionCount_ = 0;

protected:
    Node* parent_ = nullptr;
    std::vector<Ptr<Node>> children_;
    std::vector<Ptr<EventListener>> listeners_;
    int tag_ = kNoTag;
    int z_ = 0;
    std::uint64_t arrival_ = 0;
    Vec2 position_;
    Vec2 anchor_{0, 0};
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool cascadeColor_ = false;
    bool running_ = false;
    Size contentSize_;

private:
    void detachChild(std::size_t index);

    Services* services_ = nullptr;

protected:
    // Hands `services` to this subtree, but to no node that has its own.
    void attachServices(Services* services);
};

// The root of a screen.
class Scene : public Node {
public:
    // A scene whose nodes run on these services.
    static Ptr<Scene> create(Services& services);
    const char* kind() const override { return "scene"; }
};

// A full-screen container; the game's screens derive from it. It has no
// size until it is given one (`fitTo`).
class Layer : public Node {
public:
    // Runs on `services` and takes their design area as its size.
    void fitTo(Services& services);
    const char* kind() const override { return "layer"; }
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    // As large as the services' design area, and running on them.
    static Ptr<LayerColor> create(Services& services, Color4B color);
    static Ptr<LayerColor> create(Color4B color, float width, float height);
    const char* kind() const override { return "layer"; }
    void describe(nlohmann::json& out) const override;
    void emit(render::DrawList& out, const render::DrawState& state) const override;
    bool opacityIsFillOnly() const override { return true; }
};

}  // namespace engine
