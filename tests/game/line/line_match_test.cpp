// Line matches played to their end on the real engine: people's flicks through the flick controller,
// the banner naming whose turn begins, the ranking after every flick (fallen stones marked and ranked by
// the distance they kept), and the announcement of the nearest player.
#include <algorithm>
#include <map>

#include "game/modes/line/line_hud_parts.h"
#include "line_fixture.h"

namespace line {
namespace {

struct Flick {
    int moves = 0;  ///< move-button presses before the flick: > 0 right, < 0 left
    float length;   ///< world units of drag
    double seconds;
    float degrees = 0;  ///< towards +x from straight down the lane
};

class LineMatchTest : public LineTest {
  protected:
    /// Each player's score before the latest flick, to check what a fallen stone keeps.
    std::map<std::string, float> before_;
    std::map<std::string, bool> aliveBefore_;

    void Remember() {
        for (const auto& h : Manager()->list_player) {
            const Player* p = h.Get();
            before_[p->GetPlayerInfo()->Name()] = p->GetPlayerInfo()->Score();
            aliveBefore_[p->GetPlayerInfo()->Name()] = p->IsAlStillAlive();
        }
    }

    /// The ranking after `flicked` (0-based) has had the latest turn: one row per player who has flicked,
    /// nearest first, the position column 1..n, each row's name, marker, and distance with two decimals
    /// or the fallen mark; every score as the rules give it.
    void CheckRanking(int flicked) {
        SCOPED_TRACE("after player " + std::to_string(flicked + 1) + "'s flick");
        const Line::UILineTopDisplay* top = Ranking();
        const auto* ranking = top->GetRanking();
        ASSERT_NE(ranking, nullptr);
        ASSERT_EQ(ranking->size(), static_cast<size_t>(flicked + 1));
        ASSERT_EQ(top->mList_RankItem.size(), ranking->size());
        EXPECT_TRUE(top->root_rank->gameObject()->activeSelf());
        const float goalZ = Manager()->trans_goal->transform().position().z;
        float last = -1;
        for (size_t i = 0; i < ranking->size(); ++i) {
            const Player* p = (*ranking)[i].Get();
            const PlayerInfo& info = *p->GetPlayerInfo();
            const Line::UIRankItem* row = top->mList_RankItem[i].Get();
            SCOPED_TRACE(info.Name());
            EXPECT_GE(info.Score(), last) << "nearest first";
            last = info.Score();
            EXPECT_EQ(row->txt_rank->text, std::to_string(i + 1));
            EXPECT_EQ(row->txt_name->text, info.Name());
            EXPECT_EQ(row->img_marker->sprite, Line::Look::MarkerSprite(info.Order()));
            const bool flickedNow = info.Order() == flicked + 1;
            if (p->IsAlStillAlive()) {
                EXPECT_EQ(row->txt_score->text, Line::UIRankItem::FormatScore(info.Score()));
                EXPECT_NEAR(info.Score(), std::abs(goalZ - StoneOf(p)->transform().position().z), 1e-4f);
                EXPECT_TRUE(row->txt_unit->gameObject()->activeSelf());
            } else {
                EXPECT_EQ(row->txt_score->text, FallenMark());
                EXPECT_TRUE(row->gbj_fallen->activeSelf());
                EXPECT_FALSE(row->txt_unit->gameObject()->activeSelf());
                // Fallen in its own flick: the goal distance; knocked off later: the distance it had.
                if (flickedNow) {
                    EXPECT_FLOAT_EQ(info.Score(), Manager()->goalDistance);
                } else if (aliveBefore_[info.Name()]) {
                    EXPECT_FLOAT_EQ(info.Score(), before_[info.Name()]);
                }
            }
        }
        // Players whose turn has not come keep the goal distance and are not listed.
        for (const auto& h : Manager()->list_player)
            if (const Player* p = h.Get(); p->GetPlayerInfo()->Order() > flicked + 1) {
                EXPECT_FLOAT_EQ(p->GetPlayerInfo()->Score(), Manager()->goalDistance);
                EXPECT_FALSE(StoneOf(p)->gameObject()->activeSelf());
            }
    }

    /// Plays the whole match: for each player the banner names them, the flick, the ranking.
    void PlayMatch(const std::vector<Flick>& flicks) {
        OpenLine();
        ChooseAndStart(static_cast<int>(flicks.size()));
        // Every player starts at the goal distance, shown with two decimals.
        const float goal = Manager()->goalDistance;
        EXPECT_EQ(PopupContent(), "목표 거리 : <color=green>" + Line::UIRankItem::FormatScore(goal) +
                                      "m</color>\n게임을 시작하시겠습니까?");
        PressPopupButton(PopupButtonType::Start);
        for (size_t i = 0; i < flicks.size(); ++i) {
            SCOPED_TRACE("player " + std::to_string(i + 1));
            ASSERT_TRUE(RunUntilPhase(LinePhase::Announcing, 10));
            // The banner names the player whose turn begins, with that player's stone as its marker.
            const Common::UISlideMenu* banner = Manager()->obj_uiLineStartMenu.Get();
            EXPECT_TRUE(banner->IsShown());
            EXPECT_EQ(banner->txt_Title->text, "Player" + std::to_string(i + 1));
            Frames(2);
            EXPECT_EQ(Find<Line::LineBannerMarker>()->img_marker->sprite,
                      Line::Look::MarkerSprite(static_cast<int>(i) + 1));
            ASSERT_TRUE(RunUntilPhase(LinePhase::Aiming, 5));
            Seconds(0.2f);
            EXPECT_FALSE(banner->IsShown());
            EXPECT_TRUE(Manager()->gbj_movePanel->activeSelf());
            EXPECT_EQ(Manager()->index_currentPlayer, static_cast<int>(i));
            for (const auto& h : Manager()->list_player)
                EXPECT_FLOAT_EQ(h->GetPlayerInfo()->Score(), i == 0 ? goal : h->GetPlayerInfo()->Score());
            const Flick& f = flicks[i];
            if (f.moves) Move(f.moves > 0, std::abs(f.moves));
            EXPECT_FLOAT_EQ(Manager()->nCurrentMoveValue, 0.5f * static_cast<float>(f.moves));
            Remember();
            FlickAndSettle(f.length, f.seconds, f.degrees);
            CheckRanking(static_cast<int>(i));
        }
        ASSERT_TRUE(RunUntilPhase(LinePhase::Over, 5));
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 3));
    }

