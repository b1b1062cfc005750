#pragma once
// Input: one-touch listeners with claim semantics, all-touches listeners and
// key listeners. Listeners belong to a node; the topmost node (in drawing
// order) hears a touch first, so a button above the layer takes the touch
// before the layer's own listener.
#include <functional>
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
class Scene;
template <class T>
using Ptr = std::shared_ptr<T>;

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 getLocation() const { return location; }
    Vec2 getDelta() const { return location - previousLocation; }
};

enum class KeyCode { Back, Other };

class EventListener {
public:
    virtual ~EventListener() = default;
    Node* owner = nullptr;
    bool enabled = true;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static Ptr<EventListenerTouchOneByOne> create() { return std::make_shared<EventListenerTouchOneByOne>(); }
    // Returning true claims the touch: its moves and its end come here.
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    // A claimed touch is not offered to listeners further down.
    bool swallowTouches = true;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static Ptr<EventListenerTouchAllAtOnce> create() { return std::make_shared<EventListenerTouchAllAtOnce>(); }
    std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
public:
    static Ptr<EventListenerKeyboard> create() { return std::make_shared<EventListenerKeyboard>(); }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Delivers input to the listeners of the running scene.
class EventDispatcher {
public:
    void dispatchTouch(Scene* scene, TouchPhase phase, int id, Vec2 location);
    void dispatchKey(Scene* scene, KeyCode key, bool pressed);
    // Forget claimed touches (scene change, reset).
    void clear();
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

private:
    struct Claim {
        int id;
        std::weak_ptr<EventListener> listener;
        Touch touch;
    };
    std::vector<Claim> claims_;
    std::vector<Touch> allTouches_;
    bool enabled_ = true;
};

// Listeners of `scene`, topmost node first.
std::vector<Ptr<EventListener>> listenersInTouchOrder(Scene* scene);

}  // namespace engine
