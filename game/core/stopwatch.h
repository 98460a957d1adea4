#pragma once
// A stopwatch on the engine's unscaled clock: real time in a windowed run, the fixed frame time in a
// headless one, so that a scripted drag always measures the same and a replay gives the same shot.
#include "engine/core/engine.h"

class Stopwatch {
  public:
    void Start() {
        if (running_) return;
        running_ = true;
        startedAt_ = Now();
    }
    void Stop() {
        if (!running_) return;
        accumulated_ += Now() - startedAt_;
        running_ = false;
    }
    void Reset() {
        running_ = false;
        accumulated_ = 0;
    }
    bool IsRunning() const { return running_; }
    /// Whole milliseconds measured so far.
    long long ElapsedMilliseconds() const {
        double s = accumulated_ + (running_ ? Now() - startedAt_ : 0.0);
        // A hair of slack so that 18 frames of 1/60 s read as 300 ms, not 299.
        return static_cast<long long>(s * 1000.0 + 1e-6);
    }

  private:
    static double Now() { return eng::Engine::Current().clock().realtimeSinceStartup; }
    bool running_ = false;
    double startedAt_ = 0;
    double accumulated_ = 0;
};