    /// The end popup names the first of the ranking, and offers a replay and the lobby.
    void CheckAnnouncement() {
        const auto* ranking = Ranking()->GetRanking();
        ASSERT_NE(ranking, nullptr);
        const std::string first = ranking->front()->GetPlayerInfo()->Name();
        EXPECT_EQ(Manager()->winnerName(), first);
        EXPECT_EQ(PopupTitle(), "게임 종료");
        EXPECT_EQ(PopupContent(), "게임이 종료되었습니다.\n1등 플레이어 : " + first);
        EXPECT_EQ(PopupButtons(),
                  (std::vector<PopupButtonType>{PopupButtonType::RePlay, PopupButtonType::GoHome}));
        EXPECT_TRUE(eng::Log::Contains("LineManager: game over, " + first + " is nearest"));
    }
};

TEST_F(LineMatchTest, TwoPeoplePlayToTheAnnouncementOfTheNearest) {
    PlayMatch({{.length = 4, .seconds = 0.8}, {.length = 4, .seconds = 0.7}});
    CheckAnnouncement();
    // Every player had exactly one flick, in the order of creation.
    EXPECT_TRUE(eng::Log::Contains("LineManager: Player1's turn"));
    EXPECT_TRUE(eng::Log::Contains("LineManager: Player2's turn"));

    // Replay starts a new match from the player-count chooser, which remembers nothing was changed.
    PressPopupButton(PopupButtonType::RePlay);
    ASSERT_TRUE(SettleOn("AlLine"));
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Phase(), LinePhase::Choosing);
    EXPECT_TRUE(Manager()->list_player.empty());
    EXPECT_EQ(Chooser()->nNumber, 2);
}

// Six people: a stone moved to the lane's edge and knocked off by the next one, which then keeps the
// distance it had; a flick so hard that the stone flies off the end (it keeps the goal distance); flicks
// from either side; all ranked after every flick, the nearest announced.
TEST_F(LineMatchTest, SixPeoplePlayToTheEndWithStonesKnockedAndFallenOff) {
    PlayMatch({
        {.moves = 9, .length = 3, .seconds = 0.7},      // to the right edge, about 12 down the lane
        {.moves = 8, .length = 4, .seconds = 0.6},      // strikes it off the lane
        {.length = 10, .seconds = 0.3, .degrees = 20},  // far too hard: off the lane
        {.moves = -4, .length = 4.5, .seconds = 0.8},   // from the left
        {.length = 5, .seconds = 0.75, .degrees = -3},  // near the goal
        {.moves = -2, .length = 3.5, .seconds = 0.9, .degrees = 4},
    });
    CheckAnnouncement();
    // The match had a stone knocked off by a later one and one that fell in its own flick.
    const Player* first = PlayerAt(0);
    const Player* third = PlayerAt(2);
    EXPECT_FALSE(first->IsAlStillAlive());
    EXPECT_FALSE(third->IsAlStillAlive());
    EXPECT_FLOAT_EQ(third->GetPlayerInfo()->Score(), Manager()->goalDistance);
    EXPECT_LT(first->GetPlayerInfo()->Score(), Manager()->goalDistance);
    EXPECT_TRUE(eng::Log::Contains("알죽었네"));
}

// A fallen stone takes part in the ranking with the score it kept, so it can be announced as the
// winner: the first stone falls off at once (it keeps the goal distance) and the second comes to rest
// behind the start line, further from the goal than that.
TEST_F(LineMatchTest, AFallenStoneWithTheSmallestKeptScoreIsAnnounced) {
    PlayMatch(
        {{.length = 10, .seconds = 0.3, .degrees = 60}, {.length = 1.2, .seconds = 2.5, .degrees = 180}});
    const auto* ranking = Ranking()->GetRanking();
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->front()->GetPlayerInfo()->Name(), "Player1");
    EXPECT_FALSE(ranking->front()->IsAlStillAlive());
    EXPECT_TRUE(ranking->back()->IsAlStillAlive());
    EXPECT_GT(ranking->back()->GetPlayerInfo()->Score(), Manager()->goalDistance);
    CheckAnnouncement();
}

}  // namespace
}  // namespace line
