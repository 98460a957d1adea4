#pragma once
// Screenshots of the game's UI through the real renderer: an offscreen GL ES 3 window at 720 x 1280
// (no display), the whole runtime drawing with that renderer, the dark table as the camera's
// background, and a stand-in game screen (board, stones, counters) to draw over. PNGs go to the
// test's temp folder and, when STONEFLICK_SHOT_DIR is set, there too. Needs the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui.h"
#include "support/game/service_test.h"
#include "support/offscreen_shot.h"

namespace sftest {

class ShotTest : public ServiceTest {
  protected:
    ShotTest() : ServiceTest("shotdata_") {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenOffscreen({720, 1280}, window_, renderer_));
        ASSERT_EQ(window_->DrawableSize(), (eng::Size2i{720, 1280}));
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("shot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        runtime.renderer = renderer_.get();
        ServiceTest::SetUp();
        eng::RenderSystem::Find()->SetScreenSize({720, 1280});
        auto* cam = eng::GameObject::Create("Camera")->AddComponent<eng::Camera>();
        cam->clearFlags = eng::ClearMode::Gradient;
        cam->backgroundColor = eng::Hex("#2B2A33");
        cam->backgroundColorBottom = eng::Hex("#1F1E25");
    }
    // The engine (whose UI bridge owns textures) goes before the renderer and the window.
    void TearDown() override {
        ServiceTest::TearDown();
        renderer_.reset();
        window_.reset();
    }

    /// Draws a frame and reads it back.
    eng::Image Grab() {
        Frames(1);
        return renderer_->ReadPixels({}, {720, 1280});
    }
    /// Draws a frame, saves it under `name` and returns it.
    eng::Image Shot(const std::string& name) {
        eng::Image img = Grab();
        SaveShot(img, dir_, name);
        return img;
    }

    /// A stand-in game screen on a canvas of its own (drawn below the services): a Go board with
    /// stones, and the two sides' counters at the top.
    void BuildGameScreen() {
        eng::GameObject* canvas = eng::Ui::CreateCanvas("Game", 0);
        const eng::RectDesc board = eng::Ui::Centered({640, 640}, {0, -40});
        eng::Ui::CreateImage("BoardEdge", canvas, eng::Ui::Centered({660, 660}, {0, -46}),
                             eng::Hex("#9C7543"), eng::Sprites::Rounded(14), eng::ImageType::Sliced);
        eng::GameObject* wood = eng::Ui::CreateImage("Board", canvas, board, eng::Hex("#D9B77E"),
                                                     eng::Sprites::Rounded(10), eng::ImageType::Sliced)
                                    ->gameObject();
        for (int i = 0; i < 9; ++i) {
            const float p = 40 + i * 70.0f;
            eng::Ui::CreateImage("H", wood, {{0, 1}, {0, 1}, {0, 0.5f}, {40, -p}, {560, 2}},
                                 eng::Hex("#8A6A3E"));
            eng::Ui::CreateImage("V", wood, {{0, 1}, {0, 1}, {0.5f, 1}, {p, -40}, {2, 560}},
                                 eng::Hex("#8A6A3E"));
        }
        const int black[][2] = {{2, 2}, {3, 5}, {6, 3}, {5, 6}, {1, 6}};
        const int white[][2] = {{4, 2}, {2, 4}, {6, 6}, {7, 1}, {4, 7}};
        const auto stone = [&](int cx, int cy, const char* fill) {
            eng::Ui::CreateImage(
                "Shade", wood,
                {{0, 1}, {0, 1}, {0.5f, 0.5f}, {40 + cx * 70.0f + 3, -(40 + cy * 70.0f) - 4}, {60, 60}},
                eng::Hex("#00000055"), eng::Sprites::Circle());
            eng::Ui::CreateImage(
                "Stone", wood,
                {{0, 1}, {0, 1}, {0.5f, 0.5f}, {40 + cx * 70.0f, -(40 + cy * 70.0f)}, {60, 60}},
                eng::Hex(fill), eng::Sprites::Circle());
        };
        for (auto& s : black) stone(s[0], s[1], "#26262B");
        for (auto& s : white) stone(s[0], s[1], "#F2F0EA");
        const auto counter = [&](const char* name, float x, const char* fill, const char* text) {
            eng::GameObject* chip =
                eng::Ui::CreateImage(name, canvas, eng::Ui::AnchoredAt({x, 1}, {0, -60}, {200, 84}),
                                     eng::WithAlpha(eng::Hex("#000000"), 0.35f), eng::Sprites::Rounded(16),
                                     eng::ImageType::Sliced)
                    ->gameObject();
            eng::Ui::CreateImage("Ring", chip, eng::Ui::AnchoredAt({0, 0.5f}, {50, 0}, {50, 50}),
                                 eng::Hex("#C49A5A"), eng::Sprites::Circle());
            eng::Ui::CreateImage("Marker", chip, eng::Ui::AnchoredAt({0, 0.5f}, {53, 0}, {44, 44}),
                                 eng::Hex(fill), eng::Sprites::Circle());
            auto* t = eng::Ui::CreateLabel(
                "Count", chip, eng::Ui::Stretch(84, 0, 16, 0),
                {.text = text, .fontSize = 52, .color = eng::Hex("#FFF8EC"), .bold = true});
            t->outlineWidth = 2;
        };
        counter("Black", 0.2f, "#26262B", "5");
        counter("White", 0.8f, "#F2F0EA", "5");
    }

    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;

  private:
    std::filesystem::path dir_;
};

}  // namespace sftest
