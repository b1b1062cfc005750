/*
 * Runs per-frame updates first and timers second, each list in the order its entries were added.
 * Unscheduling only marks an entry; the erasing waits for the sweep that ends update, so the
 * loops' indices and entry pointers outlast a callback that unschedules. A target's
 * scheduledCount_ follows its live entries, and lookups pass over marked ones.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {
namespace {
// Frame times are sums of 0.02 s steps; never let rounding skip a firing.
constexpr double kEpsilon = 1e-6;

// Held across a call so that a node losing its last other reference in there is not destroyed
// midway; null when no shared_ptr owns it.
std::shared_ptr<Node> keepAlive(Node* n) { return n ? n->weak_from_this().lock() : nullptr; }
}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
    for (auto& e : updates_)
        if (e->target == target && !e->removed) return;
    auto e = std::make_unique<Entry>();
    e->target = target;
    updates_.push_back(std::move(e));
    ++target->scheduledCount_;
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& e : updates_)
        if (e->target == target && !e->removed) {
            e->removed = true;
            --target->scheduledCount_;
            dirty_ = true;
        }
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto& e : updates_)
        if (e->target == target && !e->removed) return true;
    return false;
}

Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) const {
    for (const auto& e : timers_)
        if (e->target == target && !e->removed && e->key == key) return e.get();
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, float interval, int repeat, float delay, Callback cb) {
    // For a live key only the interval and callback change; the time already elapsed, the fires
    // left and the delay carry on.
    if (Entry* e = find(target, key)) {
        e->interval = interval;
        e->cb = std::move(cb);
        return;
    }
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->key = key;
    e->interval = interval;
    e->remaining = repeat;
    e->delay = delay;
    e->delayDone = delay <= 0;
    e->cb = std::move(cb);
    timers_.push_back(std::move(e));
    if (target) ++target->scheduledCount_;
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    if (Entry* e = find(target, key)) {
        e->removed = true;
        if (e->target) --e->target->scheduledCount_;
        dirty_ = true;
    }
}

void Scheduler::unscheduleAll(const Node* target) {
    for (auto* list : {&updates_, &timers_})
        for (auto& e : *list)
            if (e->target == target && !e->removed) {
                e->removed = true;
                if (e->target) --e->target->scheduledCount_;
                dirty_ = true;
            }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const { return find(target, key) != nullptr; }

void Scheduler::update(float dt) {
    // Entries added while running wait for the next frame.
    const std::size_t nUpdates = updates_.size();
    for (std::size_t i = 0; i < nUpdates; ++i) {
        Entry* e = updates_[i].get();
        // The mark is tested first, as a removed entry's target is a raw pointer that may dangle
        // by now.
        if (e->removed || !e->target->isRunning()) continue;
        auto keep = keepAlive(e->target);
        e->target->update(dt);
    }
    const std::size_t nTimers = timers_.size();
    for (std::size_t i = 0; i < nTimers; ++i) {
        Entry* e = timers_[i].get();
        if (e->removed || (e->target && !e->target->isRunning())) continue;
        e->elapsed += dt;
        if (!e->delayDone) {
            // A delay stands in for the first interval: delay 0.5 with interval 2 fires at about
            // 0.5 s, then 2 s later.
            if (e->elapsed + kEpsilon < e->delay) continue;
            e->delayDone = true;
        } else if (e->elapsed + kEpsilon < e->interval) {
            // Five steps of 0.02f add up to just under 0.1f; without kEpsilon a 0.1 s timer would
            // wait for the sixth.
            continue;
        }
        const auto fired = static_cast<float>(e->elapsed);
        // Time past the mark is dropped, not carried over, so one update fires an entry at most
        // once however long the frame.
        e->elapsed = 0;
        // A repeat of 2 gives three fires, with remaining at 2, 1 and 0; a negative count never
        // gets to 0.
        const bool last = e->remaining == 0;
        if (e->remaining > 0) --e->remaining;
        if (last) {
            // Marked before the call, so the callback finds the key free and may schedule it anew.
            e->removed = true;
            if (e->target) --e->target->scheduledCount_;
            dirty_ = true;
        }
        auto keep = keepAlive(e->target);
        // The callback may unschedule or re-schedule this very entry, so it
        // runs from a copy.
        Callback cb = last ? std::move(e->cb) : e->cb;
        cb(fired);
    }
    sweep();
}

void Scheduler::sweep() {
    if (!dirty_) return;
    for (auto* list : {&updates_, &timers_})
        list->erase(std::remove_if(list->begin(), list->end(), [](const auto& e) { return e->removed; }), list->end());
    dirty_ = false;
}

void Scheduler::clear() {
    for (auto* list : {&updates_, &timers_})
        for (auto& e : *list)
            if (!e->removed && e->target) --e->target->scheduledCount_;
    updates_.clear();
    timers_.clear();
    dirty_ = false;
}

}  // namespace engine
