// The progress overlay at half of a load, and the spinner overlay, drawn by the real renderer
// offscreen over a stand-in screen and checked on their pixels.
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/platform/window.h"
#include "engine/render/camera_component.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "loading_test_support.h"

namespace loadingtest {
namespace {

// Members go in reverse: the engine (whose UI bridge owns textures) before the renderer and window.
class LoadingShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Container::Localization::OverrideDeviceLanguage("Korean");
        muted_ = eng::Log::SetMuted(true);
        const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
        setenv("LP_NUM_THREADS", cores.c_str(), 0);
        auto w = eng::Window::Create({.width = 720, .height = 1280, .resizable = false, .vsync = false, .offscreen = true});
        ASSERT_NE(w.window, nullptr) << "cannot create an offscreen GL ES 3 window: " << w.error;
        window_ = std::move(w.window);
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
        eng::GameObject::Create("Localization")->AddComponent<Container::Localization::LocalizationManager>();
        // A lobby-like screen behind: a wooden card and a primary button.
        eng::GameObject* canvas = eng::Ui::CreateCanvas("Lobby", 0);
        eng::Ui::CreateImage("Map", canvas, eng::Ui::Centered({560, 560}, {0, 120}), eng::Hex("#D9B77E"),
                             eng::Sprites::Rounded(28), eng::ImageType::Sliced);
        eng::Ui::CreateButton("Start", canvas, eng::Ui::Bottom({560, 110}, 160), {.label = "게임 시작"});
        BuildLoadingService();
        Frames(1);
    }
    void TearDown() override {
        engine.reset();
        renderer_.reset();
        window_.reset();
        Container::Localization::OverrideDeviceLanguage(std::nullopt);
        eng::Log::SetMuted(muted_);
    }
    void Frames(int n) { engine->RunFrames(n, kDt); }
    eng::Image Grab() {
        Frames(1);
        return renderer_->ReadPixels({}, {720, 1280});
    }
    eng::Image Shot(const std::string& name) {
        eng::Image img = Grab();
        EXPECT_TRUE(eng::SavePng(img, (dir_ / name).string()));
        if (const char* out = std::getenv("STONEFLICK_SHOT_DIR"); out && out[0]) {
            std::filesystem::create_directories(out);
            EXPECT_TRUE(eng::SavePng(img, (std::filesystem::path(out) / name).string()));
        }
        return img;
    }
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

    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<eng::Engine> engine;
    std::filesystem::path dir_;
    bool muted_ = false;
};

TEST_F(LoadingShotTest, TheProgressOverlayAtHalfALoad) {
    const eng::Image before = Grab();
    eng::AsyncOp load = Operation(0.5f);
    LoadingManager::Instance->ShowLoading(LoadingType::Scene, load);
    const eng::Image img = Shot("loading_progress_50.png");
    auto* scene = static_cast<LoadingScene*>(LoadingManager::Instance->GetLoading(LoadingType::Scene));
    ASSERT_EQ(scene->txt_percentage->text, "50%");

    // The screen behind is covered by the table's colour.
    EXPECT_LT(Luma(At(img, 360, 300)), 60.0f);
    EXPECT_GT(Luma(At(before, 360, 300)), 150.0f);
    // The card (560 x 300, centred: x 80..640, y 490..790) in cream, the percentage in dark ink.
    ExpectColor(At(img, 110, 520), "#FFF8EC", 10, "card");
    EXPECT_GT(InkIn(img, 280, 582, 440, 662, "#FFF8EC"), 120) << "the percentage";
    // The bar (460 x 32 at the card's bottom, fill inset 6: x 136..584) is orange up to its middle.
    const eng::UiRect bar = scene->img_progress->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
    const float y = 1280 - (bar.min.y + bar.max.y) / 2, mid = (bar.min.x + bar.max.x) / 2;
    ExpectColor(At(img, bar.min.x + 20, y), "#E2703A", 4, "bar, filled part");
    ExpectColor(At(img, mid - 8, y), "#E2703A", 4, "bar, just before half");
    ExpectColor(At(img, mid + 8, y), "#EFE3CF", 6, "bar, just after half");
    ExpectColor(At(img, bar.max.x - 20, y), "#EFE3CF", 6, "bar, empty part");
}

TEST_F(LoadingShotTest, TheSpinnerOverlay) {
    const eng::Image before = Grab();
    LoadingManager::Instance->ShowLoading(LoadingType::Common, nullptr);
    engine->RunFrames(8, kDt);
    const eng::Image img = Shot("loading_spinner.png");
    // The screen behind is dimmed, not hidden.
    const float behind = Luma(At(before, 360, 300)), dimmed = Luma(At(img, 360, 300));
    EXPECT_LT(dimmed, behind * 0.6f);
    EXPECT_GT(dimmed, 20.0f);
    // The card (300 x 300 centred: y 490..790) with the orange arc on its cream ring track.
    ExpectColor(At(img, 360 - 130, 640), "#FFF8EC", 10, "card");
    int orange = 0, track = 0;
    for (int a = 0; a < 360; a += 10) {
        const float rad = a * eng::Mathf::Deg2Rad;
        const glm::vec4 c = At(img, 360 + 57 * std::cos(rad), 640 - 30 - 57 * std::sin(rad), 0);
        const eng::Color o = eng::Hex("#E2703A") * 255.0f, t = eng::Hex("#EFE3CF") * 255.0f;
        orange += std::abs(c.r - o.r) + std::abs(c.g - o.g) + std::abs(c.b - o.b) < 30 ? 1 : 0;
        track += std::abs(c.r - t.r) + std::abs(c.g - t.g) + std::abs(c.b - t.b) < 30 ? 1 : 0;
    }
    EXPECT_GE(orange, 8) << "about 0.3 of the ring";
    EXPECT_LE(orange, 14);
    EXPECT_GE(track, 20);
}

}  // namespace
}  // namespace loadingtest
