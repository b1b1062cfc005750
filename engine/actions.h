#pragma once
// Timed changes of a node. Time is carried exactly across a sequence: what an
// action does not use of a frame goes to the next one, so steps land on the
// frame their delays add up to.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;
template <class T>
using Ptr = std::shared_ptr<T>;

class Action {
public:
    virtual ~Action() = default;
    virtual void startWithTarget(Node* target) {
        target_ = target;
        started_ = true;
    }
    // Advances by dt; returns the part of dt left over once the action is done.
    virtual double stepBy(double dt) = 0;
    virtual bool isDone() const = 0;
    virtual double duration() const = 0;
    Node* target() const { return target_; }
    bool started() const { return started_; }
    // Set by the manager when the action was stopped or finished.
    bool removed_ = false;

protected:
    Node* target_ = nullptr;
    bool started_ = false;
};

// Runs over a duration, calling update(t) with t from 0 to 1.
class ActionInterval : public Action {
public:
    explicit ActionInterval(double duration) : duration_(duration) {}
    double stepBy(double dt) override;
    bool isDone() const override;
    double duration() const override { return duration_; }
    virtual void update(float t) = 0;

protected:
    double duration_;
    double elapsed_ = 0;
    bool finished_ = false;
};

// Happens at once.
class ActionInstant : public Action {
public:
    double stepBy(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return 0; }
    virtual void execute() = 0;

private:
    bool done_ = false;
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<Ptr<Action>> actions) : actions_(std::move(actions)) {}
    static Ptr<Sequence> create(std::initializer_list<Ptr<Action>> actions) {
        return std::make_shared<Sequence>(std::vector<Ptr<Action>>(actions));
    }
    double stepBy(double dt) override;
    bool isDone() const override { return index_ >= actions_.size(); }
    double duration() const override;

private:
    std::vector<Ptr<Action>> actions_;
    std::size_t index_ = 0;
};

class DelayTime : public ActionInterval {
public:
    using ActionInterval::ActionInterval;
    static Ptr<DelayTime> create(double d) { return std::make_shared<DelayTime>(d); }
    void update(float) override {}
};

// From the opacity the node has when the action starts.
class FadeTo : public ActionInterval {
public:
    FadeTo(double d, std::uint8_t to) : ActionInterval(d), to_(to) {}
    static Ptr<FadeTo> create(double d, std::uint8_t to) { return std::make_shared<FadeTo>(d, to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::uint8_t from_ = 255, to_;
};

struct FadeIn {
    static Ptr<FadeTo> create(double d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    static Ptr<FadeTo> create(double d) { return FadeTo::create(d, 0); }
};

class MoveTo : public ActionInterval {
public:
    MoveTo(double d, Vec2 to) : ActionInterval(d), to_(to) {}
    static Ptr<MoveTo> create(double d, Vec2 to) { return std::make_shared<MoveTo>(d, to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_, to_;
};

class ScaleTo : public ActionInterval {
public:
    ScaleTo(double d, float to) : ActionInterval(d), toX_(to), toY_(to) {}
    static Ptr<ScaleTo> create(double d, float to) { return std::make_shared<ScaleTo>(d, to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns linearly from the current rotation to the target, full turns
// included, so 0 -> 720 spins twice.
class RotateTo : public ActionInterval {
public:
    RotateTo(double d, float to) : ActionInterval(d), to_(to) {}
    static Ptr<RotateTo> create(double d, float to) { return std::make_shared<RotateTo>(d, to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0, to_;
};

// Percentage of a ProgressTimer from one value to another.
class ProgressFromTo : public ActionInterval {
public:
    ProgressFromTo(double d, float from, float to) : ActionInterval(d), from_(from), to_(to) {}
    static Ptr<ProgressFromTo> create(double d, float from, float to) {
        return std::make_shared<ProgressFromTo>(d, from, to);
    }
    void update(float t) override;

private:
    float from_, to_;
};

class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static Ptr<CallFunc> create(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
    void execute() override;

private:
    std::function<void()> fn_;
};

class RemoveSelf : public ActionInstant {
public:
    static Ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }
    void execute() override;
};

// A picture shown once: `first` (none for nullptr), then a fade in, a hold
// and a fade out, and it leaves its parent.
Ptr<Action> fadeInHoldOutAndGo(Ptr<Action> first, double fadeIn, double hold, double fadeOut);

// Runs actions and steps them once a frame.
class ActionManager {
public:
    void addAction(const Ptr<Action>& action, Node* target);
    void removeAllActionsFromTarget(Node* target);
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    void update(float dt);
    void clear();
    std::size_t size() const { return running_.size(); }

private:
    std::vector<Ptr<Action>> running_;
    bool dirty_ = false;
};

}  // namespace engine
