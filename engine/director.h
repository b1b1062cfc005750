#pragma once
// The one main loop: scenes, transitions, the frame interval, pause and end,
// and the services every scene uses.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/services.h"
#include "engine/transition.h"

namespace engine {

// The services are only named here (engine/services.h): a file that uses
// one includes that service's header, and a node reaches them through its
// scene, so only the app's front ends and the engine's frame include this.
class Node;
class Renderer;
enum class KeyCode;
enum class TouchPhase;

enum class ResolutionPolicy { ShowAll };

// The window (or the headless stand-in for one).
struct GLView {
    std::string title;
    Size frameSize{640, 1136};
    Size designSize{640, 1136};
    ResolutionPolicy policy = ResolutionPolicy::ShowAll;
    void setDesignResolutionSize(float w, float h, ResolutionPolicy p) {
        designSize = {w, h};
        policy = p;
    }
};

class Director final : public Services {
public:
    static Director& instance();
    // Drops scenes, selectors, actions and listeners: a clean engine for tests.
    void reset();

    // Window. The backend supplies the factory that makes one.
    std::function<std::shared_ptr<GLView>(const std::string& title)> glViewFactory;
    void setOpenGLView(std::shared_ptr<GLView> view) { view_ = std::move(view); }
    GLView* getOpenGLView() const { return view_.get(); }
    Size getVisibleSize() const override;
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return getVisibleSize(); }
    void setDisplayStats(bool on) { displayStats_ = on; }
    void setAnimationInterval(double s) { interval_ = s; }
    double getAnimationInterval() const { return interval_; }

    // Scenes. A replacement takes effect at the start of the next frame.
    void runWithScene(const Ptr<Scene>& scene);
    void replaceScene(const Ptr<Scene>& scene, Transition t = {}) override;
    Scene* getRunningScene() const { return running_.get(); }
    bool inTransition() const { return transitioning_ || static_cast<bool>(next_); }
    // The transition running or pending, if any.
    const Transition* currentTransition() const;
    double transitionProgress() const;  // 0..1
    Scene* outgoingScene() const { return outgoing_.get(); }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void end() override { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // One frame of dt seconds.
    void mainLoop(double dt);
    double totalTime() const override { return totalTime_; }
    std::uint64_t frames() const { return frames_; }

    // Input, delivered to the running scene (ignored during a transition).
    void touch(TouchPhase phase, Vec2 location, int id = 0);
    void keyReleased(KeyCode key);

    // Services
    Scheduler& scheduler() override { return *scheduler_; }
    ActionManager& actionManager() override { return *actions_; }
    EventDispatcher& eventDispatcher() override { return *events_; }
    FileUtils& fileUtils() override { return *files_; }
    TextureCache& textureCache() override { return *textures_; }
    ArmatureDataManager& armatures() override { return *armatures_; }
    AudioEngine& audio() override { return *audio_; }
    void setAudio(std::unique_ptr<AudioEngine> a);
    SettingsStore& settings() override { return *settings_; }
    void setSettings(std::unique_ptr<SettingsStore> s);
    bool hasSettings() const { return static_cast<bool>(settings_); }
    const Clock& clock() const override { return *clock_; }
    void setClock(std::shared_ptr<Clock> c) { clock_ = std::move(c); }
    Host* host() const override { return host_; }
    void setHost(Host* h) { host_ = h; }
    Renderer* renderer() const { return renderer_; }
    void setRenderer(Renderer* r) { renderer_ = r; }
    // Drawn above whatever scene runs, through scene changes; takes no touches.
    Node* overlay() const { return overlay_.get(); }
    void setOverlay(Ptr<Node> node);

private:
    Director();
    ~Director();
    void applyNextScene();
    void finishTransition();

    std::shared_ptr<GLView> view_;
    Ptr<Scene> running_, next_, outgoing_;
    Transition nextTransition_, transition_;
    bool transitioning_ = false;
    double transitionElapsed_ = 0;
    bool paused_ = false, ended_ = false, displayStats_ = false;
    double interval_ = 1.0 / 60;
    double totalTime_ = 0;
    std::uint64_t frames_ = 0;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<ArmatureDataManager> armatures_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<SettingsStore> settings_;
    std::shared_ptr<Clock> clock_;
    Host* host_ = nullptr;
    Renderer* renderer_ = nullptr;
    Ptr<Node> overlay_;
};

inline Director& director() { return Director::instance(); }

}  // namespace engine
