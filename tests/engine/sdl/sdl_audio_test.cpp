/*
 * Runs the SDL audio engine against files in a temporary directory and checks it from outside:
 * through SDL_mixer's process-wide state, the captured log lines and the engine's own record of
 * calls. The fixture makes the files and points the asset lookup at them; each of its tests then
 * picks an SDL driver by environment variable before it builds an engine, because the constructor
 * may already open the device. File gates stand in for slow downloads, and retryWaiting() is the
 * step that lets a held tune start.
 */
#include <gtest/gtest.h>

#ifdef MOFUTAMA_HAVE_SDL
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/services.h"
#include "tests/engine/engine_fixture.h"

namespace {

// A short mono 16-bit WAV of silence.
void writeWav(const std::filesystem::path& p) {
    // A tenth of a second: 2205 samples at 22050 a second, two bytes each, so 4410 bytes of data.
    const std::uint32_t rate = 22050, samples = 2205, bytes = samples * 2;
    std::ofstream o(p, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    o << "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of headers plus the data, here 4446.
    u32(36 + bytes);
    o << "WAVEfmt ";
    // The format chunk in its fixed order: its length 16, PCM, one channel, sample rate, bytes a
    // second (44100), bytes a sample frame, bits a sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    o << "data";
    u32(bytes);
    const std::vector<char> silence(bytes, 0);
    o.write(silence.data(), bytes);
}

// Gives each test its own asset root with one playable sound, eat.wav, and collects every log
// message in lines_ so that tests can count warnings.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        root_ = std::filesystem::temp_directory_path() / ("mofutama-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "sound");
        writeWav(root_ / "sound" / "eat.wav");
        engine_test::reset();
        engine_test::services().fileUtils().setAssetRoot(root_.string());
        // Lets the tests ask for bare names such as "eat.wav" though the file lies under sound/.
        engine_test::services().fileUtils().addSearchPath("sound");
        engine::setLogSink([this](engine::LogLevel, const std::string& m) { lines_.push_back(m); });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it must go before the fixture does.
        engine::setLogSink(nullptr);
        engine_test::reset();
        std::filesystem::remove_all(root_);
        // The environment outlives a test; without this the next one in the process would inherit
        // the driver.
        unsetenv("SDL_AUDIODRIVER");
    }
    // Counts lines, not occurrences, and matches any substring: "gone.mp3" also finds a line about
    // "bgm_gone.mp3".
    int linesWith(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines_) n += l.find(part) != std::string::npos;
        return n;
    }
    std::filesystem::path root_;
    std::vector<std::string> lines_;
};

}  // namespace

TEST_F(SdlAudioTest, MissingSoundsAreSkippedWithOneWarningEach) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudioEngine audio(engine_test::services().fileUtils());
    ASSERT_TRUE(audio.hasDevice()) << "the dummy driver plays into nothing";
    for (int i = 0; i < 3; ++i) {
        audio.playEffect("eat.wav");
        audio.playEffect("gone.mp3");
        audio.playBackgroundMusic("bgm_gone.mp3", true);
    }
    // The substring matches both missing names, so 2 means one line for each over three rounds; a
    // warning per call would give 6.
    EXPECT_EQ(linesWith("gone.mp3"), 2) << "one line for each missing file";
    EXPECT_EQ(linesWith("eat.wav"), 0);
    EXPECT_EQ(audio.skippedFiles(), (std::set<std::string>{"gone.mp3", "bgm_gone.mp3"}));
    EXPECT_EQ(audio.calls().size(), 9u) << "every call is still recorded";
}

