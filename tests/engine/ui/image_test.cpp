// Images as quads: sliced sprites, fills, generated shapes, opacity, batching and clipping.
#include <cstring>
#include <vector>

#include "engine/ui/texture_atlas.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

class ImageTest : public UiTest {
  protected:
    void SetUp() override { canvas = MakeCanvas(); }
    const UiDrawList& Draw() {
        ui.BuildDrawList();
        return ui.drawList();
    }
    static float Area(const UiQuad& q) {
        float a = 0;
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = q.pos[i], n = q.pos[(i + 1) % 4];
            a += p.x * n.y - n.x * p.y;
        }
        return std::fabs(a) * 0.5f;
    }
    GameObject* canvas = nullptr;
};

TEST_F(ImageTest, ASlicedPanelKeepsItsCornersAtAnySize) {
    for (Vec2 size : {Vec2(400, 300), Vec2(120, 500)}) {
        SCOPED_TRACE(size.x);
        auto* img = Ui::CreateImage("Panel", canvas, Ui::Centered(size), {1, 1, 1, 1}, Sprites::Rounded(28),
                                    ImageType::Sliced);
        const auto& q = Draw().quads();
        ASSERT_EQ(q.size(), 9u);
        // Bottom-left corner piece: 28 x 28 units at the rect's corner; the middle takes the rest.
        const UiRect r = ScreenRect(*img);
        EXPECT_EQ(q[0].pos[0], r.min);
        EXPECT_NEAR(q[0].pos[2].x - q[0].pos[0].x, 28, 1e-3f);
        EXPECT_NEAR(q[0].pos[2].y - q[0].pos[0].y, 28, 1e-3f);
        EXPECT_NEAR(q[4].pos[2].x - q[4].pos[0].x, size.x - 56, 1e-3f);
        DestroyImmediate(img->gameObject());
    }
}

TEST_F(ImageTest, BordersShrinkTogetherWhenTheRectIsSmallerThanTheCorners) {
    Ui::CreateImage("Pill", canvas, Ui::Centered({200, 30}), {1, 1, 1, 1}, Sprites::Rounded(22),
                    ImageType::Sliced);
    const auto& q = Draw().quads();
    ASSERT_EQ(q.size(), 6u);  // the middle row has no height left, so only 2 rows of 3
    EXPECT_NEAR(q[0].pos[2].y - q[0].pos[0].y, 15, 1e-3f);
    EXPECT_NEAR(q[0].pos[2].x - q[0].pos[0].x, 22, 1e-3f);
}

TEST_F(ImageTest, ARoundedSpriteIsTransparentInItsCornersAndOpaqueInside) {
    const Sprite* s = ui.sprites().Find(Sprites::Rounded(10));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->border, Vec4(20));  // made at twice the unit size
    EXPECT_EQ(s->pixelsPerUnit, 2.0f);
    const Image& page = ui.atlas().page(s->texture.page);
    const int x0 = static_cast<int>(s->uv.x * static_cast<float>(page.width));
    const int y0 = static_cast<int>(s->uv.y * static_cast<float>(page.height));
    EXPECT_EQ(page.At(x0, y0).a, 0);                        // the very corner
    EXPECT_EQ(page.At(x0 + 20, y0 + 20).a, 255);            // the middle
    EXPECT_EQ(page.At(x0 + 20, y0).a, 255);                 // the top edge between corners
    EXPECT_EQ(page.At(x0 + 20, y0 + 20).r, 255);            // white, to be tinted
    EXPECT_EQ(ui.sprites().Find(Sprites::Rounded(10)), s);  // made once
    EXPECT_EQ(ui.sprites().Find("ui:rounded/-3"), nullptr);
    EXPECT_EQ(ui.sprites().Find("ui:hexagon"), nullptr);
}

TEST_F(ImageTest, AnUnknownSpriteDrawsPlainAndIsReportedOnce) {
    const bool muted = Log::SetMuted(true);
    Log::ClearLines();
    Ui::CreateImage("Img", canvas, Ui::Centered({50, 50}), {1, 0, 0, 1}, "Textures/nowhere");
    EXPECT_EQ(Draw().quads().size(), 1u);
    Draw();
    EXPECT_EQ(Log::Count("ui.sprite.unknown"), 1);
    Log::SetMuted(muted);
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    UiRect expected;  // of a 200 x 100 image at x 0..200, y 0..100
};

