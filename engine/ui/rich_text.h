#pragma once
// Rich text: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> ... </color> and <b> ... </b>, nested.
// Anything that is not one of these well-formed tags (an unknown tag, a bad colour, a closing tag
// without its opening one, a '<' with no '>') is shown as plain text. A tag left open runs to the end.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

/// A stretch of text with one style.
struct TextSpan {
    std::string text;  ///< UTF-8
    bool hasColor = false;
    Color color{1, 1, 1, 1};  ///< when hasColor
    bool bold = false;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

/// Splits text into styled spans (adjacent spans of the same style merged). richText = false: one
/// plain span with the text as it is.
[[nodiscard]] std::vector<TextSpan> ParseRichText(std::string_view text, bool richText = true);
/// The text without its tags (what a player reads).
[[nodiscard]] std::string StripRichText(std::string_view text);

}  // namespace eng
