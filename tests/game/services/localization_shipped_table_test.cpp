// The table that ships with the game: it must parse completely with the game's own parser and hold
// every key the game asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/services/localization_keys.h"
#include "game/services/localization_table.h"
#include "localization_fixture.h"

namespace {

namespace Loc = Container::Localization;

std::string ShippedTable() {
    std::ifstream in(STONEFLICK_SOURCE_DIR "/resources/localization.tsv", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ShippedLocalizationTable, ParsesCompletelyAndHoldsEveryKeyTheGameAsksFor) {
    const std::string tsv = ShippedTable();
    ASSERT_FALSE(tsv.empty());
    LanguageDictionary table;
    std::string why;
    ASSERT_EQ(Loc::ParseLanguageList(tsv, table, &why), Loc::TableParse::Complete) << why;

    std::set<std::string_view> keys(Loc::Keys::kCodeKeys.begin(), Loc::Keys::kCodeKeys.end());
    keys.insert(Loc::Keys::kSceneKeys.begin(), Loc::Keys::kSceneKeys.end());
    EXPECT_EQ(keys.size(), Loc::Keys::kCodeKeys.size() + Loc::Keys::kSceneKeys.size())
        << "a key is listed twice";
    for (auto key : keys) {
        SCOPED_TRACE(std::string(key));
        auto row = table.find(std::string(key));
        ASSERT_NE(row, table.end());
        // The Korean text is the key itself; English is every other language's fallback.
        ASSERT_TRUE(row->second.count("Korean"));
        ASSERT_TRUE(row->second.count("English"));
        EXPECT_EQ(row->second.at("Korean"), key);
        EXPECT_FALSE(row->second.at("English").empty());
    }
    for (const auto& [key, row] : table) {
        SCOPED_TRACE(key);
        for (const auto& [language, text] : row) {
            EXPECT_EQ(text.find('\r'), std::string::npos) << "a carriage return would be shown";
            EXPECT_EQ(Loc::TrimEnd(text).size(), text.size()) << language << " text ends in white space";
        }
    }
}

class ShippedTableManagerTest : public LocalizationTest {};

TEST_F(ShippedTableManagerTest, AManagerWithoutSceneTableReadsTheShippedOne) {
    auto* korean = StartedManager("Korean", "Korean");
    EXPECT_EQ(korean->GetText("메뉴"), "메뉴");
    EXPECT_EQ(korean->GetText("알까고 승리!"), "알까고 승리!");
    eng::DestroyImmediate(korean->gameObject());

    auto* english = StartedManager("English", "English");
    EXPECT_EQ(english->GetText("메뉴"), "Menu");
    EXPECT_EQ(english->GetText("네트워크 오류"), "Network Error");
    eng::DestroyImmediate(english->gameObject());

    auto* japanese = StartedManager("Japanese", "Japanese");
    EXPECT_EQ(japanese->GetText("플레이어1 승리!"), "Player 1 wins!");
    EXPECT_FALSE(eng::Log::Contains("LocalizationManager:"));
}

}  // namespace