class LinearFillTest : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(LinearFillTest, OnlyTheFilledPartShows) {
    auto* img = Ui::CreateImage("Bar", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100}}, {1, 1, 1, 1},
                                Sprites::Circle(), ImageType::Filled);
    img->fillMethod = GetParam().method;
    img->fillOrigin = GetParam().origin;
    img->fillAmount = GetParam().amount;
    const auto& q = Draw().quads();
    ASSERT_EQ(q.size(), 1u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(q[0].pos[0][k], GetParam().expected.min[k], 1e-3f);
        EXPECT_NEAR(q[0].pos[2][k], GetParam().expected.max[k], 1e-3f);
    }
    // The texture is cut with the rectangle: the uv span shrinks by the same fraction.
    const Sprite* s = ui.sprites().Find(Sprites::Circle());
    const float du = (q[0].uv[1].x - q[0].uv[0].x) / (s->uv.z - s->uv.x);
    const float dv = (q[0].uv[0].y - q[0].uv[3].y) / (s->uv.w - s->uv.y);
    EXPECT_NEAR(du * dv, GetParam().amount, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, LinearFillTest,
    ::testing::Values(FillCase{"FromLeft", FillMethod::Horizontal, 0, 0.6f, {{0, 0}, {120, 100}}},
                      FillCase{"FromRight", FillMethod::Horizontal, 1, 0.6f, {{80, 0}, {200, 100}}},
                      FillCase{"FromBottom", FillMethod::Vertical, 0, 0.25f, {{0, 0}, {200, 25}}},
                      FillCase{"FromTop", FillMethod::Vertical, 1, 0.25f, {{0, 75}, {200, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTest, ARadialFillSweepsClockwiseFromTheTop) {
    auto* img = Ui::CreateImage("Timer", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}}, {1, 1, 1, 1},
                                Sprites::Circle(), ImageType::Filled);
    img->fillMethod = FillMethod::Radial360;
    struct Case {
        float amount;
        float area;  // share of the square covered
    };
    // Up to 45 degrees the sweep cuts a triangle off the top edge; a quarter is one quadrant.
    const float t36 = std::tan(36 * Mathf::Deg2Rad);
    for (Case c : {Case{0.0f, 0.0f}, Case{0.125f, 0.125f}, Case{0.25f, 0.25f}, Case{0.5f, 0.5f},
                   Case{0.6f, 0.5f + 0.125f * t36}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.amount);
        img->fillAmount = c.amount;
        float area = 0;
        for (const auto& q : Draw().quads()) area += Area(q);
        EXPECT_NEAR(area / 10000.0f, c.area, 1e-4f);
    }
    // A quarter clockwise from the top is the top-right quadrant.
    img->fillAmount = 0.25f;
    for (const auto& q : Draw().quads())
        for (const auto& p : q.pos) {
            EXPECT_GE(p.x, 50 - 1e-3f);
            EXPECT_GE(p.y, 50 - 1e-3f);
        }
    img->fillClockwise = false;  // now the top-left one
    for (const auto& q : Draw().quads())
        for (const auto& p : q.pos) EXPECT_LE(p.x, 50 + 1e-3f);
}

TEST_F(ImageTest, OpacityGroupsMultiplyDownTheTree) {
    GameObject* outer = Ui::CreateElement("Outer", canvas, Ui::Stretch());
    outer->AddComponent<OpacityGroup>()->alpha = 0.5f;
    GameObject* inner = Ui::CreateElement("Inner", outer, Ui::Stretch());
    auto* innerGroup = inner->AddComponent<OpacityGroup>();
    innerGroup->alpha = 0.5f;
    auto* img = Box("Img", inner, Ui::Centered({10, 10}), {1, 1, 1, 0.8f});
    EXPECT_NEAR(Draw().quads().at(0).color.a, 0.2f, 1e-6f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_NEAR(Draw().quads().at(0).color.a, 0.4f, 1e-6f);
    innerGroup->alpha = 0;
    EXPECT_TRUE(Draw().empty());  // nothing to draw, though it still takes hits
    ui.Layout();
    EXPECT_EQ(ui.events().Raycast({360, 640}), img->gameObject());
}

TEST_F(ImageTest, AtlasQuadsShareOneDrawUntilTheTextureOrClipChanges) {
    Box("A", canvas, Ui::Centered({10, 10}));
    Ui::CreateImage("B", canvas, Ui::Centered({100, 100}), {1, 1, 1, 1}, Sprites::Rounded(20),
                    ImageType::Sliced);
    Ui::CreateLabel("C", canvas, Ui::Centered({300, 60}), {.text = "텍스트"});
    EXPECT_EQ(Draw().commands().size(), 1u);
    EXPECT_EQ(Draw().commands()[0].count, 1u + 9u + 3u);
    auto* raw = Ui::CreateElement("Raw", canvas, Ui::Centered({64, 64}))->AddComponent<RawImage>();
    raw->SetTexture(TextureHandle{7, 1});
    Box("D", canvas, Ui::Centered({10, 10}));
    const auto& cmds = Draw().commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[1].texture.external, (TextureHandle{7, 1}));
    EXPECT_EQ(cmds[1].count, 1u);
    EXPECT_EQ(cmds[2].texture, cmds[0].texture);
    // A clip starts a run of its own.
    GameObject* view = Ui::CreateElement("View", canvas, Ui::Centered({50, 50}));
    view->AddComponent<RectMask>();
    Box("E", view, Ui::Centered({100, 100}));
    const auto& clipped = Draw().commands();
    ASSERT_EQ(clipped.size(), 4u);
    EXPECT_TRUE(clipped[3].clipped);
    EXPECT_EQ(clipped[3].scissor, (UiScissor{335, 615, 50, 50}));
}

TEST_F(ImageTest, ARawImageShowsItsUvRectAndCanFlip) {
    auto* raw = Ui::CreateElement("Raw", canvas, Ui::Centered({64, 64}))->AddComponent<RawImage>();
    raw->uvRect = {0.25f, 0.5f, 0.5f, 0.25f};
    auto q = Draw().quads().at(0);
    EXPECT_EQ(q.uv[0], Vec2(0.25f, 0.75f));  // bottom-left corner samples the bottom of the uv rect
    EXPECT_EQ(q.uv[2], Vec2(0.75f, 0.5f));
    raw->flipVertical = true;
    q = Draw().quads().at(0);
    EXPECT_EQ(q.uv[0], Vec2(0.25f, 0.5f));
}

TEST_F(ImageTest, PreserveAspectCentresTheSprite) {
    auto* img = Ui::CreateImage("Dot", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100}}, {1, 1, 1, 1},
                                Sprites::Circle());
    img->preserveAspect = true;
    const auto& q = Draw().quads().at(0);
    EXPECT_EQ(q.pos[0], Vec2(50, 0));
    EXPECT_EQ(q.pos[2], Vec2(150, 100));
}

