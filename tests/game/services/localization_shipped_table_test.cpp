// The table that ships with the game: it must parse completely with the game's own parser and hold
// every key the game asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/game_texts.h"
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

    // A key stands in one module's list only: a module that shows another's text uses that list.
    std::map<std::string_view, std::string_view> keys;  // key -> module
    for (const Loc::KeyList& list : game::kTextKeyLists)
        for (auto key : list.keys) {
            auto [at, added] = keys.emplace(key, list.module);
            EXPECT_TRUE(added) << "'" << key << "' is listed by " << list.module << " and by " << at->second;
        }
    for (const auto& [key, module] : keys) {
        SCOPED_TRACE(std::string(module) + ": " + std::string(key));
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

// Code asks for a text through its module's key list, never by writing the key out: a key written
// as a literal is one the lists (and so this test and the fetch tool) do not know about.
TEST(ShippedLocalizationTable, NoCodeWritesAKeyOutsideTheKeyLists) {
    LanguageDictionary table;
    ASSERT_EQ(Loc::ParseLanguageList(ShippedTable(), table, nullptr), Loc::TableParse::Complete);
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(STONEFLICK_SOURCE_DIR "/game")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string name = entry.path().filename().string();
        // The lists themselves.
        if (name == "localization_keys.h" || name.ends_with("_texts.h")) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string code = line.substr(0, line.find("//"));
            for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m)
                EXPECT_FALSE(table.count((*m)[1].str()))
                    << entry.path().lexically_relative(STONEFLICK_SOURCE_DIR).string() << ":" << n
                    << " writes the key '" << (*m)[1].str() << "'; add it to the module's key list";
        }
    }
    EXPECT_GT(files, 100);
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

// A damaged copy in the resource folder: the line it cannot read is named with the file and skipped,
// every other row is read.
TEST_F(ShippedTableManagerTest, ATornCopyLosesOnlyItsTornLines) {
    struct Case {
        const char* name;
        std::string tsv;
        std::vector<std::string> logged;
        std::vector<std::pair<std::string, std::string>> texts;  // key, English text shown
    };
    const std::vector<Case> cases = {
        {"cut mid-line",
         "Key\tKorean\tEnglish\n메뉴\t메뉴\tMenu\n낙\t\xEB\x82",
         {"localization.tsv: line 3 has fewer cells than the header (2 of 3); the line was skipped"},
         {{"메뉴", "Menu"}, {"낙", "낙"}}},
        {"a line missing a column",
         "Key\tKorean\tEnglish\n메뉴\tMenu\n낙\t낙\tOut\n무승부\t무승부\tDraw",
         {"localization.tsv: line 2 has fewer cells than the header (2 of 3); the line was skipped"},
         {{"메뉴", "메뉴"}, {"낙", "Out"}, {"무승부", "Draw"}}},
        {"two bad lines",
         "Key\tKorean\tEnglish\n메뉴\n낙\t낙\tOut\n",
         {"localization.tsv: line 2 has fewer cells", "localization.tsv: line 4 is empty"},
         {{"낙", "Out"}}},
    };
    const std::filesystem::path res =
        std::filesystem::path(::testing::TempDir()) / "loc_torn_copy" / "resources";
    std::filesystem::create_directories(res);
    engine->SetResourceDir(res.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(res / "localization.tsv", std::ios::binary | std::ios::trunc) << c.tsv;
        eng::Log::ClearLines();
        auto* m = StartedManager("English");
        for (const auto& line : c.logged) EXPECT_TRUE(eng::Log::Contains((res / "").string() + line)) << line;
        EXPECT_EQ(eng::Log::Count("LocalizationManager:"), static_cast<int>(c.logged.size()));
        for (const auto& [key, text] : c.texts) EXPECT_EQ(m->GetText(key), text) << key;
        eng::DestroyImmediate(m->gameObject());
    }
    std::error_code ec;
    std::filesystem::remove_all(res.parent_path(), ec);
}

}  // namespace
