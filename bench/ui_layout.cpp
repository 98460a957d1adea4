// UI frame cost: layout and draw-list building of one canvas with 500 text labels and 500 images,
// and the draw calls left after the renderer's batching. Goal: under 2 ms a frame on one core.
//   taskset -c 0 build/ui/bench/bench_ui_layout
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/sprite_batch.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_render_bridge.h"
#include "figure.h"

namespace {

using namespace eng;

struct Scene {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "sf-bench-ui";
    Engine engine{EngineDesc{.seed = 1, .dataDir = dir.string()}};
    UiSystem& ui = InstallUi(engine);
    std::vector<Text*> labels;

    Scene() {
        ui.SetScreenSize({720, 1280});
        GameObject* canvas = Ui::CreateCanvas("Bench");
        // 20 columns x 25 rows of cells, each an image with a label over it: all on screen.
        GameObject* grid = Ui::CreateElement("Grid", canvas, Ui::Stretch());
        auto* g = grid->AddComponent<GridLayoutGroup>();
        g->cellSize = {34, 44};
        g->spacing = {2, 2};
        g->padding = Padding::All(4);
        for (int i = 0; i < 500; ++i) {
            // Half plain rectangles, half nine-sliced rounded ones (9 quads each).
            const bool rounded = i % 2 == 0;
            UiImage* img = Ui::CreateImage("Cell", grid, Ui::Centered({34, 44}), Hex("#E6D5B8"),
                                           rounded ? Sprites::Rounded(8) : "",
                                           rounded ? ImageType::Sliced : ImageType::Simple);
            labels.push_back(Ui::CreateLabel(
                "Label", img->gameObject(), Ui::Stretch(),
                {.text = i % 3 == 0 ? "돌" + std::to_string(i) : "S" + std::to_string(i), .fontSize = 14}));
        }
        engine.RunFrames(2);  // glyphs rasterised, layout settled
    }
};

Scene& TheScene() {
    static Scene s;
    return s;
}

void Counters(benchmark::State& state, UiSystem& ui) {
    SpriteBatch batch;
    FillSpriteBatch(
        ui.drawList(),
        [](uint32_t page) {
            return TextureHandle{page, 1};
        },
        batch);
    state.counters["quads"] = static_cast<double>(ui.drawList().quads().size());
    state.counters["ui_runs"] = static_cast<double>(ui.drawList().commands().size());
    state.counters["draw_calls"] = static_cast<double>(batch.BuildDraws().size());
}

// A still frame: layout of 1001 elements and the draw list from cached text layouts.
void BM_LayoutAndDrawList(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.ui.BuildDrawList();
        benchmark::DoNotOptimize(s.ui.drawList().quads().data());
    }
    Counters(state, s.ui);
}
BENCHMARK(BM_LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// The same with 50 labels changing their text every frame (counters, timers).
void BM_LayoutAndDrawListWithChangingText(benchmark::State& state) {
    Scene& s = TheScene();
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i)
            s.labels[static_cast<size_t>(i * 10)]->text = std::to_string((frame + i) % 1000);
        ++frame;
        s.ui.BuildDrawList();
        benchmark::DoNotOptimize(s.ui.drawList().quads().data());
    }
    Counters(state, s.ui);
}
BENCHMARK(BM_LayoutAndDrawListWithChangingText)->Unit(benchmark::kMicrosecond);

// What the renderer's side adds on the CPU: the quads into a sprite batch and its merged draws.
void BM_SpriteBatching(benchmark::State& state) {
    Scene& s = TheScene();
    s.ui.BuildDrawList();
    SpriteBatch batch;
    for (auto _ : state) {
        batch.Clear();
        FillSpriteBatch(
            s.ui.drawList(),
            [](uint32_t page) {
                return TextureHandle{page, 1};
            },
            batch);
        benchmark::DoNotOptimize(batch.BuildDraws());
    }
    Counters(state, s.ui);
}
BENCHMARK(BM_SpriteBatching)->Unit(benchmark::kMicrosecond);

size_t DrawCallsAfterBatching() {
    Scene& s = TheScene();
    s.ui.BuildDrawList();
    SpriteBatch batch;
    FillSpriteBatch(
        s.ui.drawList(),
        [](uint32_t page) {
            return TextureHandle{page, 1};
        },
        batch);
    return batch.BuildDraws().size();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::FigureReporter reporter(
        {{"BM_LayoutAndDrawList", {"UI frame, 500 labels + 500 images", "< 2000 us"}},
         {"BM_LayoutAndDrawListWithChangingText",
          {"UI frame, 500 labels + 500 images, 50 texts changing", "< 2000 us"}}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::PrintFigure("UI draw calls after batching, 500 labels + 500 images",
                       static_cast<double>(DrawCallsAfterBatching()), "calls", "<= 3");
    return 0;
}