TEST(TextureAtlasTest, PacksWithoutOverlapAndOpensPagesWhenFull) {
    TextureAtlas atlas(128);
    std::vector<uint8_t> block(30 * 20 * 4, 200);
    std::vector<AtlasRegion> regions;
    for (int i = 0; i < 30; ++i) regions.push_back(atlas.Add(30, 20, block.data(), 1));
    EXPECT_GT(atlas.pageCount(), 1);
    for (size_t i = 0; i < regions.size(); ++i) {
        ASSERT_TRUE(regions[i].valid());
        for (size_t k = 0; k < i; ++k) {
            if (regions[i].page != regions[k].page) continue;
            const bool apart = regions[i].x + 30 < regions[k].x || regions[k].x + 30 < regions[i].x ||
                               regions[i].y + 20 < regions[k].y || regions[k].y + 20 < regions[i].y;
            EXPECT_TRUE(apart) << i << " overlaps " << k;
        }
    }
    const Image& p = atlas.page(regions[0].page);
    EXPECT_EQ(p.At(regions[0].x, regions[0].y).r, 200);
    EXPECT_EQ(p.At(regions[0].x - 1, regions[0].y).a, 0);  // padding stays clear
    const bool muted = Log::SetMuted(true);
    EXPECT_FALSE(atlas.Add(200, 10, block.data()).valid());  // wider than a page
    EXPECT_TRUE(Log::Contains("ui.atlas.too_big"));
    Log::SetMuted(muted);
}

