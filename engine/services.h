#pragma once
// What the nodes of a scene use: the frame's scheduler and actions, input
// listeners, files, pictures, armature data, sound, saved settings, the wall
// clock, the host, the design area and the way to the next scene. A node
// reaches them through the scene it is in, so a scene built on other
// services (a test's) runs on those.
#include <memory>

#include "engine/geometry.h"
#include "engine/transition.h"

namespace engine {

template <class T>
using Ptr = std::shared_ptr<T>;
class ActionManager;
class ArmatureDataManager;
class AudioEngine;
class Clock;
class EventDispatcher;
class FileUtils;
class Host;
class Scene;
class Scheduler;
class SettingsStore;
class TextureCache;

// The simulated time the frames have run, in seconds: what animations play
// against, so a paused game freezes them and a headless run repeats.
class FrameClock {
public:
    virtual double totalTime() const = 0;

protected:
    ~FrameClock() = default;
};

class Services : public FrameClock {
public:
    virtual Scheduler& scheduler() = 0;
    virtual ActionManager& actionManager() = 0;
    virtual EventDispatcher& eventDispatcher() = 0;
    virtual FileUtils& fileUtils() = 0;
    virtual TextureCache& textureCache() = 0;
    virtual ArmatureDataManager& armatures() = 0;
    virtual AudioEngine& audio() = 0;
    virtual SettingsStore& settings() = 0;
    virtual const Clock& clock() const = 0;
    virtual Host* host() const = 0;
    virtual Size getVisibleSize() const = 0;
    // Takes effect at the start of the next frame.
    virtual void replaceScene(const Ptr<Scene>& scene, Transition t = {}) = 0;
    // Asks the app to quit after this frame.
    virtual void end() = 0;

protected:
    ~Services() = default;
};

}  // namespace engine
