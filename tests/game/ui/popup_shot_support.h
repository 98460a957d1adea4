#pragma once
// Screenshots of the UI kit through the real renderer: an offscreen GL ES 3 window at 720 x 1280
// (SDL's offscreen driver, no display), the whole runtime with that renderer, the dark table as the
// camera's background and a stand-in game screen (board, stones, counters) to draw over. PNGs go to
// the test's temp folder and, when STONEFLICK_SHOT_DIR is set, there too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/core.h"
#include "engine/platform/window.h"
#include "engine/render/camera_component.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_platform.h"

namespace shottest {

inline constexpr float kDt = 1.0f / 64.0f;

// Members are destroyed in reverse: the engine (whose UI bridge owns textures) before the renderer
// and the window.
class ShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        muted_ = eng::Log::SetMuted(true);
        const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
        setenv("LP_NUM_THREADS", cores.c_str(), 0);
        auto w = eng::Window::Create(
            {.width = 720, .height = 1280, .resizable = false, .vsync = false, .offscreen = true});
        ASSERT_NE(w.window, nullptr) << "cannot create an offscreen GL ES 3 window: " << w.error;
        window_ = std::move(w.window);
        ASSERT_EQ(window_->DrawableSize(), (eng::Size2i{720, 1280}));
        auto r = eng::Renderer::Create();
        ASSERT_NE(r.renderer, nullptr) << r.error;
        renderer_ = std::move(r.renderer);

        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("shot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        engine = std::make_unique<eng::Engine>(eng::EngineDesc{
            .seed = 1, .dataDir = (dir_ / "data").string(), .resourceDir = STONEFLICK_SOURCE_DIR "/resources"});
        eng::InstallRuntime(*engine, {.renderer = renderer_.get()});
        eng::RenderSystem::Find()->SetScreenSize({720, 1280});
        auto* cam = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
        cam->clearFlags = eng::ClearMode::Gradient;
        cam->backgroundColor = eng::Hex("#2B2A33");
        cam->backgroundColorBottom = eng::Hex("#1F1E25");
    }
    void TearDown() override {
        engine.reset();
        renderer_.reset();
        window_.reset();
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        eng::Log::SetMuted(muted_);
    }

    void StartLocalization(const std::string& language) {
        Container::Localization::OverrideDeviceLanguage(language);
        eng::GameObject::Create("Localization")->AddComponent<Container::Localization::LocalizationManager>();
        Frames(1);
    }
    void Frames(int n) { engine->RunFrames(n, kDt); }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    /// Draws a frame and reads it back.
    eng::Image Grab() {
        Frames(1);
        return renderer_->ReadPixels({}, {720, 1280});
    }
    /// Draws a frame, saves it under `name` and returns it.
    eng::Image Shot(const std::string& name) {
        eng::Image img = Grab();
        const auto path = dir_ / name;
        EXPECT_TRUE(eng::SavePng(img, path.string())) << path;
        if (const char* out = std::getenv("STONEFLICK_SHOT_DIR"); out && out[0]) {
            std::filesystem::create_directories(out);
            EXPECT_TRUE(eng::SavePng(img, (std::filesystem::path(out) / name).string()));
        }
        return img;
    }

    /// Mean colour (0..255) of a small block around a point given from the top-left, as designed.
    static glm::vec4 At(const eng::Image& img, float x, float yFromTop, int r = 2) {
        return img.MeanAtScreen(static_cast<int>(x), static_cast<int>(1279 - yFromTop), r);
    }
    static float Luma(glm::vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
    static void ExpectColor(glm::vec4 got, const char* hex, float tol, const char* what) {
        const eng::Color want = eng::Hex(hex) * 255.0f;
        EXPECT_NEAR(got.r, want.r, tol) << what;
        EXPECT_NEAR(got.g, want.g, tol) << what;
        EXPECT_NEAR(got.b, want.b, tol) << what;
    }
    /// Pixels in a box (from the top-left) that differ clearly from `background`: glyphs drawn there.
    static int InkIn(const eng::Image& img, float x0, float y0, float x1, float y1, const char* background) {
        const eng::Color bg = eng::Hex(background) * 255.0f;
        int n = 0;
        for (float y = y0; y < y1; y += 2)
            for (float x = x0; x < x1; x += 2) {
                const glm::vec4 c = At(img, x, y, 0);
                n += std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 90 ? 1 : 0;
            }
        return n;
    }

    /// A stand-in game screen on a canvas of its own (drawn below the services): a Go board with
    /// stones, and the two sides' counters at the top.
    void BuildGameScreen() {
        eng::GameObject* canvas = eng::Ui::CreateCanvas("Game", 0);
        const eng::RectDesc board = eng::Ui::Centered({640, 640}, {0, -40});
        eng::Ui::CreateImage("BoardEdge", canvas, eng::Ui::Centered({660, 660}, {0, -46}), eng::Hex("#9C7543"),
                             eng::Sprites::Rounded(14), eng::ImageType::Sliced);
        eng::GameObject* wood = eng::Ui::CreateImage("Board", canvas, board, eng::Hex("#D9B77E"),
                                                     eng::Sprites::Rounded(10), eng::ImageType::Sliced)->gameObject();
        for (int i = 0; i < 9; ++i) {
            const float p = 40 + i * 70.0f;
            eng::Ui::CreateImage("H", wood, {{0, 1}, {0, 1}, {0, 0.5f}, {40, -p}, {560, 2}}, eng::Hex("#8A6A3E"));
            eng::Ui::CreateImage("V", wood, {{0, 1}, {0, 1}, {0.5f, 1}, {p, -40}, {2, 560}}, eng::Hex("#8A6A3E"));
        }
        const int black[][2] = {{2, 2}, {3, 5}, {6, 3}, {5, 6}, {1, 6}};
        const int white[][2] = {{4, 2}, {2, 4}, {6, 6}, {7, 1}, {4, 7}};
        const auto stone = [&](int cx, int cy, const char* fill) {
            eng::Ui::CreateImage("Shade", wood, {{0, 1}, {0, 1}, {0.5f, 0.5f}, {40 + cx * 70.0f + 3, -(40 + cy * 70.0f) - 4}, {60, 60}},
                                 eng::Hex("#00000055"), eng::Sprites::Circle());
            eng::Ui::CreateImage("Stone", wood, {{0, 1}, {0, 1}, {0.5f, 0.5f}, {40 + cx * 70.0f, -(40 + cy * 70.0f)}, {60, 60}},
                                 eng::Hex(fill), eng::Sprites::Circle());
        };
        for (auto& s : black) stone(s[0], s[1], "#26262B");
        for (auto& s : white) stone(s[0], s[1], "#F2F0EA");
        const auto counter = [&](const char* name, float x, const char* fill, const char* text) {
            eng::GameObject* chip = eng::Ui::CreateImage(name, canvas, eng::Ui::AnchoredAt({x, 1}, {0, -60}, {200, 84}),
                                                         eng::WithAlpha(eng::Hex("#000000"), 0.35f),
                                                         eng::Sprites::Rounded(16), eng::ImageType::Sliced)->gameObject();
            eng::Ui::CreateImage("Ring", chip, eng::Ui::AnchoredAt({0, 0.5f}, {50, 0}, {50, 50}), eng::Hex("#C49A5A"),
                                 eng::Sprites::Circle());
            eng::Ui::CreateImage("Marker", chip, eng::Ui::AnchoredAt({0, 0.5f}, {53, 0}, {44, 44}), eng::Hex(fill),
                                 eng::Sprites::Circle());
            auto* t = eng::Ui::CreateLabel("Count", chip, eng::Ui::Stretch(84, 0, 16, 0),
                                           {.text = text, .fontSize = 52, .color = eng::Hex("#FFF8EC"), .bold = true});
            t->outlineWidth = 2;
        };
        counter("Black", 0.2f, "#26262B", "5");
        counter("White", 0.8f, "#F2F0EA", "5");
    }

    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<eng::Engine> engine;

private:
    std::filesystem::path dir_;
    bool muted_ = false;
};

}  // namespace shottest
