#pragma once
// The snap animation's progress curve: one cubic Hermite segment between two keys.
namespace Container::UI {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< slope arriving at the key, value per second
    float outTangent = 0;  ///< slope leaving the key, value per second
};

struct TwoKeyCurve {
    CurveKey first;
    CurveKey second;

    /// The value at time t: the first key's value before it, the second's after it, and in between
    /// (3u^2 - 2u^3) + d*m0*(u^3 - 2u^2 + u) + d*m1*(u^3 - u^2) with d the span, u the share of it, m0
    /// the first key's out-tangent and m1 the second key's in-tangent (value 0 -> 1 keys).
    [[nodiscard]] float Evaluate(float t) const {
        const float d = second.time - first.time;
        if (d <= 0 || t >= second.time) return second.value;
        if (t <= first.time) return first.value;
        const float u = (t - first.time) / d;
        const float u2 = u * u, u3 = u2 * u;
        const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
        return h00 * first.value + h10 * d * first.outTangent + h01 * second.value +
               h11 * d * second.inTangent;
    }
};

}  // namespace Container::UI
