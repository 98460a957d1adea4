#pragma once
// Math helpers over GLM with the engine's conventions: left-handed world (+x right, +y up, +z forward),
// Euler angles in degrees applied as q = yaw(y) * pitch(x) * roll(z), read back in [0, 360).
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// Colour as r, g, b, a in 0..1.
using Color = glm::vec4;

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
/// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
/// Critically damped spring towards target (no speed cap). `velocity` is updated in place.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
float Sign(float v);  ///< 1 for v >= 0, else -1
bool Approximately(float a, float b);
/// Wraps an angle in degrees into [0, 360).
float Repeat360(float degrees);
}  // namespace Mathf

namespace Vector3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};

float Distance(const Vec3& a, const Vec3& b);
float Magnitude(const Vec3& v);
/// Unit vector, or zero for a (near) zero vector.
Vec3 Normalized(const Vec3& v);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
/// Unsigned angle in degrees between two directions.
float Angle(const Vec3& a, const Vec3& b);
}  // namespace Vector3

namespace Rotation {
/// Rotation from Euler angles in degrees: roll z first, then pitch x, then yaw y.
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);
/// Rotation whose forward (+z) is `forward` and whose up lies towards `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vector3::up);
Quat AngleAxis(float degrees, const Vec3& axis);
Quat Slerp(const Quat& a, const Quat& b, float t);
float Angle(const Quat& a, const Quat& b);
inline const Quat identity{1, 0, 0, 0};
}  // namespace Rotation

/// Translation * rotation * scale.
Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);

}  // namespace eng
