// A sample screen in the game's look, drawn by the real renderer offscreen at 720 x 1280 and checked
// on its pixels: title (Korean and English), rounded panel, toggle group, radial fill at 0.6, a
// clipped scroll view and the two buttons.
#include "engine/platform/window.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_render_bridge.h"
#include "support/offscreen_shot.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using sftest::At;
using sftest::ExpectColor;

/// Positions from the top-left corner of the parent (y down), as screens are designed.
RectDesc TopLeft(float x, float y, float w, float h) { return {{0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h}}; }

struct SampleScreen {
    Button* start = nullptr;
    Button* settings = nullptr;
    ScrollView* records = nullptr;
    UiImage* ring = nullptr;
    Text* title = nullptr;

    void Build() {
        const Color ink = Hex("#3A2E25"), muted = Hex("#7A6A5C"), cream = Hex("#FFF8EC");
        GameObject* canvas = Ui::CreateCanvas("Title");

        title = Ui::CreateLabel("Title", canvas, Ui::Top(72, 92),
                                {.text = "돌 튕기기", .fontSize = 56, .color = cream, .bold = true});
        title->shadowOffset = {0, -3};
        title->shadowColor = Hex("#00000066");
        auto* en =
            Ui::CreateLabel("Subtitle", canvas, Ui::Top(52, 170),
                            {.text = "STONEFLICK", .fontSize = 44, .color = Hex("#E2C28C"), .bold = true});
        en->shadowOffset = {0, -3};
        en->shadowColor = Hex("#00000066");

        GameObject* panel = Ui::CreatePanel("Panel", canvas, TopLeft(40, 262, 640, 640));
        Ui::CreateLabel("Difficulty", panel, TopLeft(40, 32, 560, 40),
                        {.text = "난이도 <color=#7A6A5C>Difficulty</color>",
                         .fontSize = 30,
                         .color = ink,
                         .alignment = TextAnchor::MiddleLeft,
                         .bold = true});
        GameObject* tabs = Ui::CreateElement("Tabs", panel, TopLeft(40, 84, 560, 76));
        auto* group = tabs->AddComponent<ToggleGroup>();
        const char* names[] = {"쉬움 Easy", "보통 Normal", "어려움 Hard"};
        for (int i = 0; i < 3; ++i)
            Ui::CreateToggle(names[i], tabs, TopLeft(static_cast<float>(i) * 190, 0, 180, 76),
                             {.label = names[i], .isOn = i == 1, .group = group, .fontSize = 26});

        // A goal ring filled to 0.6, with its numbers beside it.
        const float ringX = 40, ringY = 192, d = 150;
        Ui::CreateImage("RingTrack", panel, TopLeft(ringX, ringY, d, d), Hex("#E6D5B8"), Sprites::Circle());
        ring = Ui::CreateImage("RingFill", panel, TopLeft(ringX, ringY, d, d), Hex("#E2703A"),
                               Sprites::Circle(), ImageType::Filled);
        ring->fillMethod = FillMethod::Radial360;
        ring->fillAmount = 0.6f;
        Ui::CreateImage("RingHole", panel, TopLeft(ringX + 22, ringY + 22, d - 44, d - 44), Hex("#FFF8EC"),
                        Sprites::Circle());
        Ui::CreateLabel("RingValue", panel, TopLeft(ringX + 22, ringY + 22, d - 44, d - 44),
                        {.text = "60%", .fontSize = 32, .color = ink, .bold = true});
        Ui::CreateLabel("GoalTitle", panel, TopLeft(218, 214, 380, 44),
                        {.text = "오늘의 목표 Daily goal",
                         .fontSize = 30,
                         .color = ink,
                         .alignment = TextAnchor::MiddleLeft,
                         .bold = true});
        Ui::CreateLabel("GoalText", panel, TopLeft(218, 262, 380, 70),
                        {.text = "10판 중 6판 승리\nWon 6 of 10 games",
                         .fontSize = 24,
                         .color = muted,
                         .alignment = TextAnchor::UpperLeft});

        Ui::CreateLabel("RecordsTitle", panel, TopLeft(40, 372, 560, 40),
                        {.text = "최근 기록 <color=#7A6A5C>Recent games</color>",
                         .fontSize = 28,
                         .color = ink,
                         .alignment = TextAnchor::MiddleLeft,
                         .bold = true});
        records = Ui::CreateScrollView("Records", panel, TopLeft(28, 420, 584, 192),
                                       {.spacing = 10, .padding = Padding::All(12)});
        const char* rows[] = {"1  김바둑  vs  AI   <color=#E2703A>승 Win</color>",
                              "2  이장기  vs  AI   <color=#4A6B8A>패 Loss</color>",
                              "3  박오목  vs  AI   <color=#E2703A>승 Win</color>",
                              "4  최알까기  vs  AI   <color=#E2703A>승 Win</color>",
                              "5  정돌   vs  AI   <color=#4A6B8A>패 Loss</color>"};
        for (const char* r : rows) {
            auto* row = Ui::CreateImage("Row", records->content->gameObject(), Ui::Centered({0, 64}),
                                        Hex("#F3E7D3"), Sprites::Rounded(16), ImageType::Sliced);
            row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 64;
            Ui::CreateLabel("Text", row->gameObject(), Ui::Stretch(20, 0, 20, 0),
                            {.text = r, .fontSize = 26, .color = ink, .alignment = TextAnchor::MiddleLeft});
        }

        start = Ui::CreateButton("Start", canvas, Ui::Bottom({560, 110}, 206),
                                 {.label = "게임 시작  Start", .fontSize = 36});
        settings = Ui::CreateButton("Settings", canvas, Ui::Bottom({560, 96}, 86),
                                    {.label = "설정  Settings",
                                     .color = Hex("#4A6B8A"),
                                     .pressedColor = Hex("#3C5872"),
                                     .fontSize = 30});
    }
};

