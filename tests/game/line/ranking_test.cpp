// The ranking table on its own: rows appear as players are added, are sorted by remaining distance
// (nearest first) while the position column stays 1, 2, 3, a fallen stone shows the fallen mark and is
// ranked by the score it kept, and equal scores stay side by side.
#include <set>

#include "line_fixture.h"

namespace line {
namespace {

class RankingTest : public LineTest {
  protected:
    /// The scene's ranking with `n` players made by the match flow (their stones asleep).
    void SetUpPlayers(int n) {
        OpenLine();
        Manager()->OnFinishSetting(n);
        ASSERT_EQ(Manager()->list_player.size(), static_cast<size_t>(n));
    }
    void Add(int index, float score) {
        Player* p = PlayerAt(index);
        p->GetPlayerInfo()->SetScore(score);
        Ranking()->AddPlayer(p);
    }
    static void Fall(Player* p) { p->GetPlayerInfo()->ListOfMyAl().clear(); }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        if (const auto* r = Ranking()->GetRanking())
            for (const auto& h : *r) out.push_back(h->GetPlayerInfo()->Name());
        return out;
    }
};

TEST_F(RankingTest, RowsAreSortedNearestFirstWhileThePositionColumnStays) {
    SetUpPlayers(3);
    EXPECT_EQ(Ranking()->GetRanking(), nullptr);
    EXPECT_FALSE(Ranking()->root_rank->gameObject()->activeSelf());

    Add(0, 9.5f);
    EXPECT_TRUE(Ranking()->root_rank->gameObject()->activeSelf());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Player1 9.50"}));
    Add(1, 3.25f);
    Add(2, 7.0f);
    // Rows are made in turn order; until a new ranking they show the players as they were added.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Player1 9.50", "2 Player2 3.25", "3 Player3 7.00"}));
    Ranking()->UpdateRanking();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Player2 3.25", "2 Player3 7.00", "3 Player1 9.50"}));
    EXPECT_EQ(Order(), (std::vector<std::string>{"Player2", "Player3", "Player1"}));
    // Each row's marker follows its player.
    EXPECT_EQ(Ranking()->mList_RankItem[0]->img_marker->sprite, Line::Look::MarkerSprite(2));
    EXPECT_EQ(Ranking()->mList_RankItem[2]->img_marker->sprite, Line::Look::MarkerSprite(1));
    // The rows are the template's clones under the table, at unit scale, in creation order.
    for (const auto& row : Ranking()->mList_RankItem) {
        EXPECT_EQ(row->transform().parent(), &Ranking()->root_rank->transform());
        EXPECT_EQ(row->transform().localScale, eng::Vec3(1, 1, 1));
    }
}

TEST_F(RankingTest, AFallenStoneShowsTheMarkAndIsRankedByItsKeptScore) {
    SetUpPlayers(3);
    Add(0, 2.0f);
    Add(1, 5.0f);
    Add(2, 8.0f);
    Fall(PlayerAt(0));
    Ranking()->UpdateRanking();
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"1 Player1 " + FallenMark(), "2 Player2 5.00", "3 Player3 8.00"}));
    EXPECT_EQ(FallenMark(), "낙");
    const Line::UIRankItem* top = Ranking()->mList_RankItem[0].Get();
    EXPECT_TRUE(top->gbj_fallen->activeSelf());
    EXPECT_FALSE(top->txt_unit->gameObject()->activeSelf());
    EXPECT_FALSE(Ranking()->mList_RankItem[1]->gbj_fallen->activeSelf());
    // The mark is the localized one, in English too.
    platform.language = "English";
    StartEngine();
    SetUpPlayers(2);
    Add(0, 4.0f);
    Fall(PlayerAt(0));
    Ranking()->UpdateRanking();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Player1 Out"}));
}

// Equal scores may come out in either order; both tied players stay listed, side by side, and the rows
// still match the ranking.
TEST_F(RankingTest, TiedScoresStaySideBySide) {
    SetUpPlayers(4);
    Add(0, 6.0f);
    Add(1, 2.5f);
    Add(2, 6.0f);
    Add(3, 1.0f);
    Ranking()->UpdateRanking();
    const auto order = Order();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "Player4");
    EXPECT_EQ(order[1], "Player2");
    EXPECT_EQ((std::set<std::string>{order[2], order[3]}), (std::set<std::string>{"Player1", "Player3"}));
    const auto rows = Rows();
    EXPECT_EQ(rows[2], "3 " + order[2] + " 6.00");
    EXPECT_EQ(rows[3], "4 " + order[3] + " 6.00");
    // A second ranking of the same scores gives the same table.
    Ranking()->UpdateRanking();
    EXPECT_EQ(Rows(), rows);
}

}  // namespace
}  // namespace line
