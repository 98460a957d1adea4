// Text labels on the real fonts: Hangul, wrapping, alignment, best fit, missing glyphs, effects.
#include "engine/ui/font.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

class TextTest : public UiTest {
  protected:
    void SetUp() override { canvas = MakeCanvas(); }
    Text* Label(const std::string& s, Vec2 size, float fontSize = 40, TextAnchor a = TextAnchor::UpperLeft) {
        auto* t = Ui::CreateLabel("Label", canvas, Ui::Centered(size),
                                  {.text = s, .fontSize = fontSize, .alignment = a});
        t->color = {0, 0, 0, 1};
        return t;
    }
    // The draw list's quads (this test draws one label at a time).
    const std::vector<UiQuad>& Quads() {
        ui.BuildDrawList();
        return ui.drawList().quads();
    }
    static UiRect Bounds(const std::vector<UiQuad>& qs) {
        UiRect b{qs.at(0).pos[0], qs.at(0).pos[0]};
        for (const auto& q : qs)
            for (const auto& p : q.pos) {
                b.min = glm::min(b.min, p);
                b.max = glm::max(b.max, p);
            }
        return b;
    }
    GameObject* canvas = nullptr;
};

TEST_F(TextTest, TheGamesOwnFontsHaveHangulAndLatin) {
    Font* regular = ui.fonts().Get("StoneflickGothic");
    Font* bold = ui.fonts().Get("StoneflickGothic", true);
    ASSERT_NE(regular, nullptr) << "resources/fonts lacks the game's font";
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(regular, bold);
    EXPECT_EQ(regular->name(), "StoneflickGothic");  // the resource subset, not a system stand-in
    EXPECT_EQ(bold->name(), "StoneflickGothicBold");
    for (char32_t c : std::u32string(U"돌Stone42!?"))
        EXPECT_NE(regular->GlyphIndex(c), 0) << static_cast<int>(c);
    EXPECT_EQ(regular->GlyphIndex(U'\U0001F600'), 0);
}

// A character the shipped subset lacks comes from the full system font, which is read only then.
TEST_F(TextTest, ACharacterMissingFromTheSubsetComesFromTheSystemFont) {
    Font* regular = ui.fonts().Get("StoneflickGothic");
    ASSERT_NE(regular, nullptr);
    const char32_t rare = U'뷁';  // in no text the game shows
    ASSERT_EQ(regular->GlyphIndex(rare), 0) << "the subset grew to hold it: pick another rare syllable";
    Log::ClearLines();
    Label("돌 Stone", {600, 100});
    EXPECT_EQ(Quads().size(), 6u);
    EXPECT_EQ(Log::Count("ui.font.fallback"), 0) << "shipped text must not load a system font";

    Label("뷁", {600, 100});
    const auto& q = Quads();
    if (!std::filesystem::exists("/usr/share/fonts/truetype/nanum/NanumGothic.ttf"))
        GTEST_SKIP() << "fonts-nanum is not installed: the character stays a box";
    EXPECT_EQ(Log::Count("ui.font.fallback"), 1);
    Font* sys = ui.fonts().Fallback(regular);
    ASSERT_NE(sys, nullptr);
    EXPECT_NE(sys->GlyphIndex(rare), 0);
    // The first label's six quads and one real glyph, wider than a missing-glyph box.
    ASSERT_EQ(q.size(), 7u);
    EXPECT_GT(q[6].pos[1].x - q[6].pos[0].x, std::round(40 * 0.45f) + 2);
}

TEST_F(TextTest, EveryVisibleCharacterIsOneQuad) {
    Label("돌 Stone", {600, 100});
    const auto& q = Quads();
    EXPECT_EQ(q.size(), 6u);  // the space draws nothing
    // Glyph bitmaps land on whole pixels at scale 1.
    for (const auto& quad : q) {
        EXPECT_FLOAT_EQ(quad.pos[0].x, std::round(quad.pos[0].x));
        EXPECT_FLOAT_EQ(quad.pos[0].y, std::round(quad.pos[0].y));
    }
}

