/*
 * Playback and volume calls append an entry to calls_ and then run the matching do hook, so the
 * log fills even where the hooks are the empty defaults.
 */
#include "engine/audio.h"

namespace engine {

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // The loop flag is logged in value, as 1 or 0.
    calls_.push_back({"playMusic", file, loop ? 1.0f : 0.0f});
    doPlayMusic(file, loop);
}
void AudioEngine::stopBackgroundMusic() {
    calls_.push_back({"stopMusic", "", 0});
    doStopMusic();
}
void AudioEngine::pauseBackgroundMusic() {
    calls_.push_back({"pauseMusic", "", 0});
    doPauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    calls_.push_back({"resumeMusic", "", 0});
    doResumeMusic();
}
void AudioEngine::setBackgroundMusicVolume(float v) {
    calls_.push_back({"musicVolume", "", v});
    doMusicVolume(v);
}
void AudioEngine::setEffectsVolume(float v) {
    calls_.push_back({"effectsVolume", "", v});
    doEffectsVolume(v);
}
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    calls_.push_back({"playEffect", file, gain});
    doPlayEffect(file, loop, pitch, pan, gain);
    // Ids count up from 1 whatever the hook did, since it returns nothing.
    return nextEffectId_++;
}
void AudioEngine::setMuted(bool on) {
    // Repeating the current state stops here, so doMute runs only on a change.
    if (on == muted_) return;
    muted_ = on;
    doMute(on);
}

}  // namespace engine
