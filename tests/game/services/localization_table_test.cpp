#include "game/services/localization_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Container::Localization::ParseLanguageList;
using Container::Localization::ParseLanguageListSkippingShortLines;
using Container::Localization::TableParse;
using Container::Localization::TrimEnd;

using Rows = std::map<std::string, std::map<std::string, std::string>>;

Rows AsRows(const LanguageDictionary& langs) {
    Rows out;
    for (const auto& [key, row] : langs)
        out[key] = std::map<std::string, std::string>(row.begin(), row.end());
    return out;
}

struct ParseCase {
    const char* name;
    std::string tsv;
    TableParse result;
    Rows rows;             // the table afterwards (the earlier table when it must be left alone)
    const char* why = "";  // part of the reason
};

LanguageDictionary Earlier() {
    LanguageDictionary d;
    d["이전"]["Korean"] = "이전";
    return d;
}
const Rows kEarlier = {{"이전", {{"Korean", "이전"}}}};

TEST(LocalizationTableTest, ParsesByTheExportRules) {
    const std::vector<ParseCase> cases = {
        {"header and two entries",
         "Key\tKorean\tEnglish\n메뉴\t메뉴\tMenu\n낙\t낙\tOut",
         TableParse::Complete,
         {{"메뉴", {{"Key", "메뉴"}, {"Korean", "메뉴"}, {"English", "Menu"}}},
          {"낙", {{"Key", "낙"}, {"Korean", "낙"}, {"English", "Out"}}}}},
        {"header alone gives an empty table", "Key\tKorean\tEnglish", TableParse::Complete, {}},
        {"empty cells are texts too",
         "Key\tKorean\tEnglish\n빈칸\t\tBlank",
         TableParse::Complete,
         {{"빈칸", {{"Key", "빈칸"}, {"Korean", ""}, {"English", "Blank"}}}}},
        {"cells beyond the header are ignored",
         "Key\tEnglish\nk\tK\textra\tmore",
         TableParse::Complete,
         {{"k", {{"Key", "k"}, {"English", "K"}}}}},
        {"keys and header names lose trailing white space, texts keep it",
         "Key \tEnglish\u3000\nk1 \t \xC2\xA0text \t",
         TableParse::Complete,
         {{"k1", {{"Key", "k1 "}, {"English", " \xC2\xA0text "}}}}},
        {"carriage returns stay in the last column's texts",
         "Key\tKorean\tEnglish\r\n메뉴\t메뉴\tMenu\r\n낙\t낙\tOut",
         TableParse::Complete,
         {{"메뉴", {{"Key", "메뉴"}, {"Korean", "메뉴"}, {"English", "Menu\r"}}},
          {"낙", {{"Key", "낙"}, {"Korean", "낙"}, {"English", "Out"}}}}},
        {"a single-column table maps each key to itself",
         "Key\na\nb",
         TableParse::Complete,
         {{"a", {{"Key", "a"}}}, {"b", {{"Key", "b"}}}}},
        {"a final line feed makes an empty last line", "Key\tEnglish\nk\tK\n", TableParse::ShortLine,
         kEarlier, "line 3 is empty"},
        {"a short line anywhere leaves the table alone", "Key\tKorean\tEnglish\n메뉴\t메뉴\tMenu\n낙\t낙",
         TableParse::ShortLine, kEarlier, "line 3 has fewer cells than the header (2 of 3)"},
        {"a short line is found before any row is read", "Key\tEnglish\nk\n2\t2", TableParse::ShortLine,
         kEarlier, "line 2 has fewer cells than the header (1 of 2)"},
        {"a repeated key keeps the rows before it",
         "Key\tEnglish\na\tA\nb\tB\na \tA2\nc\tC",
         TableParse::RepeatedKey,
         {{"a", {{"Key", "a"}, {"English", "A"}}}, {"b", {{"Key", "b"}, {"English", "B"}}}},
         "line 4: the key 'a'"},
        {"a repeated header name fails at the first entry",
         "Key\tEnglish\tEnglish \nk\tA\tB\nl\tC\tD",
         TableParse::RepeatedLanguage,
         {{"k", {{"Key", "k"}, {"English", "A"}}}},
         "line 2: the header names 'English'"},
        {"a repeated header name in a header-only table is not noticed",
         "Key\tEnglish\tEnglish",
         TableParse::Complete,
         {}},
        {"an empty text is a one-cell header and nothing else", "", TableParse::Complete, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageDictionary langs = Earlier();
        std::string why;
        EXPECT_EQ(ParseLanguageList(c.tsv, langs, &why), c.result);
        EXPECT_EQ(AsRows(langs), c.rows);
        if (c.result == TableParse::Complete) {
            EXPECT_TRUE(why.empty()) << why;
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

TEST(LocalizationTableTest, TrimEndRemovesUnicodeWhiteSpaceOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"메뉴", "메뉴"},
        {"메뉴 \t\r\n\v\f", "메뉴"},
        {"  앞은 그대로", "  앞은 그대로"},
        {"a\xC2\xA0", "a"},                  // no-break space
        {"a\xE3\x80\x80", "a"},              // ideographic space
        {"a\xE2\x80\x83\xE2\x80\xA8", "a"},  // em space, line separator
        {"a\xC2\x85", "a"},                  // next line
        {"a\xE2\x80\x8B", "a\xE2\x80\x8B"},  // zero-width space is not white space
        {"다 \xE3\x80\x80 ", "다"},
        {"a\x80", "a\x80"},          // a stray continuation byte is kept
        {"a\xE3\x80", "a\xE3\x80"},  // so is a cut sequence
        {" \t", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TrimEnd(in), out) << "input of " << in.size() << " bytes";
}

TEST(LocalizationTableTest, TheShippedCopyParseSkipsShortLinesAndReadsTheRest) {
    struct Case {
        const char* name;
        std::string tsv;
        TableParse result;
        Rows rows;
        std::vector<std::string> skipped;  // the reasons, in line order
        const char* why = "";
    };
    const std::vector<Case> cases = {
        {"a whole table skips nothing",
         "Key\tEnglish\na\tA\nb\tB",
         TableParse::Complete,
         {{"a", {{"Key", "a"}, {"English", "A"}}}, {"b", {{"Key", "b"}, {"English", "B"}}}},
         {}},
        {"a last line cut inside its second cell",
         "Key\tKorean\tEnglish\n메뉴\t메뉴\tMenu\n낙\t\xEB",
         TableParse::Complete,
         {{"메뉴", {{"Key", "메뉴"}, {"Korean", "메뉴"}, {"English", "Menu"}}}},
         {"line 3 has fewer cells than the header (2 of 3)"}},
        {"a line missing a column among whole ones",
         "Key\tKorean\tEnglish\n깨진\tBroken\n메뉴\t메뉴\tMenu",
         TableParse::Complete,
         {{"메뉴", {{"Key", "메뉴"}, {"Korean", "메뉴"}, {"English", "Menu"}}}},
         {"line 2 has fewer cells than the header (2 of 3)"}},
        {"a final line feed",
         "Key\tEnglish\nk\tK\n",
         TableParse::Complete,
         {{"k", {{"Key", "k"}, {"English", "K"}}}},
         {"line 3 is empty"}},
        {"every entry short gives an empty table",
         "Key\tEnglish\na\nb",
         TableParse::Complete,
         {},
         {"line 2 has fewer cells", "line 3 has fewer cells"}},
        {"a repeated key after a skipped line is named by its own line",
         "Key\tEnglish\na\tA\nshort\na\tA2",
         TableParse::RepeatedKey,
         {{"a", {{"Key", "a"}, {"English", "A"}}}},
         {"line 3 has fewer cells"},
         "line 4: the key 'a'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageDictionary langs = Earlier();
        std::vector<std::string> skipped = {"left from before"};
        std::string why;
        EXPECT_EQ(ParseLanguageListSkippingShortLines(c.tsv, langs, skipped, &why), c.result);
        EXPECT_EQ(AsRows(langs), c.rows);
        ASSERT_EQ(skipped.size(), c.skipped.size());
        for (size_t i = 0; i < skipped.size(); ++i)
            EXPECT_NE(skipped[i].find(c.skipped[i]), std::string::npos) << skipped[i];
        if (c.result == TableParse::Complete) {
            EXPECT_TRUE(why.empty()) << why;
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

}  // namespace
