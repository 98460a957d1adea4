// One engine frame with 1,000 objects, each with an updating component, and 1,000 running routines.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/figure.h"
#include "engine/core/core.h"

namespace {
// Update and the routine both change angle, so each object gives the frame component work and
// routine work.
class Spinner : public eng::ComponentT<Spinner> {
    SF_COMPONENT(Spinner)
  public:
    float angle = 0;
    void Update() override {
        angle += 90.0f * eng::Time::deltaTime();
        transform().localRotation = eng::Rotation::Euler(0, angle, 0);
    }
    // Never returns, so the number of live routines stays constant while frames are timed.
    eng::Routine CoTick() {
        for (;;) {
            // About three frames of 1/60 s; in between, the routine only waits.
            co_await eng::Wait::Seconds{0.05f};
            angle += 1;
        }
    }
};

// The engine and its objects are built outside the timed loop, anew for each call by the benchmark
// library.
void BM_EngineFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "sf-bench-core";
    eng::Engine engine(eng::EngineDesc{.dataDir = dir.string()});
    for (int i = 0; i < 1000; ++i) {
        auto* g = eng::GameObject::Create("o" + std::to_string(i));
        auto* s = g->AddComponent<Spinner>();
        s->StartCoroutine(s->CoTick());
    }
    // Runs the first frames untimed, so start-up work stays out of the figure.
    engine.RunFrames(10);
    for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
    state.counters["objects"] = engine.liveObjectCount();
    state.counters["routines"] = engine.liveRoutineCount();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    return bench::FigureMain(
        argc, argv, {{"BM_EngineFrame", {"engine frame, 1,000 objects + 1,000 routines", "< 500 us"}}});
}
