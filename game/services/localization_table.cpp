#include "game/services/localization_table.h"

#include <vector>

namespace Container::Localization {
namespace {

/// Code point of the UTF-8 sequence that ends at `end` (exclusive) and its length; 0 length when
/// the bytes before `end` are not a complete sequence.
std::pair<char32_t, size_t> LastCodePoint(std::string_view s, size_t end) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (end == 0) return {0, 0};
    if (byte(end - 1) < 0x80) return {byte(end - 1), 1};
    // Walk back over continuation bytes to the lead byte (a sequence is at most 4 bytes).
    size_t start = end - 1;
    while (start > 0 && end - start < 4 && (byte(start) & 0xC0) == 0x80) --start;
    unsigned char lead = byte(start);
    size_t len = end - start;
    size_t want = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (want != len) return {0, 0};
    char32_t cp = lead & (0xFF >> (want + 1));
    for (size_t i = start + 1; i < end; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 0};
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    return {cp, len};
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

/// Splits at every `sep`, keeping empty pieces: "a\t\tb" gives three cells, "" gives one.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t from = 0;
    while (true) {
        size_t at = s.find(sep, from);
        if (at == std::string_view::npos) {
            out.push_back(s.substr(from));
            return out;
        }
        out.push_back(s.substr(from, at - from));
        from = at + 1;
    }
}

void Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

}  // namespace

std::string_view TrimEnd(std::string_view text) {
    size_t end = text.size();
    while (end > 0) {
        auto [cp, len] = LastCodePoint(text, end);
        if (len == 0 || !IsWhiteSpace(cp)) break;
        end -= len;
    }
    return text.substr(0, end);
}

namespace {

/// Both parses: with `skipped` a short line is left out (its reason goes there), without it the parse
/// stops there and leaves `langs` as it was.
TableParse Parse(std::string_view tsv, LanguageDictionary& langs, std::string* why,
                 std::vector<std::string>* skipped) {
    const std::vector<std::string_view> lines = Split(tsv, '\n');
    const size_t m = lines.size();
    const std::vector<std::string_view> header = Split(lines[0], '\t');
    const size_t n = header.size();

    // The whole grid first: in the strict parse a short line anywhere must leave the table as it was.
    struct Row {
        size_t line;  ///< from 1
        std::vector<std::string_view> cells;
    };
    std::vector<Row> grid;
    grid.reserve(m);
    for (size_t j = 0; j < m; ++j) {
        std::vector<std::string_view> cells = Split(lines[j], '\t');
        if (cells.size() < n) {
            std::string line = std::to_string(j + 1);
            std::string reason = lines[j].empty()
                                     ? "line " + line + " is empty, the header has " + std::to_string(n) +
                                           " cells (does the text end with a line feed?)"
                                     : "line " + line + " has fewer cells than the header (" +
                                           std::to_string(cells.size()) + " of " + std::to_string(n) + ")";
            if (!skipped) {
                Say(why, std::move(reason));
                return TableParse::ShortLine;
            }
            skipped->push_back(std::move(reason));
            continue;
        }
        cells.resize(n);
        grid.push_back({j + 1, std::move(cells)});
    }

    langs = LanguageDictionary();
    const std::vector<std::string_view>& names = grid[0].cells;
    for (size_t r = 1; r < grid.size(); ++r) {
        const Row& row = grid[r];
        std::string key(TrimEnd(row.cells[0]));
        auto [entry, added] = langs.try_emplace(key);
        if (!added) {
            Say(why, "line " + std::to_string(row.line) + ": the key '" + key + "' is already in the table");
            return TableParse::RepeatedKey;
        }
        for (size_t k = 0; k < n; ++k) {
            std::string language(TrimEnd(names[k]));
            if (!entry->second.try_emplace(language, row.cells[k]).second) {
                Say(why, "line " + std::to_string(row.line) + ": the header names '" + language + "' twice");
                return TableParse::RepeatedLanguage;
            }
        }
    }
    return TableParse::Complete;
}

}  // namespace

TableParse ParseLanguageList(std::string_view tsv, LanguageDictionary& langs, std::string* why) {
    return Parse(tsv, langs, why, nullptr);
}

TableParse ParseLanguageListSkippingShortLines(std::string_view tsv, LanguageDictionary& langs,
                                               std::vector<std::string>& skipped, std::string* why) {
    skipped.clear();
    return Parse(tsv, langs, why, &skipped);
}

}  // namespace Container::Localization
