/*
 * Turns linear progress into eased progress with closed formulas, and maps each curve to a name
 * and back. Evaluate pins both ends before it picks a formula, so the formulas only see values
 * strictly between 0 and 1. The name table is indexed by the enum value, which ties its order to
 * the declaration of Ease.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
// The usual overshoot of the Back curves (about 10 % past the end).
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1 where they join: t = 0.5 falls in the second, becomes 0.5 - 1.5 /
// 2.75 = -0.04545 and gives 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A new curve needs its name at the same index as its enumerator, or names resolve to the wrong
// curve.
constexpr std::array<std::string_view, 15> kNames = {
    "Linear",   "InSine",     "OutSine", "InOutSine", "InQuad",    "OutQuad",    "InOutQuad", "InCubic",
    "OutCubic", "InOutCubic", "InBack",  "OutBack",   "InOutBack", "OutElastic", "OutBounce"};

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // OutElastic's formula would end near 1.0005, so the exact 1 has to come from here.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1.0f - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1.0f - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InBack:
            // Dips below 0 first: t = 0.5 gives 0.3377 - 0.4254 = -0.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1.0f;
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached for a value outside the enumerators, which then acts as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

// Compares exactly, including case, so "linear" is not found.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace eng
