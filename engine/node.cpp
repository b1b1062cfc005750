/*
 * Keeps the node tree: who owns whom, in what order children draw, where each node sits and what
 * stops when it leaves. addChild takes the child from any former parent, links it, hands down the
 * services and, in a running tree, enters it; detachChild undoes this by exit, cleanup and
 * unlinking. Parents own their children through shared pointers, while the links to parent and
 * services are plain pointers. Actions and selectors are passed on to the services' action manager
 * and scheduler, and two counters on the node tell whether there is anything to stop there.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/actions.h"
#include "engine/events.h"
#include "engine/scheduler.h"
#include "engine/services.h"

namespace engine {
namespace {
std::uint64_t nextArrival = 1;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children outlive us only if someone else holds them; they are orphans now.
    for (auto& c : children_) c->parent_ = nullptr;
    // The counts keep a node that never had services from asking for them here: services() would
    // throw, and an exception leaving a destructor ends the program.
    if (scheduledCount_ > 0 || actionCount_ > 0) {
        Services& d = services();
        if (scheduledCount_ > 0) d.scheduler().unscheduleAll(this);
        if (actionCount_ > 0) d.actionManager().removeAllActionsFromTarget(this);
    }
}

Ptr<Node> Node::create() { return std::make_shared<Node>(); }

void Node::addChild(const Ptr<Node>& child, int z, int tag) {
    if (!child || child.get() == this) return;
    // Leaving the old parent runs the full removal, so a moved child loses its actions, selectors
    // and listeners, even when it is added again to the same parent.
    if (child->parent_) child->removeFromParent();
    child->parent_ = this;
    child->z_ = z;
    // Without a tag argument the child keeps the tag it already had.
    if (tag != kNoTag) child->tag_ = tag;
    child->arrival_ = nextArrival++;
    // Keep drawing order: after every child whose z is not greater.
    auto pos =
        std::upper_bound(children_.begin(), children_.end(), z, [](int zz, const Ptr<Node>& n) { return zz < n->z_; });
    children_.insert(pos, child);
    // Services come before onEnter, so that an onEnter override can already run actions and
    // selectors.
    if (services_) child->attachServices(services_);
    if (running_) child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kNoTag) return nullptr;
    // The list is in drawing order, so the first match need not be the first added. If tag 7 was
    // added at z 5 and then again at z 0, the z 5 node comes later in the list but has the lower
    // arrival number and wins.
    Node* best = nullptr;
    for (const auto& c : children_)
        if (c->tag_ == tag && (!best || c->arrival_ < best->arrival_)) best = c.get();
    return best;
}

Ptr<Node> Node::childByTag(int tag) const {
    Node* n = getChildByTag(tag);
    return n ? n->shared_from_this() : nullptr;
}

bool Node::isChild(const Node* node) const {
    for (const auto& c : children_)
        if (c.get() == node) return true;
    return false;
}

void Node::removeChildByTag(int tag) {
    if (Node* n = getChildByTag(tag)) removeChild(n);
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i);
            return;
        }
}

void Node::detachChild(std::size_t index) {
    Ptr<Node> keep = children_[index];  // may be the last owner
    // The node leaves in the reverse order of addChild: it exits and is cleaned up while parent_
    // is still set, so an onExit override can still reach its parent.
    if (keep->running_) keep->onExit();
    keep->cleanup();
    keep->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.size() - 1);
}

// The arrival number stays as it was, unlike on adding again. With A and B both at z 0 and A added
// first, moving A to 1 and back to 0 puts it before B again.
void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    if (!parent_) return;
    auto& v = parent_->children_;
    std::stable_sort(v.begin(), v.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
}

// Scales, then rotates, then shifts so that the anchor point lands on the position. A 100 by 40
// node with anchor (0.5, 0.5), scale 2 and position (200, 100) gets tx = 200 - 2 * 50 = 100 and ty
// = 100 - 2 * 20 = 60.
Affine Node::nodeToParentTransform() const {
    const float rad = -rotation_ * kDegToRad;  // positive degrees turn clockwise
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through this node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return transformRect({0, 0, contentSize_.width, contentSize_.height}, nodeToParentTransform());
}

Rect Node::worldBoundingBox() const {
    return transformRect({0, 0, contentSize_.width, contentSize_.height}, nodeToWorldTransform());
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Services& Node::services() const {
    if (!services_)
        throw std::logic_error(std::string("the ") + kind() +
                               " node has no services yet: make it on services, or add it to a tree, "
                               "before it runs actions or selectors");
    return *services_;
}

void Node::attachServices(Services* services) {
    // A node that already runs on services keeps them, and so does its subtree.
    if (services_) return;
    services_ = services;
    for (auto& c : children_) c->attachServices(services);
}

// Running something fixes the services; a node without any has nothing
// running, so the questions and the stops below need none.
void Node::runAction(const Ptr<Action>& action) { services().actionManager().addAction(action, this); }
void Node::stopAllActions() {
    if (actionCount_ > 0) services().actionManager().removeAllActionsFromTarget(this);
}
std::size_t Node::numberOfRunningActions() const {
    return actionCount_ > 0 ? services().actionManager().numberOfRunningActionsInTarget(this) : 0;
}

void Node::scheduleUpdate() { services().scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() {
    if (services_) services_->scheduler().unscheduleUpdate(this);
}
bool Node::isUpdateScheduled() const { return services_ && services_->scheduler().isUpdateScheduled(this); }
void Node::schedule(const std::string& key, float interval, std::function<void(float)> fn) {
    services().scheduler().schedule(this, key, interval, -1, 0, std::move(fn));
}
void Node::scheduleOnce(const std::string& key, float delay, std::function<void(float)> fn) {
    services().scheduler().schedule(this, key, 0, 0, delay, std::move(fn));
}
void Node::unschedule(const std::string& key) {
    if (services_) services_->scheduler().unschedule(this, key);
}
bool Node::isScheduled(const std::string& key) const {
    return services_ && services_->scheduler().isScheduled(this, key);
}
void Node::unscheduleAll() {
    if (scheduledCount_ > 0) services().scheduler().unscheduleAll(this);
}

void Node::onEnter() {
    running_ = true;
    // Index loop: a child's onEnter may add children here.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->onEnter();
}

void Node::onExit() {
    // Cleared before the walk, so a child added to this node while its children exit is not
    // entered.
    running_ = false;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    // Clearing the list only drops this node's references. The flag tells whoever else still holds
    // a listener that it is off.
    for (auto& l : listeners_) l->enabled = false;
    listeners_.clear();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

void Node::addListener(const Ptr<EventListener>& listener) {
    // The listener must not be null. Its owner link is set here and is not reset by cleanup.
    listener->owner = this;
    listeners_.push_back(listener);
}

// Walks the whole subtree through the virtual describe, so each child adds the fields of its own
// type. Overrides call the base first and then add theirs.
void Node::describe(nlohmann::json& out) const {
    out["tag"] = tag_ == kNoTag ? nlohmann::json(nullptr) : nlohmann::json(tag_);
    out["z"] = z_;
    out["kind"] = kind();
    out["x"] = position_.x;
    out["y"] = position_.y;
    out["anchor"] = {anchor_.x, anchor_.y};
    out["scaleX"] = scaleX_;
    out["scaleY"] = scaleY_;
    out["rotation"] = rotation_;
    out["opacity"] = opacity_;
    out["color"] = {color_.r, color_.g, color_.b};
    out["visible"] = visible_;
    out["width"] = contentSize_.width;
    out["height"] = contentSize_.height;
    auto kids = nlohmann::json::array();
    for (const auto& c : children_) {
        nlohmann::json j;
        c->describe(j);
        kids.push_back(std::move(j));
    }
    out["children"] = std::move(kids);
}

Ptr<Scene> Scene::create(Services& services) {
    auto s = std::make_shared<Scene>();
    // Only the address is kept, so the services must outlive the nodes that still have actions or
    // selectors on them; the node destructor calls into them.
    s->attachServices(&services);
    s->setContentSize(services.getVisibleSize());
    return s;
}

void Layer::fitTo(Services& services) {
    useServices(services);
    contentSize_ = services.getVisibleSize();
}

Ptr<LayerColor> LayerColor::create(Services& services, Color4B c) {
    Size s = services.getVisibleSize();
    auto l = create(c, s.width, s.height);
    l->useServices(services);
    return l;
}

Ptr<LayerColor> LayerColor::create(Color4B c, float w, float h) {
    auto l = std::make_shared<LayerColor>();
    l->setColor({c.r, c.g, c.b});
    // The colour's alpha becomes the node's opacity. It thins the fill alone, since
    // opacityIsFillOnly keeps it from the children.
    l->setOpacity(c.a);
    l->setContentSize({w, h});
    return l;
}

void LayerColor::describe(nlohmann::json& out) const {
    Layer::describe(out);
    out["filled"] = true;
}

}  // namespace engine
