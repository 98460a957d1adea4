/*
 * Scalar, vector and rotation helpers on top of glm, taking and returning angles in degrees.
 * Nothing is stored between calls: both SmoothDamp versions keep their state in the caller's
 * velocity, which must be passed back each step. Euler and ToEuler share one axis order, so a
 * change to one needs the matching change in the other.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace Mathf {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    // Snapping within the last step prevents overshoot: from 2 to 10 by 3 gives 5, 8, then 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Critically damped spring step: e approximates exp(-x) with a polynomial, so a large dt still
    // decays instead of blowing up.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // Overshoot guard: target - current and result - target of the same (non-zero) sign.
    const float toTarget = target - current, past = result - target;
    if ((toTarget > 0.0f && past > 0.0f) || (toTarget < 0.0f && past < 0.0f)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0.0f;
    }
    return result;
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
    // The tolerance is 1e-6 up to magnitude 1 and relative above it: about 0.001 at 1000.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

float Repeat360(float d) {
    // fmod keeps the sign, so -90 needs the added turn to become 270. A tiny negative such as
    // -1e-9 rounds to exactly 360 there, which the second test folds to 0.
    float r = std::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace Mathf

namespace Vector3 {
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float Magnitude(const Vec3& v) { return glm::length(v); }
Vec3 Normalized(const Vec3& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vec3(0);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vec3 MoveTowards(const Vec3& c, const Vec3& t, float maxDelta) {
    Vec3 d = t - c;
    float m = glm::length(d);
    // The zero test matters for a negative maxDelta, where dividing by m would yield NaN.
    if (m <= maxDelta || m == 0.0f) return t;
    return c + d / m * maxDelta;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    Vec3 result = target + (change + temp) * e;
    // Overshoot guard along the line from current to target.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : Vec3(0);
    }
    return result;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float m = glm::length(v);
    return m > maxLength && m > 0 ? v / m * maxLength : v;
}

float Angle(const Vec3& a, const Vec3& b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
}  // namespace Vector3

namespace Rotation {
Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, Vector3::Normalized(axis));
}

Quat Euler(float x, float y, float z) {
    // Applied right to left: the turn about z first, then x, then y.
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}
Quat Euler(const Vec3& d) { return Euler(d.x, d.y, d.z); }

Vec3 ToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    Vec3 fwd = q * Vector3::forward, up = q * Vector3::up, right = q * Vector3::right;
    float sx = Mathf::Clamp(-fwd.y, -1.0f, 1.0f);
    // asin yields -90 to 90 degrees, so other pitches return as an equivalent triple: (100, 0, 0)
    // reads back as (80, 180, 180).
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(fwd.x, fwd.z);
        z = std::atan2(right.y, up.y);
    } else {  // looking straight up or down: roll folds into yaw
        z = 0.0f;
        y = std::atan2(-right.z, right.x);
    }
    return {Mathf::Repeat360(x * Mathf::Rad2Deg), Mathf::Repeat360(y * Mathf::Rad2Deg),
            Mathf::Repeat360(z * Mathf::Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& upHint) {
    Vec3 z = Vector3::Normalized(forward);
    if (glm::length(z) == 0.0f) return identity;
    Vec3 x = glm::cross(upHint, z);
    // An upHint parallel to forward gives no side axis; world up replaces it, or right when
    // forward is itself nearly vertical.
    if (glm::length(x) < 1e-6f) x = glm::cross(std::fabs(z.y) < 0.9f ? Vector3::up : Vector3::right, z);
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped and the angle
    // stays within 0 to 180.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}
}  // namespace Rotation

Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
    // Scaling the columns of the rotation equals R * S, so points are scaled, then rotated, then
    // moved.
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1.0f);
    return m;
}

}  // namespace eng
