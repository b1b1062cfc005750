/*
 * Plays one tune at a time and any number of cached effects through SDL2_mixer. While the device
 * is deliberately left closed, a music request is checked and remembered but effects are dropped;
 * volumes are stored either way. Opening the device applies those volumes first and then starts
 * the remembered tune. The same waiting fields serve a tune whose file the gate reports as not
 * ready, and retryWaiting starts both kinds.
 */
#include "engine/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine::sdl {

int mixerVolume(float v) {
    // Written as a negation so that NaN also gives silence. Above 1 the volume is capped: 0.5
    // gives 64, 3.0 gives 128.
    if (!(v > 0)) return 0;
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

SdlAudioEngine::SdlAudioEngine(const FileUtils& files, bool openNow) : files_(files) {
    if (openNow)
        openDevice();
    else
        deferred_ = true;
}

bool SdlAudioEngine::openDevice() {
    if (open_) return true;
    const bool wasDeferred = deferred_;
    // Cleared before the attempt: if opening fails, later music requests are dropped instead of
    // being kept.
    deferred_ = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("sound: no audio device (") + SDL_GetError() + "); sound is off");
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning(std::string("sound: no audio device (") + Mix_GetError() + "); sound is off");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    open_ = true;
    // open_ must already be true here, since both calls return early without it. The volumes go
    // first so that the tune does not start at the mixer's default loudness.
    if (wasDeferred) {
        doMute(isMuted());
        retryWaiting();
    }
    return true;
}

SdlAudioEngine::~SdlAudioEngine() {
    if (!open_) return;
    // Playback stops before its data is freed, and the data is freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [f, c] : effects_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::skip(const std::string& file, const std::string& why) {
    if (warned_.insert(file).second) logWarning("sound: " + file + " " + why + "; skipped");
}

std::string SdlAudioEngine::locate(const std::string& file) {
    if (auto path = files_.fullPathFor(file)) return *path;
    skip(file, "not found under the assets");
    return {};
}

void SdlAudioEngine::doPlayMusic(const std::string& file, bool loop) {
    if (!open_) {
        // Kept for the device's opening; effects before it go unheard.
        if (!deferred_) return;
        waitingMusic_.clear();
        musicFile_.clear();
        if (const std::string path = locate(file); !path.empty()) {
            waitingMusic_ = file;
            waitingPath_ = path;
            waitingLoop_ = loop;
            waitingPaused_ = false;
        }
        return;
    }
    waitingMusic_.clear();
    // A tune still loaded is restarted without reading its file again. A failed load leaves music_
    // null, so asking for the same name tries again.
    if (file != musicFile_ || !music_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_ = file;
        const std::string path = locate(file);
        if (path.empty()) return;
        if (ready_ && !ready_(path)) {
            waitingMusic_ = file;
            waitingPaused_ = false;
            waitingPath_ = path;
            waitingLoop_ = loop;
            return;
        }
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            skip(file, std::string("cannot be read (") + Mix_GetError() + ")");
            return;
        }
    }
    // For music 1 means play once; Mix_PlayChannel counts extra repeats instead, so there once is
    // 0.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudioEngine::retryWaiting() {
    if (!open_ || waitingMusic_.empty() || (ready_ && !ready_(waitingPath_))) return;
    // Copied because doPlayMusic clears waitingMusic_ while still using the name it was passed.
    const std::string file = waitingMusic_;
    const bool paused = waitingPaused_;
    musicFile_.clear();
    doPlayMusic(file, waitingLoop_);
    if (paused && open_) Mix_PauseMusic();
}

void SdlAudioEngine::doStopMusic() {
    // Without this a stopped tune would start when its file arrives. The loaded music is kept for
    // a quick replay.
    waitingMusic_.clear();
    if (open_) Mix_HaltMusic();
}
void SdlAudioEngine::doPauseMusic() {
    waitingPaused_ = true;
    if (open_) Mix_PauseMusic();
}
void SdlAudioEngine::doResumeMusic() {
    waitingPaused_ = false;
    if (open_) Mix_ResumeMusic();
}
void SdlAudioEngine::doMusicVolume(float v) {
    // Stored even when muted or closed, so that doMute can restore it.
    musicVolume_ = v;
    if (open_) Mix_VolumeMusic(isMuted() ? 0 : mixerVolume(v));
}
void SdlAudioEngine::doEffectsVolume(float v) {
    effectsVolume_ = v;
    if (open_) Mix_Volume(-1, isMuted() ? 0 : mixerVolume(v));
}
void SdlAudioEngine::doMute(bool on) {
    if (!open_) return;
    Mix_VolumeMusic(on ? 0 : mixerVolume(musicVolume_));
    Mix_Volume(-1, on ? 0 : mixerVolume(effectsVolume_));
}

void SdlAudioEngine::doPlayEffect(const std::string& file, bool loop, float, float, float gain) {
    if (!open_) return;
    auto it = effects_.find(file);
    if (it == effects_.end()) {
        Mix_Chunk* chunk = nullptr;
        if (const std::string path = locate(file); !path.empty()) {
            chunk = Mix_LoadWAV(path.c_str());
            if (!chunk) skip(file, std::string("cannot be read (") + Mix_GetError() + ")");
        }
        // A null chunk is stored too, so a file that failed is not looked up or read again.
        it = effects_.emplace(file, chunk).first;
    }
    if (!it->second) return;
    // The gain goes on the chunk and the effects volume on the channel, and the mixer multiplies
    // them: 0.5 and 0.5 play at a quarter.
    Mix_VolumeChunk(it->second, mixerVolume(gain));
    const int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, isMuted() ? 0 : mixerVolume(effectsVolume_));
}

}  // namespace engine::sdl
