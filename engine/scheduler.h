#pragma once
// Per-frame updates, interval selectors and one-shot delays, all run on the
// main thread by the director once a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // Per-frame update of `target` (calls Node::update).
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // `repeat` < 0 runs forever; otherwise the selector fires repeat + 1 times.
    void schedule(Node* target, const std::string& key, float interval, int repeat, float delay, Callback cb);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAll(const Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    void update(float dt);
    void clear();
    std::size_t size() const { return updates_.size() + timers_.size(); }

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;
        float interval = 0;
        double elapsed = 0;
        int remaining = -1;  // fires left after the next, -1 forever
        float delay = 0;
        bool delayDone = true;
        bool removed = false;
        Callback cb;
    };
    Entry* find(const Node* target, const std::string& key) const;
    void sweep();

    std::vector<std::unique_ptr<Entry>> updates_;
    std::vector<std::unique_ptr<Entry>> timers_;
    bool dirty_ = false;
};

}  // namespace engine
