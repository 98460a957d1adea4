// The short effects: clack, swish, tick, pop.
#include <algorithm>
#include <cmath>

#include "tools/gen-sounds/dsp.h"
#include "tools/gen-sounds/sounds.h"

namespace gen {
namespace {

constexpr int kRate = 44100;

struct Mode {
    double freq;  // Hz
    double amp;   // relative
    double tau;   // decay time constant, seconds
};

std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.f);
}

}  // namespace

eng::ClipData StoneHit(uint64_t seed) {
    Rng rng(seed);
    std::vector<float> s = Silence(0.070);
    // Inharmonic ratios (1, 1.61, 2.23, 2.90, 3.86) read as a hard solid rather than a pitched note;
    // the higher a mode, the faster it dies, which keeps the clack bright at first and short.
    const Mode modes[] = {
        {1850, 1.00, 0.0090}, {2980, 0.70, 0.0065}, {4120, 0.55, 0.0050},
        {5360, 0.35, 0.0035}, {7150, 0.25, 0.0025},
    };
    // A low, quickly damped body mode gives the woody knock under the click.
    const Mode body{380, 0.30, 0.012};
    Biquad air;
    air.Set(Biquad::Type::HighPass, 2000, 0.7, kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (const Mode& m : modes) v += m.amp * std::exp(-t / m.tau) * std::sin(2 * kPi * m.freq * t);
        v += body.amp * std::exp(-t / body.tau) * std::sin(2 * kPi * body.freq * t);
        // The strike itself: a burst of high-passed noise dying in well under a millisecond.
        v += 0.9 * std::exp(-t / 0.0006) * air.Process(rng.Bipolar());
        s[i] = static_cast<float>(v * RampIn(t, 0.0002));
    }
    Normalize(s, 0.89);
    FadeOut(s, 0.010, kRate);
    return ToClip("eff_hit", s, kRate);
}

eng::ClipData Swish(uint64_t seed) {
    Rng rng(seed);
    const double len = 0.220, peakAt = 0.085;
    std::vector<float> s = Silence(len);
    Biquad band;
    Biquad hiss;
    hiss.Set(Biquad::Type::HighPass, 4000, 0.7, kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The band sweeps up as the stone leaves the finger, then falls back as it slides away.
        const double u = t / len;
        const double fc = u < 0.4 ? 500 * std::pow(2600.0 / 500.0, u / 0.4)
                                  : 2600 * std::pow(1200.0 / 2600.0, (u - 0.4) / 0.6);
        band.Set(Biquad::Type::BandPass, fc, 0.9, kRate);
        const double n = rng.Bipolar();
        const double v = band.Process(n) + 0.12 * hiss.Process(n);
        // A bell that is zero at both ends with no corner anywhere: sin^2 up, cos^2 down.
        const double env = t < peakAt ? std::pow(std::sin(0.5 * kPi * t / peakAt), 2)
                                      : std::pow(std::cos(0.5 * kPi * (t - peakAt) / (len - peakAt)), 2);
        s[i] = static_cast<float>(v * env);
    }
    Normalize(s, 0.50);
    return ToClip("eff_move", s, kRate);
}

eng::ClipData Tick(uint64_t seed) {
    Rng rng(seed);
    std::vector<float> s = Silence(0.035);
    Biquad soft;
    soft.Set(Biquad::Type::LowPass, 5000, 0.7, kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = std::exp(-t / 0.0035) * std::sin(2 * kPi * 2200 * t) +
                   0.5 * std::exp(-t / 0.0060) * std::sin(2 * kPi * 1100 * t) +
                   0.3 * std::exp(-t / 0.0005) * soft.Process(rng.Bipolar());
        // A 1 ms attack takes the edge off: a tick, not a click.
        s[i] = static_cast<float>(v * RampIn(t, 0.001));
    }
    Normalize(s, 0.45);
    FadeOut(s, 0.005, kRate);
    return ToClip("ui_click", s, kRate);
}

eng::ClipData Pop(uint64_t seed) {
    Rng rng(seed);
    std::vector<float> s = Silence(0.140);
    Biquad soft;
    soft.Set(Biquad::Type::LowPass, 1500, 0.7, kRate);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Rising an octave in 50 ms, like a bubble opening.
        const double f = 420 * std::pow(2.0, std::min(t / 0.050, 1.0));
        phase += 2 * kPi * f / kRate;
        double v = std::exp(-t / 0.035) * std::sin(phase) +
                   0.25 * std::exp(-t / 0.020) * std::sin(2 * phase) +
                   0.15 * std::exp(-t / 0.004) * soft.Process(rng.Bipolar());
        s[i] = static_cast<float>(v * RampIn(t, 0.004));
    }
    Normalize(s, 0.50);
    FadeOut(s, 0.015, kRate);
    return ToClip("popup_open", s, kRate);
}

}  // namespace gen
