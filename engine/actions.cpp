/*
 * Steps timed changes of nodes once a frame. ActionManager::update calls stepBy on each action
 * whose target is running; an interval turns its elapsed time into t for update(), an instant
 * executes once, and a Sequence passes the time one step leaves over to the next. Stopped and
 * finished actions are only marked with removed_ and swept after the loop, so a callback may add
 * or stop actions during a frame. The target's actionCount_ changes together with these marks.
 */
#include "engine/actions.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/progress_timer.h"

namespace engine {
namespace {
constexpr double kEpsilon = 1e-6;
}

double ActionInterval::stepBy(double dt) {
    elapsed_ += dt;
    // The tolerance ends an action on the intended frame even when the summed steps fall a hair
    // short of the duration.
    if (elapsed_ + kEpsilon >= duration_) {
        finished_ = true;
        update(1.0f);
        // With a duration of 0.5 and 0.48 elapsed, a dt of 0.05 leaves 0.03. The max covers an end
        // reached through the tolerance, where the difference is negative.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 1.0f);
    return 0;
}

bool ActionInterval::isDone() const { return finished_; }

double ActionInstant::stepBy(double dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

double Sequence::stepBy(double dt) {
    double left = dt;
    while (index_ < actions_.size()) {
        Action* a = actions_[index_].get();
        // Started only when its turn comes, so a fade or move reads its from value after the
        // earlier steps have changed the node.
        if (!a->started()) a->startWithTarget(target_);
        left = a->stepBy(left);
        if (!a->isDone() || removed_) return 0;  // stopped from inside (e.g. removal)
        ++index_;
    }
    return left;
}

double Sequence::duration() const {
    double d = 0;
    for (const auto& a : actions_) d += a->duration();
    return d;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    const float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // Adding 0.5 rounds to nearest (127.5 becomes 128); the clamp comes first because converting
    // an out-of-range float is undefined.
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) { target_->setPosition(from_ + (to_ - from_) * t); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) { target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}

void RotateTo::update(float t) { target_->setRotation(from_ + (to_ - from_) * t); }

void ProgressFromTo::update(float t) {
    // Any other kind of node is left as it is.
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

void CallFunc::execute() {
    if (fn_) fn_();
}

void RemoveSelf::execute() { target_->removeFromParent(); }

Ptr<Action> fadeInHoldOutAndGo(Ptr<Action> first, double fadeIn, double hold, double fadeOut) {
    std::vector<Ptr<Action>> steps;
    if (first) steps.push_back(std::move(first));
    steps.push_back(FadeIn::create(fadeIn));
    steps.push_back(DelayTime::create(hold));
    steps.push_back(FadeOut::create(fadeOut));
    steps.push_back(RemoveSelf::create());
    return std::make_shared<Sequence>(std::move(steps));
}

void ActionManager::addAction(const Ptr<Action>& action, Node* target) {
    if (!action || !target) return;
    action->startWithTarget(target);
    running_.push_back(action);
    ++target->actionCount_;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& a : running_)
        if (!a->removed_ && a->target() == target) {
            // Marked, not erased: this can be called from inside update(), where erasing would
            // shift the indexes still to be visited.
            a->removed_ = true;
            --target->actionCount_;
            dirty_ = true;
        }
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [target](const Ptr<Action>& a) {
        return !a->removed_ && a->target() == target;
    }));
}

void ActionManager::update(float dt) {
    const std::size_t n = running_.size();  // actions run during this frame start next frame
    for (std::size_t i = 0; i < n; ++i) {
        // A copy, because a callback that adds an action can move the vector's storage.
        Ptr<Action> a = running_[i];
        if (a->removed_ || !a->target()->isRunning()) continue;
        // Holds the node through the step: RemoveSelf may drop its last other owner, and the count
        // below still writes to it.
        auto keep = a->target()->weak_from_this().lock();
        a->stepBy(dt);
        // An action stopped during its own step has already been taken off the count.
        if (!a->removed_ && a->isDone()) {
            a->removed_ = true;
            --a->target()->actionCount_;
            dirty_ = true;
        }
    }
    if (dirty_) {
        running_.erase(
            std::remove_if(running_.begin(), running_.end(), [](const Ptr<Action>& a) { return a->removed_; }),
            running_.end());
        dirty_ = false;
    }
}

void ActionManager::clear() {
    for (auto& a : running_)
        if (!a->removed_) --a->target()->actionCount_;
    running_.clear();
    dirty_ = false;
}

}  // namespace engine
