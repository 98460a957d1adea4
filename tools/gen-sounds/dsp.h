#pragma once
// Small synthesis helpers for gen-sounds: a seeded generator, biquad filters, envelopes, mixing.
// Everything is deterministic: the same seed gives the same samples on every machine.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/clip.h"

namespace gen {

inline constexpr double kPi = 3.14159265358979323846;

/// xorshift64*: our own generator, so the noise is the same with every standard library.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    /// [0, 1)
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// [-1, 1)
    double Bipolar() { return Uniform() * 2.0 - 1.0; }

  private:
    uint64_t s_;
};

/// RBJ biquad; coefficients can be changed per sample for sweeps.
class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass };
    void Set(Type type, double freq, double q, double rate);
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Raised-cosine ramp 0 -> 1 over `len` (0 at t = 0, 1 at t >= len).
inline double RampIn(double t, double len) { return t >= len ? 1.0 : 0.5 - 0.5 * std::cos(kPi * t / len); }

/// Scales so the largest magnitude is `peak` (0..1).
void Normalize(std::vector<float>& s, double peak);

/// Fades the last `seconds` to exactly zero with a raised cosine.
void FadeOut(std::vector<float>& s, double seconds, int rate);

/// Adds `src` into `dst` starting at `start`, wrapping around the end (for seamless loops).
void AddCircular(std::vector<float>& dst, size_t start, const std::vector<float>& src, double gain = 1.0);

/// Rounds to 16-bit PCM (clipping at full scale).
eng::ClipData ToClip(const char* name, const std::vector<float>& s, int rate);

}  // namespace gen
