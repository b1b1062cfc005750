/*
 * Runs the engine one frame at a time. A scene given to replaceScene only waits in next_; the next
 * mainLoop call swaps it in through applyNextScene, then updates actions before the scheduler and
 * draws. During a timed transition outgoing_ holds the old scene for drawing and input is dropped,
 * until finishTransition releases it and turns events back on.
 */
#include "engine/director.h"

#include "engine/actions.h"
#include "engine/armature.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/events.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"
#include "engine/settings_store.h"
#include "engine/texture_cache.h"

namespace engine {

const char* transitionKindName(Transition::Kind k) {
    switch (k) {
    case Transition::Kind::Fade: return "fade";
    case Transition::Kind::SlideInRight: return "slide";
    case Transition::Kind::Replace: return "replace";
    }
    return "replace";
}

// The texture cache is built on *files_ and the armature manager on *files_ and *textures_.
// Members are constructed in the order the class declares them, not the order of this list, so
// those declarations must keep files, textures, armatures in sequence.
Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      files_(std::make_unique<FileUtils>()),
      textures_(std::make_unique<TextureCache>(*files_)),
      armatures_(std::make_unique<ArmatureDataManager>(*files_, *textures_)),
      audio_(std::make_unique<AudioEngine>()),
      clock_(std::make_shared<SystemClock>()) {}

Director::~Director() = default;

void Director::setAudio(std::unique_ptr<AudioEngine> a) { audio_ = std::move(a); }
void Director::setSettings(std::unique_ptr<SettingsStore> s) { settings_ = std::move(s); }
void Director::setOverlay(Ptr<Node> node) { overlay_ = std::move(node); }

Director& Director::instance() {
    // Never destroyed: nodes held elsewhere may still reach it at exit.
    static Director* d = new Director();
    return *d;
}

void Director::reset() {
    if (running_) running_->onExit();
    if (outgoing_) outgoing_->onExit();
    running_.reset();
    next_.reset();
    outgoing_.reset();
    transitioning_ = false;
    scheduler_->clear();
    actions_->clear();
    events_->clear();
    events_->setEnabled(true);
    textures_->clear();
    armatures_->clear();
    files_->clear();
    paused_ = ended_ = false;
    totalTime_ = 0;
    frames_ = 0;
    audio_ = std::make_unique<AudioEngine>();
    // No default store replaces this one: settings() must not be called again until setSettings
    // has supplied one.
    settings_.reset();
    clock_ = std::make_shared<SystemClock>();
    host_ = nullptr;
    overlay_.reset();
    renderer_ = nullptr;
}

Size Director::getVisibleSize() const { return view_ ? view_->designSize : Size{640, 1136}; }

void Director::runWithScene(const Ptr<Scene>& scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    running_->onEnter();
}

void Director::replaceScene(const Ptr<Scene>& scene, Transition t) {
    if (!scene) return;
    // A second call before the next frame overwrites the first, whose scene then never enters.
    next_ = scene;
    nextTransition_ = t;
}

const Transition* Director::currentTransition() const {
    // A queued change is reported ahead of a running one, which it will cut short on the next
    // frame.
    if (next_) return &nextTransition_;
    if (transitioning_) return &transition_;
    return nullptr;
}

double Director::transitionProgress() const {
    // Stays 0 while a change is only queued. With 0.1 s elapsed of 0.4 s the result is 0.25.
    if (!transitioning_ || transition_.duration <= 0) return 0;
    return std::min(1.0, transitionElapsed_ / transition_.duration);
}

void Director::applyNextScene() {
    // Must come first: it releases the older outgoing scene and enables events, which the code
    // below may disable again for the new transition.
    if (transitioning_) finishTransition();
    Ptr<Scene> incoming = std::move(next_);
    next_.reset();
    transition_ = nextTransition_;
    events_->clear();
    if (running_) {
        // The outgoing scene stops at once; it is only drawn while the
        // transition runs.
        running_->onExit();
        running_->cleanup();
    }
    // For a plain replacement or a zero duration running_ keeps the old scene until the assignment
    // below drops that reference.
    if (transition_.kind != Transition::Kind::Replace && transition_.duration > 0) {
        outgoing_ = std::move(running_);
        transitioning_ = true;
        transitionElapsed_ = 0;
        events_->setEnabled(false);
    }
    running_ = std::move(incoming);
    running_->onEnter();
}

void Director::finishTransition() {
    transitioning_ = false;
    outgoing_.reset();
    events_->setEnabled(true);
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::mainLoop(double dt) {
    if (ended_) return;
    if (next_) applyNextScene();
    // Pausing also freezes a transition, yet a queued scene is still swapped in and the frame
    // still drawn.
    if (!paused_) {
        actions_->update(static_cast<float>(dt));
        scheduler_->update(static_cast<float>(dt));
        totalTime_ += dt;
        ++frames_;
        if (transitioning_) {
            transitionElapsed_ += dt;
            // Frame steps can add up to a hair less than the duration through rounding; the slack
            // avoids one extra frame.
            if (transitionElapsed_ + 1e-6 >= transition_.duration) finishTransition();
        }
    }
    if (renderer_ && running_) {
        renderer_->render(running_.get());
        renderer_->present();
    }
}

void Director::touch(TouchPhase phase, Vec2 location, int id) {
    if (ended_ || transitioning_) return;
    events_->dispatchTouch(running_.get(), phase, id, location);
}

void Director::keyReleased(KeyCode key) {
    if (ended_ || transitioning_) return;
    events_->dispatchKey(running_.get(), key, false);
}

}  // namespace engine
