#pragma once
// The runtime fixture (support/runtime_test.h: a fresh headless engine per test, the render subsystem
// without GL so the camera math works, 1/64 s frames so tween times and pan steps fall on exact values)
// with the orbit camera rig, two-finger gestures written as input scripts, and the smooth-damp of the
// engine contract written out by hand to check the camera's smoothing against.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/camera_component.h"
#include "engine/runtime/runtime.h"
#include "game/camera/camera.h"
#include "support/runtime_test.h"
#include "support/script_events.h"

namespace camtest {

inline constexpr float kDt = sftest::kFrameDt;

using sftest::TouchEvent;

/// The smooth-damp of the engine contract, step by step as written there (critically damped, no cap).
inline float RefDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    if ((target - current) * (result - target) > 0.0f) {
        result = target;
        velocity = (result - target) / dt;
    }
    return result;
}

inline eng::Vec3 RefDamp(const eng::Vec3& current, const eng::Vec3& target, eng::Vec3& velocity,
                         float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const eng::Vec3 change = current - target;
    const eng::Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    eng::Vec3 result = target + (change + temp) * e;
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = (result - target) / dt;
    }
    return result;
}

/// One frame of a two-finger gesture: how far each finger moves in it, in pixels.
struct Step {
    eng::Vec2 dA{0, 0};
    eng::Vec2 dB{0, 0};
};

/// Counts the camera's calls, standing in for the stage target follower on the camera object.
class FollowerProbe : public eng::ComponentT<FollowerProbe>, public Common::IPivotFollower {
    SF_COMPONENT(FollowerProbe)
  public:
    int freed = 0;
    void FreeTarget() override { ++freed; }
};

class OrbitCameraTest : public sftest::RuntimeTest {
  protected:
    OrbitCameraTest() : RuntimeTest("camera_") {}

    void SetUp() override {
        RuntimeTest::SetUp();
        input = eng::InputSystem::Find();
        cam = nullptr;
        pivot = nullptr;
        cameraObject = nullptr;
    }

    /// Round tuning numbers so that pan and zoom steps are exact: 16 x 1/64 = 1/4 unit per pixel.
    static Common::OrbitCameraDesc TestRig() {
        Common::OrbitCameraDesc d;
        d.distance = 20;
        d.pitch = 50;
        d.zoomSpeed = 16;
        d.panSpeed = 16;
        d.zoomMin = 5;
        d.zoomMax = 40;
        return d;
    }
    void Build(const Common::OrbitCameraDesc& d = TestRig()) {
        cameraObject = Common::BuildOrbitCamera(d);
        cam = cameraObject->GetComponent<Common::MultiTouchCamera>();
        pivot = cam->m_Target.Get();
    }
    /// Puts the pivot at `p` and makes it rest there (its goal is where it stands).
    void RestPivotAt(const eng::Vec3& p) {
        pivot->transform().SetPosition(p);
        cam->targetPosition = p;
    }

    double Now() const { return engine->clock().unscaledTime; }

    /// Scripts two fingers from the next frame on: both go down at a and b (frame 0), each step moves them
    /// in one frame (frames 1..n), and with `lift` both go up in frame n + 1.
    void TwoFingers(eng::Vec2 a, eng::Vec2 b, const std::vector<Step>& steps, bool lift = true) {
        std::vector<eng::ScriptEvent> ev;
        const double t0 = Now();
        ev.push_back(TouchEvent(t0, 0, eng::TouchPhase::Began, a));
        ev.push_back(TouchEvent(t0, 1, eng::TouchPhase::Began, b));
        for (size_t i = 0; i < steps.size(); ++i) {
            const double t = t0 + static_cast<double>(i + 1) * kDt;
            a += steps[i].dA;
            b += steps[i].dB;
            if (steps[i].dA != eng::Vec2(0)) ev.push_back(TouchEvent(t, 0, eng::TouchPhase::Moved, a));
            if (steps[i].dB != eng::Vec2(0)) ev.push_back(TouchEvent(t, 1, eng::TouchPhase::Moved, b));
        }
        if (lift) {
            const double t = t0 + static_cast<double>(steps.size() + 1) * kDt;
            ev.push_back(TouchEvent(t, 0, eng::TouchPhase::Ended, a));
            ev.push_back(TouchEvent(t, 1, eng::TouchPhase::Ended, b));
        }
        input->SetScript(ev);
    }
    /// The same gesture repeated: `frames` frames each moving the fingers by `step`.
    void TwoFingersRepeated(eng::Vec2 a, eng::Vec2 b, Step step, int frames, bool lift = true) {
        TwoFingers(a, b, std::vector<Step>(static_cast<size_t>(frames), step), lift);
    }

    eng::InputSystem* input = nullptr;
    eng::GameObject* cameraObject = nullptr;
    Common::MultiTouchCamera* cam = nullptr;
    eng::GameObject* pivot = nullptr;
};

/// Vectors equal within a tolerance, with a readable failure.
inline ::testing::AssertionResult Near(const eng::Vec3& a, const eng::Vec3& b, float tol = 1e-4f) {
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

}  // namespace camtest
