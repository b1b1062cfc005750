#pragma once
// Background music and sound effects by file name. Every call is recorded, so
// a headless run can be checked; a real backend also plays them.
#include <string>
#include <vector>

namespace engine {

struct AudioCall {
    std::string op;
    std::string file;
    float value = 0;  // volume for the volume calls
};

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float v);
    void setEffectsVolume(float v);
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // The player's mute, apart from the volumes the game sets: those are
    // kept and come back on unmute.
    void setMuted(bool on);
    bool isMuted() const { return muted_; }
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

protected:
    // What a playing backend does; the recording engine does nothing.
    virtual void doPlayMusic(const std::string&, bool) {}
    virtual void doStopMusic() {}
    virtual void doPauseMusic() {}
    virtual void doResumeMusic() {}
    virtual void doMusicVolume(float) {}
    virtual void doEffectsVolume(float) {}
    virtual void doPlayEffect(const std::string&, bool, float, float, float) {}
    virtual void doMute(bool) {}

private:
    std::vector<AudioCall> calls_;
    unsigned nextEffectId_ = 1;
    bool muted_ = false;
};

}  // namespace engine
