// Rich-text tags and UTF-8 decoding.
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/ui/ui_color.h"

namespace uitest {
namespace {

using eng::Color;
using eng::TextSpan;

// Fields go in by position: text, hasColor, color, bold. The white here is only filler, since the
// span check reads a colour only when hasColor is true.
TextSpan Plain(const char* t) { return {t, false, Color(1), false}; }
TextSpan Colored(const char* t, Color c, bool bold = false) { return {t, true, c, bold}; }
TextSpan Bold(const char* t) { return {t, false, Color(1), true}; }

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// One input and the exact spans it must split into. An empty list means the parser must return no
// spans at all, not one span with empty text.
struct RichCase {
    const char* name;
    const char* text;
    std::vector<TextSpan> spans;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SpansOfTheText) {
    const auto got = eng::ParseRichText(GetParam().text);
    // Fatal on purpose: the loop indexes both lists by the same i, so a differing count must end
    // the test before it reads past the shorter one.
    ASSERT_EQ(got.size(), GetParam().spans.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        const TextSpan& want = GetParam().spans[i];
        EXPECT_EQ(got[i].text, want.text);
        EXPECT_EQ(got[i].bold, want.bold);
        EXPECT_EQ(got[i].hasColor, want.hasColor);
        if (want.hasColor) {
            // A tolerance rather than equality, so rounding in the conversion from hex bytes to
            // floats does not fail a case.
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[i].color[k], want.color[k], 1e-3f);
        }
    }
}

// Tags that are not recognised join the text around them in one span. In "<b<b>>x" the second "<"
// comes before any ">", so "<b" stays text, the inner "<b>" turns bold on and ">x" is bold. In
// "<b>a</color></b>" no colour is open, so "</color>" is kept as bold text and "</b>" still
// closes. The name "green" means 128/255, not the full green of kGreen.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "돌 튕기기", {Plain("돌 튕기기")}},
        RichCase{"HexColour", "<color=#FF0000>빨강</color> ok", {Colored("빨강", kRed), Plain(" ok")}},
        RichCase{"HexWithAlpha", "<color=#00FF0080>a</color>", {Colored("a", {0, 1, 0, 128 / 255.0f})}},
        RichCase{"LowerCaseHex", "<color=#ff0000>a</color>", {Colored("a", kRed)}},
        RichCase{
            "NamedColour", "x<color=green>y</color>", {Plain("x"), Colored("y", {0, 128 / 255.0f, 0, 1})}},
        RichCase{"QuotedValue", "<color=\"#FF0000\">a</color>", {Colored("a", kRed)}},
        RichCase{"Bold", "<b>굵게</b>보통", {Bold("굵게"), Plain("보통")}},
        RichCase{"Nested",
                 "<b><color=#00FF00>g</color>b</b><color=#FF0000>r</color>",
                 {Colored("g", kGreen, true), Bold("b"), Colored("r", kRed)}},
        RichCase{"InnerColourWins",
                 "<color=#FF0000>r<color=#00FF00>g</color>r</color>",
                 {Colored("r", kRed), Colored("g", kGreen), Colored("r", kRed)}},
        RichCase{"TagLeftOpenRunsToTheEnd", "<color=#FF0000>to the end", {Colored("to the end", kRed)}},
        // Malformed: shown as they are.
        RichCase{"BadHexDigits", "<color=#GG0000>x</color>", {Plain("<color=#GG0000>x</color>")}},
        RichCase{"ShortHex", "<color=#F00>x</color>", {Plain("<color=#F00>x</color>")}},
        RichCase{"UnknownName", "<color=sunset>x", {Plain("<color=sunset>x")}},
        RichCase{"UnknownTag", "<i>x</i>", {Plain("<i>x</i>")}},
        RichCase{"NoClosingBracket", "<color=#FF0000 x", {Plain("<color=#FF0000 x")}},
        RichCase{"BracketInsideTag", "<b<b>>x", {Plain("<b"), Bold(">x")}},
        RichCase{"CloseWithoutOpen", "</b>x</color>", {Plain("</b>x</color>")}},
        RichCase{"LessThanInText", "1 < 2 > 0", {Plain("1 < 2 > 0")}},
        RichCase{"MismatchedClose", "<b>a</color></b>", {Bold("a</color>")}},
        RichCase{"EmptyTagBody", "<>x", {Plain("<>x")}}, RichCase{"OnlyTags", "<b></b>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextOff, TagsStayText) {
    const auto spans = eng::ParseRichText("<b>x</b>", false);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text, "<b>x</b>");
    EXPECT_FALSE(spans[0].bold);
    // Stripping drops only the tags the parser understands, so the unknown "<i>" survives.
    EXPECT_EQ(eng::StripRichText("<b>승리</b> <color=#FF0000>!</color><i>"), "승리 !<i>");
}

TEST(ColorText, HexAndNames) {
    EXPECT_EQ(eng::ParseColor("#3A2E25"), Color(0x3a / 255.0f, 0x2e / 255.0f, 0x25 / 255.0f, 1));
    EXPECT_EQ(eng::ParseColor("WHITE"), Color(1));
    EXPECT_FALSE(eng::ParseColor("#12345").has_value());
    EXPECT_FALSE(eng::ParseColor("").has_value());
    // Eight digits is a valid length, so this one is refused for the "g" alone; "#12345" above is
    // refused for its length.
    EXPECT_FALSE(eng::ParseColor("#1234567g").has_value());
}

// The bytes are built from plain literals, which end at the first zero byte; a case with a zero
// inside needs an explicit length.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string cps;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes) { EXPECT_EQ(eng::DecodeUtf8(GetParam().bytes), GetParam().cps); }

// Bad input gives one U+FFFD per rejected byte, so the three-byte surrogate ED A0 80 yields three.
// The stray-byte literal is split because "\x80b" would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Test,
                         ::testing::Values(Utf8Case{"Ascii", "Ab", U"Ab"},
                                           Utf8Case{"Hangul", "한글", U"\uD55C\uAE00"},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                                           Utf8Case{"StrayContinuation",
                                                    "a\x80"
                                                    "b",
                                                    U"a\uFFFDb"},
                                           Utf8Case{"Truncated", "\xED\x95", U"\uFFFD\uFFFD"},
                                           Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, EncodesWhatItDecodes) {
    std::string out;
    // AppendUtf8 adds to the end of out, so the four characters build up to 3 + 1 + 4 + 2 = 10
    // bytes.
    for (char32_t c : std::u32string(U"돌A\U0001F600é")) eng::AppendUtf8(out, c);
    EXPECT_EQ(out, "돌A\xF0\x9F\x98\x80\xC3\xA9");
}

}  // namespace
}  // namespace uitest
