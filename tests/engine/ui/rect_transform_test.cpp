// Anchors, pivots, stretching and nesting, at different window sizes; the Transform kept in step.
#include "engine/render/render_system.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

class RectTransformTest : public UiTest {};

void ExpectRect(const UiRect& r, Vec2 min, Vec2 max, float tol = 0.01f) {
    EXPECT_NEAR(r.min.x, min.x, tol);
    EXPECT_NEAR(r.min.y, min.y, tol);
    EXPECT_NEAR(r.max.x, max.x, tol);
    EXPECT_NEAR(r.max.y, max.y, tol);
}

struct ScreenCase {
    const char* name;
    Vec2 screen;
    float scale;      // pixels per canvas unit the Expand mode gives
    Vec2 canvasSize;  // canvas units
};

class AnchorLayoutTest : public RectTransformTest, public ::testing::WithParamInterface<ScreenCase> {};

// A corner element keeps its distance to its corner, a stretched one keeps its insets, whatever the window.
TEST_P(AnchorLayoutTest, CornerAndStretchedElementsFollowTheWindow) {
    const ScreenCase& sc = GetParam();
    ui.SetScreenSize(sc.screen);
    GameObject* canvas = MakeCanvas();
    // Top-right corner, pivot at its own top-right corner, 20 units in from both edges.
    auto* corner = Box("Corner", canvas, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {120, 80}});
    // Stretched with insets left 10, bottom 30, right 40, top 50.
    auto* stretch = Box("Stretch", canvas, Ui::Stretch(10, 30, 40, 50));
    // Bottom-left corner with a centred pivot.
    auto* bl = Box("BottomLeft", canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 60}, {80, 40}});
    ui.Layout();

    const float s = sc.scale;
    const Vec2 px = sc.screen;
    ASSERT_NEAR(canvas->GetComponent<Canvas>()->scale(), s, 1e-4f);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->size().x, sc.canvasSize.x, 0.01f);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->size().y, sc.canvasSize.y, 0.01f);
    ExpectRect(ScreenRect(*corner), px - Vec2(20 + 120, 20 + 80) * s, px - Vec2(20, 20) * s);
    ExpectRect(ScreenRect(*stretch), Vec2(10, 30) * s, px - Vec2(40, 50) * s);
    ExpectRect(ScreenRect(*bl), Vec2(60, 40) * s, Vec2(140, 80) * s);
    // The rect in local units does not depend on the window for a fixed-size element.
    EXPECT_EQ(RT(corner)->size(), Vec2(120, 80));
}

INSTANTIATE_TEST_SUITE_P(Windows, AnchorLayoutTest,
                         ::testing::Values(ScreenCase{"Reference", {720, 1280}, 1.0f, {720, 1280}},
                                           ScreenCase{"Double", {1440, 2560}, 2.0f, {720, 1280}},
                                           ScreenCase{"TallPhone", {1080, 2340}, 1.5f, {720, 1560}},
                                           ScreenCase{
                                               "WideDesktop", {1280, 720}, 0.5625f, {2275.5555f, 1280}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, TheUiFollowsTheRenderSubsystemsScreenUnlessTold) {
    EXPECT_EQ(ui.screenSize(), Vec2(720, 1280));
    InstallRender(engine_, nullptr).SetScreenSize({1080, 1920});
    GameObject* canvas = MakeCanvas();
    Frame();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scale(), 1.5f);
    ui.SetScreenSize({360, 640});
    Frame();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scale(), 0.5f);
}

TEST_F(RectTransformTest, MatchWidthOrHeightBlendsInLogSpace) {
    GameObject* canvas = MakeCanvas();
    auto* c = canvas->GetComponent<Canvas>();
    c->matchMode = ScreenMatchMode::MatchWidthOrHeight;
    const Vec2 screen{1440, 1280};  // twice as wide, as tall
    c->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(c->ComputeScale(screen), 2.0f);
    c->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(c->ComputeScale(screen), 1.0f);
    c->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c->ComputeScale(screen), std::sqrt(2.0f), 1e-5f);
    c->scaleMode = CanvasScaleMode::ConstantPixelSize;
    c->scaleFactor = 3;
    EXPECT_FLOAT_EQ(c->ComputeScale(screen), 3.0f);
}

