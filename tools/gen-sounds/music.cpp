// The background loop. Every note is rendered into a buffer of exactly the loop's length, its tail
// wrapping round to the start, and the echo runs round the loop until it settles: the last sample flows
// into the first as if the piece simply went on.
#include <algorithm>
#include <cmath>

#include "tools/gen-sounds/dsp.h"
#include "tools/gen-sounds/sounds.h"

namespace gen {
namespace {

constexpr int kRate = 22050;
constexpr double kBpm = 64;
constexpr double kBeat = 60.0 / kBpm;  // 0.9375 s
constexpr int kBars = 8;               // 4/4: 8 x 3.75 s = 30 s

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

size_t At(double beats) { return static_cast<size_t>(std::lround(beats * kBeat * kRate)); }

struct Note {
    double beat;  // from the start of the loop
    int midi;
    double beats;  // held for; then damped
    double velocity;
};

// Marimba-like bar: the fundamental, the bar's tuned 4th partial (ratio ~3.9) and a brief 10th, over a
// soft mallet thump. Higher notes ring shorter, as real bars do.
std::vector<float> Marimba(const Note& n, Rng& rng) {
    const double f = Hz(n.midi);
    const double tau = 0.55 * std::pow(440.0 / f, 0.35);
    const double held = n.beats * kBeat;
    const size_t len = static_cast<size_t>((held + 0.6) * kRate);
    std::vector<float> out(len);
    Biquad mallet;
    mallet.Set(Biquad::Type::LowPass, 1200, 0.7, kRate);
    for (size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // After the note's length the bar is damped, so phrases do not smear into one another.
        const double damp =
            t < held ? std::exp(-t / tau) : std::exp(-held / tau) * std::exp(-(t - held) / 0.12);
        double v = std::sin(2 * kPi * f * t) * damp +
                   0.30 * std::sin(2 * kPi * f * 3.93 * t) * std::exp(-t / (tau * 0.25)) +
                   0.08 * std::sin(2 * kPi * f * 9.2 * t) * std::exp(-t / 0.015) +
                   0.25 * std::exp(-t / 0.004) * mallet.Process(rng.Bipolar());
        out[i] = static_cast<float>(v * n.velocity * RampIn(t, 0.002));
    }
    return out;
}

// Plucked string: harmonics shaped by a pluck one fifth along the string, each decaying faster than
// the one below.
std::vector<float> Pluck(const Note& n) {
    const double f = Hz(n.midi);
    const size_t len = static_cast<size_t>(2.5 * kRate);
    std::vector<float> out(len);
    constexpr double kPosition = 0.2;
    for (size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 1; k <= 8; ++k) {
            const double fk = f * k * (1.0 + 0.0004 * k * k);  // a little string stiffness
            if (fk > kRate * 0.45) break;
            const double amp = std::fabs(std::sin(kPi * k * kPosition)) / std::pow(k, 1.2);
            const double tau = 0.9 / (1.0 + 0.7 * (k - 1));
            v += amp * std::exp(-t / tau) * std::sin(2 * kPi * fk * t);
        }
        out[i] = static_cast<float>(v * n.velocity * RampIn(t, 0.0015));
    }
    return out;
}

// Round bass: a sine with a touch of second harmonic, held, then released.
std::vector<float> Bass(const Note& n) {
    const double f = Hz(n.midi);
    const double held = n.beats * kBeat;
    const size_t len = static_cast<size_t>((held + 0.5) * kRate);
    std::vector<float> out(len);
    for (size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env =
            (t < held ? std::exp(-t / 1.6) : std::exp(-held / 1.6) * std::exp(-(t - held) / 0.1)) *
            RampIn(t, 0.010);
        out[i] = static_cast<float>(n.velocity * env *
                                    (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)));
    }
    return out;
}

// C major pentatonic melody (C D E G A) over C | Am | F | G | C | Am | F | G.
const Note kMelody[] = {
    {0.0, 76, 1.5, 1.0},  {1.5, 74, 0.5, 0.8},  {2.0, 72, 1.0, 0.9},  {3.0, 67, 1.0, 0.8},   // C
    {4.0, 69, 1.5, 1.0},  {5.5, 72, 0.5, 0.8},  {6.0, 76, 2.0, 0.9},                         // Am
    {8.0, 74, 1.0, 0.9},  {9.0, 72, 1.0, 0.8},  {10.0, 69, 1.5, 0.9}, {11.5, 67, 0.5, 0.7},  // F
    {12.0, 67, 2.0, 0.9}, {14.0, 69, 1.0, 0.8}, {15.0, 74, 1.0, 0.8},                        // G
    {16.0, 76, 1.0, 1.0}, {17.0, 79, 1.0, 0.9}, {18.0, 76, 1.0, 0.8}, {19.0, 74, 1.0, 0.8},  // C
    {20.0, 72, 1.5, 0.9}, {21.5, 69, 0.5, 0.7}, {22.0, 72, 1.0, 0.8}, {23.0, 76, 1.0, 0.8},  // Am
    {24.0, 74, 1.5, 0.9}, {25.5, 72, 0.5, 0.7}, {26.0, 69, 2.0, 0.9},                        // F
    {28.0, 74, 1.0, 0.8}, {29.0, 76, 0.5, 0.7}, {29.5, 74, 0.5, 0.7}, {30.0, 67, 2.0, 0.8},  // G
};

struct Chord {
    int root, fifth, third;  // voiced low to high
};
const Chord kChords[kBars] = {
    {48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59},
    {48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59},
};

}  // namespace

eng::ClipData MusicLoop(uint64_t seed) {
    Rng rng(seed);
    const size_t loop = At(kBars * 4.0);
    std::vector<float> melody(loop, 0.f), accomp(loop, 0.f), bass(loop, 0.f);

    for (const Note& n : kMelody) AddCircular(melody, At(n.beat), Marimba(n, rng));

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar];
        const int pattern[8] = {c.root, c.fifth, c.third, c.fifth, c.root + 12, c.fifth, c.third, c.fifth};
        for (int e = 0; e < 8; ++e) {
            // Slightly uneven touch, so the arpeggio breathes.
            const double velocity = (e % 2 == 0 ? 0.9 : 0.7) * (0.9 + 0.2 * rng.Uniform());
            AddCircular(accomp, At(bar * 4.0 + e * 0.5), Pluck({0, pattern[e], 0.5, velocity}));
        }
        AddCircular(bass, At(bar * 4.0), Bass({0, c.root - 12, 3.0, 1.0}));
    }

    std::vector<float> dry(loop);
    for (size_t i = 0; i < loop; ++i) dry[i] = melody[i] + 0.30f * accomp[i] + 0.45f * bass[i];

    // Echo at a dotted eighth, darkened each repeat; going round the loop six times lets it settle to
    // the same state at the end as at the start.
    const size_t delay = At(0.75);
    std::vector<float> echo(loop, 0.f);
    Biquad dark;
    dark.Set(Biquad::Type::LowPass, 2500, 0.7, kRate);
    for (int pass = 0; pass < 6; ++pass) {
        for (size_t i = 0; i < loop; ++i) {
            const size_t j = (i + loop - delay) % loop;
            echo[i] = static_cast<float>(dark.Process(dry[j] + 0.35 * echo[j]));
        }
    }
    std::vector<float> out(loop);
    for (size_t i = 0; i < loop; ++i) out[i] = dry[i] + 0.25f * echo[i];

    Normalize(out, 0.25);
    return ToClip("bgm_main", out, kRate);
}

}  // namespace gen