// Not a UiTest: the engine (whose UI bridge owns textures) must go before the renderer and the window.
class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(sftest::OpenOffscreen({720, 1280}, window_, renderer_));
        const Size2i d = window_->DrawableSize();
        ASSERT_EQ(d.width, 720);
        ASSERT_EQ(d.height, 1280);
        engine_ = std::make_unique<Engine>(EngineDesc{.seed = 1, .dataDir = dir_.path.string()});
        InstallRender(*engine_, renderer_.get()).SetScreenSize({720, 1280});  // the UI follows it
        InstallUi(*engine_);
        InstallUiRendering(*engine_, *renderer_);
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->clearFlags = ClearMode::Gradient;
        cam->backgroundColor = Hex("#2B2A33");
        cam->backgroundColorBottom = Hex("#1F1E25");
    }
    void TearDown() override {
        engine_.reset();
        renderer_.reset();
        window_.reset();
    }
    void Frame(int n) { engine_->RunFrames(n, kDt); }

    Image Shot(const std::string& name) {
        Frame(2);
        Image img = renderer_->ReadPixels({}, {720, 1280});
        sftest::SaveShot(img, dir_.path, name);
        return img;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(ScreenshotTest, TheSampleScreenDrawsInTheGamesLook) {
    SampleScreen screen;
    screen.Build();
    const Image img = Shot("ui_sample_screen.png");
    ASSERT_EQ(img.width, 720);

    // Background: the dark table gradient.
    EXPECT_LT(At(img, 12, 1266).r, 50.0f);
    // Panel: #FFF8EC at 96 % over the dark table, inside a 2-pixel #E6D5B8 border.
    ExpectColor(At(img, 640, 480), "#F6EFE4", 3, "panel inside");
    ExpectColor(At(img, 40.5f, 580, 0), "#E6D5B8", 6, "panel border");
    // Buttons in the lower third, in their colours (left of their labels).
    ExpectColor(At(img, 110, 1280 - 206 - 55), "#E2703A", 3, "primary button");
    ExpectColor(At(img, 110, 1280 - 86 - 48), "#4A6B8A", 3, "secondary button");
    // The middle tab is on: secondary blue; its neighbours are off.
    ExpectColor(At(img, 40 + 40 + 190 + 12, 262 + 84 + 38), "#4A6B8A", 3, "selected tab");
    ExpectColor(At(img, 40 + 40 + 12, 262 + 84 + 38), "#EFE3CF", 6, "unselected tab");
    // Ring filled to 0.6 clockwise from the top: the right side (0.25) is orange, the left (0.75) is track.
    const float cx = 40 + 40 + 75, cy = 262 + 192 + 75;
    ExpectColor(At(img, cx + 64, cy), "#E2703A", 6, "ring, filled part");
    ExpectColor(At(img, cx - 64, cy), "#E6D5B8", 6, "ring, beyond the fill");
    ExpectColor(At(img, cx - 20, cy + 64), "#E2703A", 10, "ring at 0.55");
    // The title's glyphs are drawn: bright strokes over the dark background.
    int bright = 0;
    for (int x = 200; x < 520; x += 2)
        for (int y = 96; y < 160; y += 2)
            bright += At(img, static_cast<float>(x), static_cast<float>(y), 0).r > 200 ? 1 : 0;
    EXPECT_GT(bright, 150);
    // The scroll view clips its rows: 5 rows run below the viewport, but the panel shows there.
    const UiRect view = RT(screen.records->viewport.Get())->screenRect();
    const float below = 1280 - view.min.y + 6;
    ExpectColor(At(img, 360, below, 1), "#F6EFE4", 3, "panel below the clipped list");
    ExpectColor(At(img, view.min.x + 16, 1280 - view.max.y + 12 + 32), "#F3E7D3", 3, "first row");
}

TEST_F(ScreenshotTest, AFilledBarShowsSixTenthsOfItsLength) {
    GameObject* canvas = Ui::CreateCanvas("Bar");
    Ui::CreateImage("Track", canvas, Ui::Centered({500, 40}), Hex("#E6D5B8"));
    auto* fill = Ui::CreateImage("Fill", canvas, Ui::Centered({500, 40}), Hex("#E2703A"), Sprites::White(),
                                 ImageType::Filled);
    fill->fillAmount = 0.6f;
    const Image img = Shot("ui_fill_bar.png");
    // The bar runs x 110..610: filled up to x 410.
    ExpectColor(At(img, 400, 640), "#E2703A", 2, "inside the fill");
    ExpectColor(At(img, 420, 640), "#E6D5B8", 2, "past the fill");
}

}  // namespace
}  // namespace uitest