TEST_F(TextTest, AMissingGlyphShowsABoxAndBadBytesDoNotCrash) {
    Label(
        "A\xF0\x9F\x98\x80"
        "B\xFF",
        {600, 100});
    const auto& q = Quads();
    // A, a box for the emoji, B, a box for the stray byte.
    ASSERT_EQ(q.size(), 4u);
    const float boxW = q[1].pos[1].x - q[1].pos[0].x, boxH = q[1].pos[2].y - q[1].pos[1].y;
    EXPECT_NEAR(boxW, std::round(40 * 0.45f), 0.01f);
    EXPECT_NEAR(boxH, std::round(40 * 0.7f), 0.01f);
    EXPECT_LT(q[0].pos[1].x, q[1].pos[0].x);  // in reading order
    EXPECT_LT(q[1].pos[1].x, q[2].pos[0].x);
}

TEST_F(TextTest, AMissingFontShowsBoxesAndIsReportedOnce) {
    const bool muted = Log::SetMuted(true);
    Log::ClearLines();
    auto* t = Label("ab", {300, 100});
    t->font = "NoSuchFont";
    EXPECT_EQ(Quads().size(), 2u);
    Frame(3);
    EXPECT_EQ(Log::Count("ui.font.missing"), 1);
    Log::SetMuted(muted);
}

TEST_F(TextTest, LongTextWrapsAtSpacesAndKeepsWordsWhole) {
    auto* t = Label("하나 둘 셋 넷 다섯 여섯", {200, 400}, 40);
    Quads();
    EXPECT_GT(t->lineCount(), 1);
    // Every line fits the width.
    const UiRect b = Bounds(ui.drawList().quads());
    EXPECT_LE(b.max.x - b.min.x, 200.5f);
    t->wrap = false;
    Quads();
    EXPECT_EQ(t->lineCount(), 1);
    // Hard breaks always count.
    t->text = "a\nb\nc";
    Quads();
    EXPECT_EQ(t->lineCount(), 3);
}

TEST_F(TextTest, LineSpacingMultipliesTheDistanceBetweenBaselines) {
    auto* t = Label("H\nH", {300, 400}, 40);
    const auto gap = [&] {
        const auto& q = Quads();
        return q.at(0).pos[0].y - q.at(1).pos[0].y;
    };
    const float single = gap();
    EXPECT_GT(single, 40.0f);
    t->lineSpacing = 2;
    EXPECT_NEAR(gap(), single * 2, 1.01f);
}

struct AlignCase {
    const char* name;
    TextAnchor anchor;
};

class TextAlignmentTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