// A tune whose file is still on its way plays once it has come, unless it
// was stopped or replaced meanwhile; a paused one comes paused.
TEST_F(SdlAudioTest, ATuneWaitsForItsFile) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWav(root_ / "sound" / "tune.wav");
    writeWav(root_ / "sound" / "other.wav");
    engine::sdl::SdlAudioEngine audio(engine_test::services().fileUtils());
    ASSERT_TRUE(audio.hasDevice());
    // The gate captures here and coming by reference, so changing them below changes its answer
    // without setting it again.
    bool here = false;
    std::string coming = "tune.wav";
    // Holds back only the path containing coming. In the "replaced" case other.wav therefore
    // passes at once while the first tune is still held.
    audio.setFileGate([&](const std::string& path) { return here || path.find(coming) == std::string::npos; });
    audio.playBackgroundMusic("tune.wav", true);
    EXPECT_EQ(audio.waitingMusic(), "tune.wav");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio.retryWaiting();
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "still not there";
    here = true;
    audio.retryWaiting();
    EXPECT_EQ(audio.waitingMusic(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(linesWith("tune.wav"), 0) << "waiting is not a failure";

    // What happens while the tune waits, and what the mixer should report after the retry. A
    // paused tune still counts as playing, hence 1 and 1.
    struct Case {
        const char* what;
        void (*meanwhile)(engine::AudioEngine&);
        int playing, paused;
    };
    const Case cases[] = {
        {"stopped", [](engine::AudioEngine& a) { a.stopBackgroundMusic(); }, 0, 0},
        {"replaced", [](engine::AudioEngine& a) { a.playBackgroundMusic("other.wav", true); }, 1, 0},
        {"paused", [](engine::AudioEngine& a) { a.pauseBackgroundMusic(); }, 1, 1},
    };
    // A tune already read plays at once; these wait for one not yet read.
    for (const Case& c : cases) {
        // Ends the tune of the round before, which would otherwise still be playing and hide a
        // wrong result.
        audio.stopBackgroundMusic();
        here = false;
        coming = std::string("later-") + c.what + ".wav";
        writeWav(root_ / "sound" / coming);
        audio.playBackgroundMusic(coming, true);
        ASSERT_EQ(audio.waitingMusic(), coming) << c.what;
        c.meanwhile(audio);
        here = true;
        audio.retryWaiting();
        EXPECT_EQ(audio.waitingMusic(), "") << c.what;
        EXPECT_EQ(Mix_PlayingMusic(), c.playing) << c.what;
        EXPECT_EQ(Mix_PausedMusic(), c.paused) << c.what;
        // The pause flag belongs to the mixer, not to a tune, so the paused case must not leave it
        // set.
        audio.resumeBackgroundMusic();
    }
}

TEST_F(SdlAudioTest, MuteSilencesBothAndGivesBackTheGamesVolumes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudioEngine audio(engine_test::services().fileUtils());
    ASSERT_TRUE(audio.hasDevice());
    audio.setBackgroundMusicVolume(0.5f);
    audio.setEffectsVolume(0.25f);
    audio.setMuted(true);
    // A volume of -1 only reads the current one. For channel -1 the mixer gives the average, which
    // is 0 only if all channels are at 0.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(-1, -1), 0) << "every channel";
    audio.playEffect("eat.wav");
    EXPECT_EQ(Mix_Volume(-1, -1), 0) << "an effect started while muted stays silent";
    audio.setEffectsVolume(0.5f);  // the game changes its volume meanwhile
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    audio.setMuted(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), engine::sdl::mixerVolume(0.5f));
    EXPECT_EQ(Mix_Volume(-1, -1), engine::sdl::mixerVolume(0.5f)) << "the volume set while muted";
    EXPECT_FALSE(audio.isMuted());
}

TEST_F(SdlAudioTest, WithoutAnAudioDeviceSoundIsOffWithOneLine) {
    // SDL knows no driver of this name, so opening the device fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::sdl::SdlAudioEngine audio(engine_test::services().fileUtils());
    EXPECT_FALSE(audio.hasDevice());
    audio.playBackgroundMusic("bgm.mp3", true);
    audio.pauseBackgroundMusic();
    audio.playEffect("eat.wav");
    // Counts all lines, so it also shows that bgm.mp3, which does not exist, gets no warning of
    // its own.
    EXPECT_EQ(lines_.size(), 1u);
    EXPECT_EQ(linesWith("sound is off"), 1);
    EXPECT_EQ(audio.calls().size(), 3u);
}

