// The table view over 1,000 items, as the development gallery shows it: the cost of the recycling a
// scroll event asks for, with the rows it keeps alive. A fling moves a few rows a frame; a jump from one
// end of the list to the other walks every row past the band one step at a time. Goals: a fling's
// recycling well under a millisecond, the worst jump under a frame at 60 fps (16 ms), on one core.
//   taskset -c 0 build/bench/bench/bench_table_view
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "figure.h"
#include "game/game.h"
#include "game/ui/table_view_sample.h"

namespace {

using namespace eng;
using Container::UI::UITableViewControllerSample;

struct Scene {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "sf-bench-table";
    Engine engine{EngineDesc{.seed = 1, .dataDir = dir.string()}};
    UITableViewControllerSample* list = nullptr;
    ScrollView* scroll = nullptr;

    Scene() {
        Log::SetMuted(true);  // the rows' "Create : n" lines
        InstallRuntime(engine);
        game::RegisterGameTypes();
        if (auto* ui = UiSystem::Find()) ui->SetScreenSize({720, 1280});
        GameObject* canvas = Ui::CreateCanvas("Bench");
        list = Container::UI::BuildTableViewSample(canvas, Ui::Stretch(40, 140, 40, 140));
        list->itemCount = 1000;
        engine.RunFrames(2);
        scroll = list->CachedScrollRect();
    }
    [[nodiscard]] float ContentY() const { return scroll->content->anchoredPosition.y; }
};

Scene& TheScene() {
    static Scene s;
    return s;
}

// One scroll event of a fling: the content 60 units (half a row) further, back and forth over the list.
void BM_FlingStep(benchmark::State& state) {
    Scene& s = TheScene();
    RectTransform* content = s.scroll->content.Get();
    float step = 60;
    for (auto _ : state) {
        if (content->anchoredPosition.y > 100000 || content->anchoredPosition.y < 0) step = -step;
        content->anchoredPosition.y += step;
        s.list->OnScrollPosChanged(s.scroll->normalizedPosition());
    }
    state.counters["rows"] = static_cast<double>(s.list->cells.size());
}
BENCHMARK(BM_FlingStep)->Unit(benchmark::kMicrosecond);

// One scroll event after a jump from one end of the list to the other.
void BM_JumpEndToEnd(benchmark::State& state) {
    Scene& s = TheScene();
    bool toEnd = true;
    for (auto _ : state) {
        s.scroll->SetVerticalNormalizedPosition(toEnd ? 0.0f : 1.0f);
        s.list->OnScrollPosChanged(s.scroll->normalizedPosition());
        toEnd = !toEnd;
    }
    state.counters["rows"] = static_cast<double>(s.list->cells.size());
}
BENCHMARK(BM_JumpEndToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::FigureReporter reporter(
        {{"BM_FlingStep", {"Table view, 1,000 items: recycling of one fling step", "< 1000 us"}},
         {"BM_JumpEndToEnd", {"Table view, 1,000 items: recycling after a jump end to end", "< 16000 us"}}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::PrintFigure("Table view, 1,000 items: rows alive",
                       static_cast<double>(TheScene().list->cells.size()), "rows", "<= 12");
    return 0;
}
