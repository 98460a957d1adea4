#pragma once
// A text label: UTF-8 (Hangul and Latin), nine alignments, wrapping, best fit, line spacing, outline
// and shadow, rich text (see rich_text.h). Glyphs are rasterised at the canvas's pixel density on
// first use; a character the font lacks shows a box.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_types.h"

namespace eng {

class Text : public UiComponentT<Text, Graphic> {
    SF_COMPONENT(Text)
  public:
    /// UTF-8, with rich-text tags when richText holds.
    std::string text;
    /// Font family: "StoneflickGothic" (StoneflickGothicBold is its bold face).
    std::string font = "StoneflickGothic";
    /// Canvas units per em, > 0.
    float fontSize = 28;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// false: lines break only at '\n' (and may run outside the rectangle).
    bool wrap = true;
    bool richText = true;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    /// Shrinks the font (down to minSize, from maxSize) until the text fits the rectangle.
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;
    /// Outline around the glyphs, canvas units (0 = none).
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 0.5f};
    /// Offset of a drop shadow, canvas units (0, 0 = none).
    Vec2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.35f};

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("bold", bold);
        v("alignment", alignment);
        v("wrap", wrap);
        v("richText", richText);
        v("lineSpacing", lineSpacing);
        v("bestFit", bestFit);
        v("minSize", minSize);
        v("maxSize", maxSize);
        v("outlineWidth", outlineWidth);
        v("outlineColor", outlineColor);
        v("shadowOffset", shadowOffset);
        v("shadowColor", shadowColor);
    }

    void Populate(UiPaint& paint) override;
    float PreferredSize(int axis, float width) override;

    /// Font size (canvas units) of the last layout: fontSize, or what best fit chose.
    [[nodiscard]] float usedFontSize() const { return usedSize_; }
    /// Lines of the last layout.
    [[nodiscard]] int lineCount() const { return block_.lineCount; }
    /// The styled spans of the current text (tags parsed).
    [[nodiscard]] const std::vector<TextSpan>& spans();

  private:
    struct Key {
        std::string text, font;
        float fontSize = 0, lineSpacing = 0, minSize = 0, maxSize = 0, scale = 0;
        Vec2 box{0, 0};
        bool bold = false, wrap = false, richText = false, bestFit = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        const UiSystem* ui = nullptr;
        friend bool operator==(const Key&, const Key&) = default;
    };
    [[nodiscard]] Key MakeKey(const UiSystem& ui, Vec2 box, float scale) const;
    void Relayout(UiSystem& ui, Vec2 box, float scale);
    TextStyle StyleAt(int px) const;

    Key key_{};
    TextBlock block_{};
    float usedSize_ = 0;
    std::string spansOf_;
    bool spansRich_ = true;
    std::vector<TextSpan> spans_;
    Key measureKey_{};
    TextBlock measured_{};
};

}  // namespace eng