// A device left for later: what the game asked for meanwhile (the tune, its
// pause, the volumes, the mute) is what plays once it opens; effects from
// before go unheard, and a tune stopped meanwhile does not start.
TEST_F(SdlAudioTest, ADeviceOpenedLaterPlaysWhatWasAskedMeanwhile) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWav(root_ / "sound" / "tune.wav");
    struct Case {
        const char* what;
        void (*meanwhile)(engine::AudioEngine&);
        // The game sets 0.5 in every case, which is 64 of the mixer's 128; muted reads 0.
        int playing, paused, musicVolume;
    };
    const Case cases[] = {
        {"played", [](engine::AudioEngine& a) { a.playBackgroundMusic("tune.wav", true); }, 1, 0, 64},
        {"paused",
         [](engine::AudioEngine& a) {
             a.playBackgroundMusic("tune.wav", true);
             a.pauseBackgroundMusic();
         },
         1, 1, 64},
        {"stopped",
         [](engine::AudioEngine& a) {
             a.playBackgroundMusic("tune.wav", true);
             a.stopBackgroundMusic();
         },
         0, 0, 64},
        {"muted",
         [](engine::AudioEngine& a) {
             a.playBackgroundMusic("tune.wav", true);
             a.setMuted(true);
         },
         1, 0, 0},
        {"an effect only", [](engine::AudioEngine& a) { a.playEffect("eat.wav"); }, 0, 0, 64},
    };
    for (const Case& c : cases) {
        // False leaves the device closed until openDevice(); a new engine each round keeps one
        // case's requests out of the next.
        engine::sdl::SdlAudioEngine audio(engine_test::services().fileUtils(), false);
        EXPECT_FALSE(audio.hasDevice()) << c.what;
        audio.setBackgroundMusicVolume(0.5f);
        c.meanwhile(audio);
        audio.retryWaiting();  // every frame does; nothing opens here
        EXPECT_FALSE(audio.hasDevice()) << c.what;
        ASSERT_TRUE(audio.openDevice()) << c.what;
        EXPECT_EQ(Mix_PlayingMusic(), c.playing) << c.what;
        // (The mixer's pause flag outlives a closed device: read only of a tune.)
        if (c.playing) {
            EXPECT_EQ(Mix_PausedMusic(), c.paused) << c.what;
        }
        EXPECT_EQ(Mix_VolumeMusic(-1), c.musicVolume) << c.what;
        EXPECT_EQ(Mix_Playing(-1), 0) << c.what << ": an effect from before is not played late";
        EXPECT_TRUE(audio.openDevice()) << "a second call keeps the open device";
    }
    // lines_ gathers over all the cases, so one message in any of them fails this.
    EXPECT_EQ(lines_.size(), 0u) << "waiting for the device is not a failure";
}

// The tune's file may come after the device opens: it still waits for it.
TEST_F(SdlAudioTest, ADeviceOpenedLaterStillWaitsForTheTunesFile) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWav(root_ / "sound" / "tune.wav");
    bool here = false;
    engine::sdl::SdlAudioEngine audio(engine_test::services().fileUtils(), false);
    // Set before the tune is asked for, so the file counts as absent from the start.
    audio.setFileGate([&](const std::string&) { return here; });
    audio.playBackgroundMusic("tune.wav", true);
    ASSERT_TRUE(audio.openDevice());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(audio.waitingMusic(), "tune.wav");
    here = true;
    audio.retryWaiting();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(audio.waitingMusic(), "");
}

TEST(MixerVolumeTest, ScalesAndClamps) {
    // Volumes run from 0 to 1 and map onto 0 to 128. Outside that they are held at the ends: 3
    // would scale to 384 but gives 128, and -1 gives 0.
    EXPECT_EQ(engine::sdl::mixerVolume(0), 0);
    EXPECT_EQ(engine::sdl::mixerVolume(0.5f), 64);
    EXPECT_EQ(engine::sdl::mixerVolume(1), 128);
    EXPECT_EQ(engine::sdl::mixerVolume(3), 128);
    EXPECT_EQ(engine::sdl::mixerVolume(-1), 0);
}

#else
// Keeps a visible skipped test in builds without SDL. It is a plain TEST because the fixture
// exists only in the other branch.
TEST(SdlAudioTest, NeedsTheSdlBackend) { GTEST_SKIP() << "the SDL2 backend is not built"; }
#endif
