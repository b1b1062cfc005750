#pragma once
// Music and effects through SDL2_mixer, on top of the recording engine. With
// no audio device the calls are still recorded and nothing plays.
#include <functional>
#include <map>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio.h"

namespace engine {
class FileUtils;
}

namespace engine::sdl {

class SdlAudioEngine : public AudioEngine {
public:
    // Sound files are found through `files`. openNow false leaves the
    // device for openDevice: a browser's audio cannot be heard before the
    // player's first touch, and opening it costs a slow phone a long task at
    // start.
    SdlAudioEngine(const FileUtils& files, bool openNow = true);
    ~SdlAudioEngine() override;
    bool hasDevice() const { return open_; }
    // Opens a device left for later (once); the tune asked for meanwhile
    // starts, with the volumes and mute set meanwhile. True once open.
    bool openDevice();
    // Files that could not be played, each warned about once.
    const std::set<std::string>& skippedFiles() const { return warned_; }
    // Whether a sound's file (full path) holds its sound yet; unset, every
    // file does. A tune asked for before its file came plays once it has
    // come (retryWaiting), unless stopped or replaced meanwhile.
    void setFileGate(std::function<bool(const std::string&)> ready) { ready_ = std::move(ready); }
    void retryWaiting();
    // The tune waiting for its file, empty for none.
    const std::string& waitingMusic() const { return waitingMusic_; }

protected:
    void doPlayMusic(const std::string& file, bool loop) override;
    void doStopMusic() override;
    void doPauseMusic() override;
    void doResumeMusic() override;
    void doMusicVolume(float v) override;
    void doEffectsVolume(float v) override;
    void doPlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void doMute(bool on) override;

private:
    // Full path of a sound, or empty after one warning.
    std::string locate(const std::string& file);
    void skip(const std::string& file, const std::string& why);

    const FileUtils& files_;
    bool open_ = false;
    bool deferred_ = false;  // not yet opened, on purpose
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    std::function<bool(const std::string&)> ready_;
    std::string waitingMusic_, waitingPath_;
    bool waitingLoop_ = false, waitingPaused_ = false;
    std::map<std::string, Mix_Chunk*> effects_;
    std::set<std::string> warned_;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

// 0..1 to SDL_mixer's 0..128.
int mixerVolume(float v);

}  // namespace engine::sdl