TEST(TextureAtlasTest, ShortImagesFillTheRoomBesideATallOneOnAPageWiderThanTall) {
    // A 64 x 64 block fills the left half of a 138 x 64 page (beside the white region); sixteen
    // 16 x 16 glyphs fit the right half exactly. Packing by rows would leave that half empty and open
    // a second page.
    TextureAtlas atlas(138, 64);
    ASSERT_EQ(atlas.pageHeight(), 64);
    std::vector<uint8_t> big(64 * 64 * 4, 90), small(16 * 16 * 4, 180);
    struct Placed {
        AtlasRegion r;
        int w, h;
    };
    std::vector<Placed> placed;
    // The white region the atlas starts with takes the first 10 columns' top (8 x 8 and its padding).
    const AtlasRegion first = atlas.Add(64, 64, big.data(), 0);
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first.x, 10);
    placed.push_back({first, 64, 64});
    for (int i = 0; i < 16; ++i) placed.push_back({atlas.Add(16, 16, small.data(), 0), 16, 16});
    for (size_t i = 0; i < placed.size(); ++i) {
        const AtlasRegion& a = placed[i].r;
        ASSERT_TRUE(a.valid()) << i;
        EXPECT_EQ(a.page, first.page) << "block " << i << " opened a page of its own";
        EXPECT_LE(a.x + placed[i].w, 138);
        EXPECT_LE(a.y + placed[i].h, 64);
        // uvs over the page's own width and height.
        EXPECT_FLOAT_EQ(a.uv.x, a.x / 138.0f);
        EXPECT_FLOAT_EQ(a.uv.w, (a.y + placed[i].h) / 64.0f);
        for (size_t k = 0; k < i; ++k) {
            const AtlasRegion& b = placed[k].r;
            if (a.page != b.page) continue;
            const bool apart = a.x + placed[i].w <= b.x || b.x + placed[k].w <= a.x ||
                               a.y + placed[i].h <= b.y || b.y + placed[k].h <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << k;
        }
    }
    EXPECT_EQ(atlas.usedRows(first.page), 64);
    const Image& p = atlas.page(first.page);
    EXPECT_EQ(p.height, 64);
    EXPECT_EQ(p.At(placed[16].r.x, placed[16].r.y).r, 180);
    EXPECT_EQ(p.At(first.x, first.y).r, 90);
}

TEST(TextureAtlasTest, AfterDroppingPixelsAdditionsComeAsBlocksThatRebuildTheSamePages) {
    // One atlas keeps its pixels; the other lets them go after the first image (as the uploader does
    // once every page is on the GPU). Its blocks laid onto the pages as they were must give the very
    // pixels of the first, a page opened after the drop included.
    TextureAtlas kept(128), dropped(128);
    auto image = [](int w, int h, uint8_t seed) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(seed + i * 7);
        return px;
    };
    const auto first = image(20, 12, 3);
    kept.Add(20, 12, first.data());
    dropped.Add(20, 12, first.data());
    std::vector<Image> pages{dropped.page(1)};
    dropped.DropPixels();
    EXPECT_FALSE(dropped.holdsPixels());
    EXPECT_TRUE(dropped.page(1).Empty());
    struct Case {
        int w, h, padding;
        bool extrude;
    };
    const Case cases[] = {{30, 20, 1, false}, {9, 9, 2, true},   {60, 40, 0, false},
                          {100, 90, 1, true}, {5, 70, 3, false}, {40, 40, 1, true}};
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            const auto px = image(c.w, c.h, static_cast<uint8_t>(round * 31 + c.w));
            const AtlasRegion a = kept.Add(c.w, c.h, px.data(), c.padding, c.extrude);
            const AtlasRegion b = dropped.Add(c.w, c.h, px.data(), c.padding, c.extrude);
            ASSERT_EQ(a.page, b.page);
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
        }
    ASSERT_GT(dropped.pageCount(), 2);
    for (uint32_t p = 1; p <= static_cast<uint32_t>(dropped.pageCount()); ++p) {
        if (pages.size() < p) pages.push_back(dropped.BlankPage());
        Image& img = pages[p - 1];
        for (const AtlasBlock& b : dropped.TakeBlocks(p))
            for (int y = 0; y < b.height; ++y)
                std::memcpy(&img.pixels[((b.y + y) * img.width + b.x) * 4], &b.rgba[y * b.width * 4],
                            static_cast<size_t>(b.width) * 4);
        EXPECT_EQ(img.pixels, kept.page(p).pixels) << "page " << p;
        EXPECT_TRUE(dropped.TakeBlocks(p).empty());  // taken once
    }
}

}  // namespace
}  // namespace uitest