// A short word in a big box sits against the edges its alignment names.
TEST_P(TextAlignmentTest, TheBlockSitsWhereTheAlignmentSays) {
    Label("HHH", {400, 300}, 40, GetParam().anchor);
    const UiRect b = Bounds(Quads());
    const UiRect box{{160, 490}, {560, 790}};
    const float h = HorizontalFraction(GetParam().anchor), v = VerticalFraction(GetParam().anchor);
    if (h == 0) {
        EXPECT_LT(b.min.x - box.min.x, 6.0f);
    }
    if (h == 1) {
        EXPECT_LT(box.max.x - b.max.x, 6.0f);
    }
    if (h == 0.5f) {
        EXPECT_NEAR(b.center().x, box.center().x, 2.0f);
    }
    // Capital letters: their tops sit a little below the line top, their feet on the baseline.
    if (v == 0) {
        EXPECT_NEAR(box.max.y - b.max.y, 8.0f, 8.0f);
    }
    if (v == 1) {
        EXPECT_NEAR(b.min.y - box.min.y, 12.0f, 12.0f);
    }
    if (v == 0.5f) {
        EXPECT_NEAR(b.center().y, box.center().y, 6.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(NineWays, TextAlignmentTest,
                         ::testing::Values(AlignCase{"UpperLeft", TextAnchor::UpperLeft},
                                           AlignCase{"UpperCenter", TextAnchor::UpperCenter},
                                           AlignCase{"UpperRight", TextAnchor::UpperRight},
                                           AlignCase{"MiddleLeft", TextAnchor::MiddleLeft},
                                           AlignCase{"MiddleCenter", TextAnchor::MiddleCenter},
                                           AlignCase{"MiddleRight", TextAnchor::MiddleRight},
                                           AlignCase{"LowerLeft", TextAnchor::LowerLeft},
                                           AlignCase{"LowerCenter", TextAnchor::LowerCenter},
                                           AlignCase{"LowerRight", TextAnchor::LowerRight}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, BestFitShrinksUntilTheTextFits) {
    auto* t = Label("게임을 시작합니다 Start the game", {220, 60}, 40, TextAnchor::MiddleCenter);
    t->bestFit = true;
    t->wrap = false;
    t->minSize = 10;
    t->maxSize = 40;
    const UiRect b = Bounds(Quads());
    EXPECT_LT(t->usedFontSize(), 40.0f);
    EXPECT_GE(t->usedFontSize(), 10.0f);
    EXPECT_LE(b.width(), 220.5f);
    // One size larger would not fit.
    t->bestFit = false;
    t->fontSize = t->usedFontSize() + 1;
    EXPECT_GT(Bounds(Quads()).width(), 220.0f);
    // With room to spare it keeps the largest size.
    t->bestFit = true;
    t->text = "OK";
    Quads();
    EXPECT_FLOAT_EQ(t->usedFontSize(), 40.0f);
}

TEST_F(TextTest, RichTextColoursItsGlyphsAndBoldUsesTheBoldFace) {
    auto* t = Label("<color=#FF0000>A</color>A<b>A</b>", {600, 100});
    const auto& q = Quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(q[1].color, t->color);
    // The bold A is wider than the regular one.
    EXPECT_GT(q[2].pos[1].x - q[2].pos[0].x, q[1].pos[1].x - q[1].pos[0].x);
    // A malformed tag is drawn as its characters.
    t->text = "<color=#XYZ>A";
    EXPECT_EQ(Quads().size(), 13u);
}

TEST_F(TextTest, OutlineAndShadowDrawBehindTheGlyphs) {
    auto* t = Label("42", {300, 100}, 56);
    t->outlineWidth = 2;
    t->outlineColor = {0, 0, 0, 1};
    t->shadowOffset = {3, -3};
    t->shadowColor = {0, 0, 0, 0.5f};
    t->color = {1, 1, 1, 1};
    const auto& q = Quads();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0].color, Color(0, 0, 0, 0.5f));  // shadows first
    EXPECT_EQ(q[2].color, Color(0, 0, 0, 1));     // then outlines
    EXPECT_EQ(q[4].color, Color(1, 1, 1, 1));     // the glyphs on top
    // The outline glyph is the glyph grown by 2 pixels on every side.
    EXPECT_NEAR((q[2].pos[1].x - q[2].pos[0].x) - (q[4].pos[1].x - q[4].pos[0].x), 4.0f, 0.01f);
    EXPECT_NEAR(q[0].pos[0].x - q[4].pos[0].x, 3.0f, 0.01f);
}

TEST_F(TextTest, GlyphsRasteriseAtTheCanvasDensity) {
    auto* t = Label("H", {300, 100}, 40);
    const float w1 = Quads().at(0).pos[2].y - Quads().at(0).pos[1].y;
    ui.SetScreenSize({1440, 2560});
    const float w2 = Quads().at(0).pos[2].y - Quads().at(0).pos[1].y;
    EXPECT_NEAR(w2, 2 * w1, 2.0f);
    EXPECT_FLOAT_EQ(t->usedFontSize(), 40.0f);
}

TEST_F(TextTest, PreferredSizeDrivesAFitter) {
    auto* t = Label("Hello 안녕", {10, 10}, 30);
    auto* fit = t->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = FitMode::PreferredSize;
    fit->verticalFit = FitMode::PreferredSize;
    const UiRect b = Bounds(Quads());
    const Vec2 size = RT(t)->size();
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_GE(size.x, b.width() - 1);
    EXPECT_LT(size.x, b.width() + 12);
    EXPECT_GT(size.y, 30.0f);
}

}  // namespace
}  // namespace uitest
