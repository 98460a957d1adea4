#pragma once
// Seedable random generator of our own, so every platform draws the same sequence
// (std distributions differ between standard libraries).
#include <cstdint>

namespace eng {

/// xoshiro128** over a splitmix64 seed expansion.
class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    /// Uniform float in [0, 1].
    float Value();
    /// Integer in [a, b); returns a when b <= a.
    int Range(int a, int b);
    /// Float in [a, b] (both ends included); high-to-low gives a value between the two.
    float Range(float a, float b);

  private:
    uint32_t s_[4]{};
};

}  // namespace eng
