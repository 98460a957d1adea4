/*
 * Works out filter coefficients, then finishes whole buffers of float samples and turns them into
 * clips. Set only prepares a filter, and Process then takes the samples one by one. Normalize
 * belongs before ToClip, which flattens whatever still exceeds full scale.
 */
#include "tools/gen-sounds/dsp.h"

#include <algorithm>

namespace gen {

void Biquad::Set(Type type, double freq, double q, double rate) {
    // Staying strictly between 0 and half the rate keeps sin(w) above zero, so alpha is positive
    // for any positive q.
    const double w = 2.0 * kPi * std::clamp(freq, 1.0, rate * 0.49) / rate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            b2 = b0;
            break;
        case Type::HighPass:
            b0 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            b2 = b0;
            break;
        case Type::BandPass:  // 0 dB peak gain
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here spares Process the division. The filter's past samples are left alone,
    // so a sweep can call Set between samples.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
}

void Normalize(std::vector<float>& s, double peak) {
    float m = 0.f;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0.f) return;
    const float k = static_cast<float>(peak / m);
    for (float& v : s) v *= k;
}

void FadeOut(std::vector<float>& s, double seconds, int rate) {
    const size_t n = std::min(s.size(), static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < n; ++i) {
        // i = 0 is the last sample: exactly zero.
        s[s.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / n));
    }
}

void AddCircular(std::vector<float>& dst, size_t start, const std::vector<float>& src, double gain) {
    const size_t n = dst.size();
    // With 10 samples in dst and start 8, four source samples land at 8, 9, 0 and 1.
    for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % n] += static_cast<float>(src[i] * gain);
}

eng::ClipData ToClip(const char* name, const std::vector<float>& s, int rate) {
    eng::ClipData c;
    c.name = name;
    c.channels = 1;
    c.sampleRate = rate;
    c.pcm.reserve(s.size());
    // The clamp keeps the rounded value within int16_t; 0.5 becomes 16384.
    for (float v : s) c.pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)));
    return c;
}

}  // namespace gen
