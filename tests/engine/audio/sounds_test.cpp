// The game's generated sounds in resources/Sounds, loaded with our own loader and measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/clip.h"

namespace eng {
namespace {

ClipData Load(const char* name) {
    ClipDecodeResult r =
        LoadClipFile(std::string(STONEFLICK_SOURCE_DIR) + "/resources/Sounds/" + name + ".wav");
    EXPECT_TRUE(r.ok()) << r.error;
    return r.clip;
}

std::vector<double> Samples(const ClipData& c) {
    std::vector<double> v;
    for (int16_t s : c.pcm) v.push_back(s / 32768.0);
    return v;
}

double Peak(const std::vector<double>& v) {
    double p = 0;
    for (double x : v) p = std::max(p, std::fabs(x));
    return p;
}

double Rms(const std::vector<double>& v) {
    double e = 0;
    for (double x : v) e += x * x;
    return std::sqrt(e / static_cast<double>(v.size()));
}

// Share of the energy in the first `seconds`.
double EnergyShare(const std::vector<double>& v, int rate, double seconds) {
    const size_t n = std::min(v.size(), static_cast<size_t>(seconds * rate));
    double head = 0, all = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        all += v[i] * v[i];
        if (i < n) head += v[i] * v[i];
    }
    return head / all;
}

// Energy-weighted mean frequency from a plain DFT (the clips are short).
double SpectralCentroid(const std::vector<double>& v, int rate) {
    const size_t n = v.size();
    double num = 0, den = 0;
    for (size_t k = 1; k < n / 2; k += 2) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
            const double a = 2 * M_PI * static_cast<double>(k * i % n) / static_cast<double>(n);
            re += v[i] * std::cos(a);
            im -= v[i] * std::sin(a);
        }
        const double power = re * re + im * im;
        num += power * static_cast<double>(k) * rate / static_cast<double>(n);
        den += power;
    }
    return num / den;
}

struct EffectCase {
    const char* name;
    double minSeconds, maxSeconds;
    double minPeak, maxPeak;  // linear, full scale 1
};

class GeneratedEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(GeneratedEffect, HasItsLengthAndLevelAndStartsAndEndsQuietly) {
    const EffectCase& c = GetParam();
    ClipData clip = Load(c.name);
    ASSERT_FALSE(clip.pcm.empty());
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_GE(clip.length(), c.minSeconds);
    EXPECT_LE(clip.length(), c.maxSeconds);
    const std::vector<double> v = Samples(clip);
    EXPECT_GE(Peak(v), c.minPeak);
    EXPECT_LE(Peak(v), c.maxPeak);
    // No click at either end: the first and last samples are (near) silent.
    EXPECT_LT(std::fabs(v.front()), 0.01);
    EXPECT_LT(std::fabs(v.back()), 0.001);
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedEffect,
                         ::testing::Values(EffectCase{"eff_hit", 0.030, 0.080, 0.8, 0.95},
                                           EffectCase{"eff_move", 0.150, 0.250, 0.3, 0.7},
                                           EffectCase{"ui_click", 0.015, 0.060, 0.25, 0.6},
                                           EffectCase{"popup_open", 0.080, 0.200, 0.3, 0.7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedSounds, ClackIsAnEarlyBrightBurst) {
    ClipData clip = Load("eff_hit");
    const std::vector<double> v = Samples(clip);
    ASSERT_FALSE(v.empty());
    EXPECT_GT(EnergyShare(v, clip.sampleRate, 0.050), 0.99);
    EXPECT_GT(EnergyShare(v, clip.sampleRate, 0.010), 0.70);
    // The peak comes within the first 2 ms: a sharp transient, not a swell.
    const size_t peakAt = static_cast<size_t>(
        std::max_element(v.begin(), v.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }) -
        v.begin());
    EXPECT_LT(peakAt, static_cast<size_t>(0.002 * clip.sampleRate));
    EXPECT_GT(SpectralCentroid(v, clip.sampleRate), 1500.0);
}

TEST(GeneratedSounds, SwishSwellsAndFadesSmoothly) {
    ClipData clip = Load("eff_move");
    const std::vector<double> v = Samples(clip);
    ASSERT_FALSE(v.empty());
    // Loudest in the middle part, quiet in the first and last 20 ms.
    const size_t edge = static_cast<size_t>(0.020 * clip.sampleRate);
    const std::vector<double> head(v.begin(), v.begin() + edge), tail(v.end() - edge, v.end());
    const std::vector<double> middle(v.begin() + v.size() / 4, v.begin() + v.size() / 2);
    EXPECT_LT(Rms(head), Rms(middle) * 0.5);
    EXPECT_LT(Rms(tail), Rms(middle) * 0.2);
    EXPECT_LT(EnergyShare(v, clip.sampleRate, 0.030), 0.10);  // not a hit
}

TEST(GeneratedSounds, MusicIsALongQuietSeamlessLoop) {
    ClipData clip = Load("bgm_main");
    const std::vector<double> v = Samples(clip);
    ASSERT_GT(v.size(), 2u);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_GE(clip.length(), 30.0);
    EXPECT_LT(EncodeWav(clip).size(), 1'500'000u);

    // Mixed well under the effects: 6 dB or more below the clack, and below even the softest effect.
    double quietestEffect = 1.0;
    for (const char* e : {"eff_hit", "eff_move", "ui_click", "popup_open"})
        quietestEffect = std::min(quietestEffect, Peak(Samples(Load(e))));
    EXPECT_LE(Peak(v), Peak(Samples(Load("eff_hit"))) * 0.5);
    EXPECT_LT(Peak(v), quietestEffect);
    EXPECT_GT(Rms(v), 0.01);  // but not silence

    // The join: the step from the last sample to the first is no bigger than the music's own steps
    // (99th percentile), and neither is its change of slope, so nothing clicks at the loop point.
    auto p99 = [](std::vector<double> d) {
        std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(d.size() * 99 / 100), d.end());
        return d[d.size() * 99 / 100];
    };
    std::vector<double> steps, bends;
    for (size_t i = 1; i < v.size(); ++i) steps.push_back(std::fabs(v[i] - v[i - 1]));
    for (size_t i = 2; i < v.size(); ++i) bends.push_back(std::fabs(v[i] - 2 * v[i - 1] + v[i - 2]));
    const size_t n = v.size();
    const double join = std::fabs(v[0] - v[n - 1]);
    const double bend = std::fabs(v[0] - 2 * v[n - 1] + v[n - 2]);
    EXPECT_LE(join, p99(steps)) << "join step " << join;
    EXPECT_LE(bend, p99(bends)) << "join bend " << bend;
    // Both sides of the join have sound at a similar level (no fade-out / fade-in seam).
    const size_t win = static_cast<size_t>(0.5 * clip.sampleRate);
    const std::vector<double> last(v.end() - win, v.end()), first(v.begin(), v.begin() + win);
    EXPECT_GT(Rms(last), 0.005);
    EXPECT_GT(Rms(first), 0.005);
}

}  // namespace
}  // namespace eng
