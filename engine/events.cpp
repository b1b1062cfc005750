/*
 * Collects the enabled listeners of a scene's visible, running nodes in drawing order, reverses
 * them so the topmost comes first, and delivers touches and keys to them. A touch is recorded when
 * it begins, and one-by-one listeners that accept it are stored as claims. Later phases look up
 * that record and those claims by touch id, so both must last until the touch ends, is cancelled
 * or is cleared.
 */
#include "engine/events.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {
namespace {

// Drawing order: children with negative z, the node, then the rest.
void collect(Node* n, std::vector<Ptr<EventListener>>& out) {
    // Returning before the children are visited silences the whole subtree, not just this node.
    if (!n->isVisible() || !n->isRunning()) return;
    const auto& kids = n->getChildren();
    std::size_t i = 0;
    // Relies on children being sorted by z. With children at -1, 0 and 2 the order is -1, the
    // node, 0, 2; reversed for touches it becomes 2, 0, the node, -1.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collect(kids[i].get(), out);
    for (const auto& l : n->listeners())
        if (l->enabled) out.push_back(l);
    for (; i < kids.size(); ++i) collect(kids[i].get(), out);
}

}  // namespace

std::vector<Ptr<EventListener>> listenersInTouchOrder(Scene* scene) {
    std::vector<Ptr<EventListener>> out;
    if (scene) collect(scene, out);
    std::reverse(out.begin(), out.end());
    return out;
}

void EventDispatcher::dispatchTouch(Scene* scene, TouchPhase phase, int id, Vec2 location) {
    if (!enabled_ || !scene) return;
    // This list shares ownership, so a listener removed by a callback stays alive until the
    // dispatch is over. Its enabled flag is read again before each call, because an earlier
    // callback may have cleared it.
    auto all = listenersInTouchOrder(scene);

    Touch* touch = nullptr;
    if (phase == TouchPhase::Began) {
        // A new touch that reuses an id silently replaces the old one: its claims and record go
        // without a cancel call.
        claims_.erase(std::remove_if(claims_.begin(), claims_.end(), [id](const Claim& c) { return c.id == id; }),
                      claims_.end());
        allTouches_.erase(
            std::remove_if(allTouches_.begin(), allTouches_.end(), [id](const Touch& t) { return t.id == id; }),
            allTouches_.end());
        allTouches_.push_back(Touch{id, location, location, location});
        touch = &allTouches_.back();
    } else {
        for (auto& t : allTouches_)
            if (t.id == id) touch = &t;
        if (!touch) return;  // no touch began here
        touch->previousLocation = touch->location;
        touch->location = location;
    }
    // Callbacks get copies, since one that calls clear() or dispatches another touch could leave
    // the pointer into allTouches_ dangling.
    Touch current = *touch;

    // All-touches listeners hear every phase.
    std::vector<Touch*> one{&current};
    for (const auto& l : all) {
        auto* at = dynamic_cast<EventListenerTouchAllAtOnce*>(l.get());
        if (!at || !l->enabled) continue;
        switch (phase) {
        case TouchPhase::Began:
            if (at->onTouchesBegan) at->onTouchesBegan(one);
            break;
        case TouchPhase::Moved:
            if (at->onTouchesMoved) at->onTouchesMoved(one);
            break;
        case TouchPhase::Ended:
            if (at->onTouchesEnded) at->onTouchesEnded(one);
            break;
        case TouchPhase::Cancelled:
            if (at->onTouchesCancelled) at->onTouchesCancelled(one);
            break;
        }
    }

    if (phase == TouchPhase::Began) {
        for (const auto& l : all) {
            auto* ob = dynamic_cast<EventListenerTouchOneByOne*>(l.get());
            if (!ob || !l->enabled || !ob->onTouchBegan) continue;
            Touch t = current;
            if (ob->onTouchBegan(t)) {
                // Without swallowing, the loop goes on, so several listeners can claim one touch
                // and each will get its moves and end.
                claims_.push_back(Claim{id, l, current});
                if (ob->swallowTouches) break;
            }
        }
        return;
    }

    // Moves and ends go only to the listeners that claimed the touch.
    std::vector<Claim> mine;
    // Claims are copied out and, for a final phase, erased before any callback runs, so a callback
    // may change claims_ without upsetting the loop below.
    for (const auto& c : claims_)
        if (c.id == id) mine.push_back(c);
    if (phase != TouchPhase::Moved) {
        claims_.erase(std::remove_if(claims_.begin(), claims_.end(), [id](const Claim& c) { return c.id == id; }),
                      claims_.end());
        allTouches_.erase(
            std::remove_if(allTouches_.begin(), allTouches_.end(), [id](const Touch& t) { return t.id == id; }),
            allTouches_.end());
    }
    for (auto& c : mine) {
        // A destroyed listener locks to null, which the cast passes on and the check skips. The
        // tree is not consulted here, so a node hidden since the touch began still gets its moves
        // and end.
        auto l = c.listener.lock();
        auto* ob = dynamic_cast<EventListenerTouchOneByOne*>(l.get());
        if (!ob || !ob->enabled) continue;
        Touch t = current;
        switch (phase) {
        case TouchPhase::Moved:
            if (ob->onTouchMoved) ob->onTouchMoved(t);
            break;
        case TouchPhase::Ended:
            if (ob->onTouchEnded) ob->onTouchEnded(t);
            break;
        case TouchPhase::Cancelled:
            if (ob->onTouchCancelled) ob->onTouchCancelled(t);
            break;
        case TouchPhase::Began: break;
        }
    }
}

void EventDispatcher::dispatchKey(Scene* scene, KeyCode key, bool pressed) {
    if (!enabled_ || !scene) return;
    // Keys have no claims: one press or release goes to every enabled keyboard listener in the
    // list.
    for (const auto& l : listenersInTouchOrder(scene)) {
        auto* kb = dynamic_cast<EventListenerKeyboard*>(l.get());
        if (!kb || !l->enabled) continue;
        if (pressed && kb->onKeyPressed) kb->onKeyPressed(key);
        if (!pressed && kb->onKeyReleased) kb->onKeyReleased(key);
    }
}

void EventDispatcher::clear() {
    // With the records gone, later moves and ends of fingers still down are ignored until a new
    // touch begins.
    claims_.clear();
    allTouches_.clear();
}

}  // namespace engine