TEST_F(RectTransformTest, NestedElementsPlaceInTheirParentsRect) {
    GameObject* canvas = MakeCanvas();
    // A 400 x 300 panel centred 100 units above the middle; inside it a child stretched with a 20 inset,
    // and inside that a grandchild anchored to the child's bottom-right.
    GameObject* panel = Ui::CreateElement("Panel", canvas, Ui::Centered({400, 300}, {0, 100}));
    GameObject* inner = Ui::CreateElement("Inner", panel, Ui::Stretch(20, 20, 20, 20));
    auto* dot = Box("Dot", inner, {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {10, 10}});
    ui.Layout();
    // Panel spans x 160..560, y 590..890; inner x 180..540, y 610..870; dot's right edge 5 left of 540.
    ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), {180, 610}, {540, 870});
    ExpectRect(ScreenRect(*dot), {525, 615}, {535, 625});
    // The transform reads the same place: the pivot in screen pixels.
    const Vec3 world = dot->transform().position();
    EXPECT_NEAR(world.x, 535, 0.01f);
    EXPECT_NEAR(world.y, 615, 0.01f);
}

TEST_F(RectTransformTest, OffsetsMoveTheEdges) {
    GameObject* canvas = MakeCanvas();
    auto* rt = Ui::CreateElement("E", canvas, Ui::Stretch())->GetComponent<RectTransform>();
    rt->pivot = {0.25f, 0.75f};
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, -40));
    ui.Layout();
    ExpectRect(rt->screenRect(), {10, 20}, {690, 1240});
    rt->SetSizeWithCurrentAnchors(0, 100);
    ui.Layout();
    EXPECT_NEAR(rt->size().x, 100, 1e-3f);
}

TEST_F(RectTransformTest, ScaleAndRotationTurnAroundThePivot) {
    GameObject* canvas = MakeCanvas();
    auto* img = Box("Spin", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    img->transform().localScale = {0.5f, 0.5f, 1};
    ui.Layout();
    ExpectRect(ScreenRect(*img), {100, 100}, {200, 150});
    img->transform().localScale = {1, 1, 1};
    img->transform().SetLocalEulerAngles({0, 0, 90});
    ui.Layout();
    // Turned a quarter counter-clockwise about its bottom-left pivot: it now points up and to the left.
    ExpectRect(ScreenRect(*img), {0, 100}, {100, 300}, 0.05f);
    const auto corners = RT(img)->GetWorldCorners();
    EXPECT_NEAR(corners[3].x, 100, 0.05f);  // bottom-right corner went to the top
    EXPECT_NEAR(corners[3].y, 300, 0.05f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas();
    auto* img = Box("Moved", canvas, Ui::Centered({50, 50}, {10, 20}));
    auto* rt = RT(img);
    Frame();
    // World position is in screen pixels; a world move of (+30, -15) is taken into anchoredPosition.
    img->transform().SetPosition(img->transform().position() + Vec3(30, -15, 0));
    ui.Layout();
    EXPECT_NEAR(rt->anchoredPosition.x, 40, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 5, 1e-3f);
    EXPECT_NEAR(ScreenRect(*img).center().x, 400, 1e-3f);
    // And the other way round: changing anchoredPosition moves the transform at the next pass.
    rt->anchoredPosition = {0, 0};
    ui.Layout();
    EXPECT_NEAR(img->transform().position().x, 360, 1e-3f);
    EXPECT_NEAR(img->transform().position().y, 640, 1e-3f);
}

TEST_F(RectTransformTest, AWorldPositionTweenOnAUiObjectEndsWhereItWasSent) {
    GameObject* canvas = MakeCanvas();
    auto* img = Box("Flyer", canvas, Ui::Centered({50, 50}));
    Frame();
    Tweens::Move(img->transform(), {100, 200, 0}, {.duration = 0.5f});
    Seconds(0.6f);
    EXPECT_NEAR(ScreenRect(*img).center().x, 100, 0.01f);
    EXPECT_NEAR(ScreenRect(*img).center().y, 200, 0.01f);
    EXPECT_NEAR(RT(img)->anchoredPosition.x, -260, 0.01f);
}

TEST_F(RectTransformTest, InactiveElementsAreNotLaidOutOrDrawn) {
    GameObject* canvas = MakeCanvas();
    auto* a = Box("A", canvas, Ui::Centered({50, 50}));
    auto* b = Box("B", a->gameObject(), Ui::Centered({20, 20}));
    a->gameObject()->SetActive(false);
    ui.BuildDrawList();
    EXPECT_TRUE(ui.drawList().empty());
    EXPECT_FALSE(RT(b)->laidOut());
    a->gameObject()->SetActive(true);
    ui.BuildDrawList();
    EXPECT_EQ(ui.drawList().quads().size(), 2u);
}

}  // namespace
}  // namespace uitest
