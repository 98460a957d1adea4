/*
 * Turns tagged text into a flat list of styled spans in one left-to-right scan. ParseRichText
 * tracks where the pending plain text starts, ApplyTag decides whether a '<' opens a tag and
 * changes the style, and Append emits the pending text. StripRichText goes through the same
 * parser, so it drops exactly the tags that parsing applies.
 */
#include "engine/ui/rich_text.h"

#include "engine/ui/ui_color.h"

namespace eng {
namespace {

// Colours form a stack so that a closing tag brings back the enclosing colour; bold only needs a
// nesting depth. The two are independent, so their tags may close in crossed order.
struct Style {
    std::vector<Color> colors;
    int bold = 0;
};

void Append(std::vector<TextSpan>& out, const Style& st, std::string_view piece) {
    if (piece.empty()) return;
    const bool hasColor = !st.colors.empty();
    const Color c = hasColor ? st.colors.back() : Color(1);
    const bool bold = st.bold > 0;
    if (!out.empty()) {
        TextSpan& last = out.back();
        if (last.hasColor == hasColor && (!hasColor || last.color == c) && last.bold == bold) {
            last.text.append(piece);
            return;
        }
    }
    out.push_back({std::string(piece), hasColor, c, bold});
}

// Reads one tag at s[i] == '<'. Returns its length, or 0 when it is not a tag we apply.
size_t ApplyTag(std::string_view s, size_t i, Style& st) {
    const size_t close = s.find('>', i + 1);
    if (close == std::string_view::npos) return 0;
    const std::string_view body = s.substr(i + 1, close - i - 1);
    // Another '<' before the '>' makes this one literal; the scan then tries the later one by
    // itself.
    if (body.find('<') != std::string_view::npos) return 0;
    const size_t len = close - i + 1;
    if (body == "b") {
        ++st.bold;
        return len;
    }
    if (body == "/b") {
        if (st.bold == 0) return 0;
        --st.bold;
        return len;
    }
    if (body == "/color") {
        if (st.colors.empty()) return 0;
        st.colors.pop_back();
        return len;
    }
    constexpr std::string_view kColor = "color=";
    if (body.substr(0, kColor.size()) == kColor) {
        std::string_view value = body.substr(kColor.size());
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        auto c = ParseColor(value);
        if (!c) return 0;
        st.colors.push_back(*c);
        return len;
    }
    return 0;
}

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view s, bool richText) {
    std::vector<TextSpan> out;
    if (!richText) {
        if (!s.empty()) out.push_back({std::string(s), false, Color(1), false});
        return out;
    }
    Style st;
    size_t plainStart = 0, i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        // Tags act on a copy, because the text before the tag must still be appended with the old
        // style.
        Style next = st;
        const size_t n = ApplyTag(s, i, next);
        if (n == 0) {
            ++i;  // not a tag: the '<' stays in the text
            continue;
        }
        Append(out, st, s.substr(plainStart, i - plainStart));
        st = std::move(next);
        i += n;
        plainStart = i;
    }
    Append(out, st, s.substr(plainStart));
    return out;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextSpan& sp : ParseRichText(text)) out += sp.text;
    return out;
}

}  // namespace eng
