// The rendered sounds, decoded by SDL2_mixer as the game decodes them.
#include <gtest/gtest.h>

#if defined(MOFUTAMA_HAVE_SDL) && defined(MOFUTAMA_SOUND_DIR)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

constexpr int kRate = 44100;

struct Decoded {
    std::vector<std::int16_t> left;  // the first channel is enough to judge level and seam
    double seconds() const { return static_cast<double>(left.size()) / kRate; }
};

double dbfs(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9) / 32768.0); }

int peakOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

double rmsOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

class SoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static Decoded decode(const std::string& name) {
        const std::string path = std::string(MOFUTAMA_SOUND_DIR) + "/" + name;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        Decoded d;
        if (!chunk) {
            ADD_FAILURE() << path << ": " << Mix_GetError();
            return d;
        }
        const auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t frames = chunk->alen / 4;
        d.left.reserve(frames);
        for (std::size_t i = 0; i < frames; ++i) d.left.push_back(pcm[2 * i]);
        Mix_FreeChunk(chunk);
        return d;
    }
};

struct EffectCase {
    const char* file;
    double minSeconds, maxSeconds;
};

TEST_F(SoundsTest, EffectsAreShortAndPeakNearMinusThreeDecibels) {
    const EffectCase cases[] = {
        {"se_system10.mp3", 0.08, 0.4},  // a hiding place taken away
        {"SE_system46.mp3", 0.1, 0.5},   // a bite
        {"door_bell.mp3", 0.6, 2.5},     // the store's buy button
        {"cat1a.mp3", 0.3, 1.2},         // the meow
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Decoded d = decode(c.file);
        ASSERT_FALSE(d.left.empty());
        EXPECT_GE(d.seconds(), c.minSeconds);
        EXPECT_LE(d.seconds(), c.maxSeconds);
        const double peak = dbfs(peakOf(d.left, 0, d.left.size()));
        EXPECT_GT(peak, -4.5);
        EXPECT_LT(peak, -1.5);
        // It starts at once: a press must not wait on silence.
        const std::size_t firstTenMs = kRate / 100;
        EXPECT_GT(dbfs(peakOf(d.left, 0, firstTenMs * 3)), -30.0);
    }
}

TEST_F(SoundsTest, StoreMusicLoopsWithoutAGapOrAClick) {
    const Decoded d = decode("minato.mp3");
    ASSERT_GT(d.left.size(), static_cast<std::size_t>(kRate));
    EXPECT_GE(d.seconds(), 30.0);
    EXPECT_LE(d.seconds(), 60.0);

    const double peak = dbfs(peakOf(d.left, 0, d.left.size()));
    EXPECT_LT(peak, -0.1);  // no clipping
    EXPECT_GT(peak, -6.0);  // loud enough for the store's low music volume
    const double rms = dbfs(rmsOf(d.left, 0, d.left.size()));
    EXPECT_GT(rms, -26.0);
    EXPECT_LT(rms, -10.0);

    // Both ends of the loop carry music (an encoder's padding would be silence).
    const std::size_t ten = kRate / 100, n = d.left.size();
    const double head = dbfs(rmsOf(d.left, 0, ten)), tail = dbfs(rmsOf(d.left, n - ten, n));
    EXPECT_GT(head, -40.0);
    EXPECT_GT(tail, -40.0);
    EXPECT_LT(std::abs(head - tail), 6.0);

    // The step from the last sample to the first is no bigger than the steps
    // the music takes anyway.
    std::vector<int> steps;
    steps.reserve(n);
    for (std::size_t i = 1; i < n; ++i) steps.push_back(std::abs(d.left[i] - d.left[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const int typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(d.left.front() - d.left.back()), 2 * typical)
        << "seam " << d.left.back() << " -> " << d.left.front();
}

}  // namespace
#endif
