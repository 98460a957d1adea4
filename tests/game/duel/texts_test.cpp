// Every text the duel's screens show is a row of the shipped localization table, in both languages.
#include <fstream>
#include <map>
#include <sstream>

#include "duel_fixture.h"
#include "game/services/localization_manager.h"

namespace duel {
namespace {

const char* const kDuelTexts[] = {
    // The flow's popups and results.
    "게임 종료", "메뉴", "메뉴를 선택해주세요", "무승부! 입니다", "플레이어1 승리!", "플레이어2 승리!",
    "알까고 승리!",
    // The match screen.
    "플레이어1", "플레이어2", "컴퓨터", "플레이어1 차례", "플레이어2 차례", "컴퓨터 차례",
    // The placement screen.
    "알 개수", "한 편이 가질 알의 개수를 고르세요", "확인", "남은 알", "알을 놓을 자리를 터치하세요",
    "다시 놓기", "시작", "홈으로", "터치"};

TEST(DuelTexts, EveryShownTextIsInTheShippedTableInKoreanAndEnglish) {
    std::ifstream in(STONEFLICK_SOURCE_DIR "/resources/localization.tsv", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n') << "the export ends without a line feed";
    std::map<std::string, std::pair<std::string, std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    bool header = true;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream cs(line);
        for (std::string c; std::getline(cs, c, '\t');) cells.push_back(c);
        if (header) {
            EXPECT_EQ(cells, (std::vector<std::string>{"Key", "Korean", "English"}));
            header = false;
            continue;
        }
        ASSERT_EQ(cells.size(), 3u) << line;
        EXPECT_EQ(rows.count(cells[0]), 0u) << "repeated key " << cells[0];
        rows[cells[0]] = {cells[1], cells[2]};
    }
    for (const char* key : kDuelTexts) {
        SCOPED_TRACE(key);
        auto it = rows.find(key);
        ASSERT_NE(it, rows.end());
        EXPECT_FALSE(it->second.first.empty());
        EXPECT_FALSE(it->second.second.empty());
    }
}

class DuelTextsOnScreen : public DuelTest {};

TEST_F(DuelTextsOnScreen, AnEnglishDeviceSeesTheDuelInEnglish) {
    // The service reads the device language when it starts: a fresh service scene for an English device.
    platform.language = "English";
    ASSERT_NO_FATAL_FAILURE(StartEngine());
    StorePlacements({{0, -2}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    EXPECT_EQ(Object("Panel_2P")->transform().Find("Name")->gameObject().GetComponent<eng::Text>()->text,
              "Computer");
    PressKey(eng::Key::Escape);
    EXPECT_EQ(PopupTitle(), "Menu");
    EXPECT_EQ(PopupContent(), "Please choose an option");
}

}  // namespace
}  // namespace duel
