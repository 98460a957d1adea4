#pragma once
// Frame clock of the current engine context.

namespace eng {

struct Clock {
    float deltaTime = 0;          ///< unscaled * timeScale, this frame
    float unscaledDeltaTime = 0;  ///< real (or fixed) frame time, capped at kMaxDelta
    double time = 0;              ///< game seconds since start (stands still at time scale 0)
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    long long frameCount = 0;
    /// Fixed steps completed since the engine started: during a FixedUpdate, the index of the step about
    /// to run. Replays name the step of each shot by it.
    long long fixedStepCount = 0;
    bool inFixedStep = false;
    static constexpr float kMaxDelta = 0.333f;
};

/// Accessors for game code.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
float realtimeSinceStartup();
float timeScale();
void SetTimeScale(float s);
float fixedDeltaTime();
long long frameCount();
}  // namespace Time

}  // namespace eng
