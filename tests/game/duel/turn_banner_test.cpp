// Whose turn it is, in view at every moment of a match: the banner from the fly-in to the result, in both
// play modes, and the flick hint of a person's first turn until their first pick.
#include "duel_fixture.h"
#include "game/core/al_controller.h"
#include "game/ui/slide_menu.h"

namespace duel {
namespace {

class TurnBanner : public DuelTest {
  protected:
    Common::UISlideMenu* Banner() const { return Manager() ? Manager()->banner_Turn.Get() : nullptr; }
    /// The banner's title while its card stands fully on the screen, below the chips; "" otherwise.
    std::string InView() const {
        Common::UISlideMenu* b = Banner();
        if (!b || !b->IsShown()) return "";
        eng::UiSystem::Find()->Layout();
        const auto r = b->root->screenRect();
        const eng::Vec2 screen = eng::UiSystem::Find()->screenSize();
        const bool onScreen =
            r.min.y >= 0 && r.max.y <= screen.y - 150 && r.min.x >= 0 && r.max.x <= screen.x;
        return onScreen ? b->txt_Title->text : "(off screen)";
    }
    bool HintShown() const {
        eng::GameObject* h = Manager() ? Manager()->gbj_FlickHint.Get() : nullptr;
        return h && h->activeInHierarchy();
    }
    /// Runs `seconds` and collects the banner states seen on the way, in order, leaving out what lasts
    /// no longer than the card's slide (0.25 s): a change of side slides the card in afresh.
    std::vector<std::string> Watch(float seconds) {
        std::vector<std::pair<std::string, int>> runs;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            Frames(1);
            const std::string now = InView();
            if (runs.empty() || runs.back().first != now)
                runs.emplace_back(now, 1);
            else
                ++runs.back().second;
        }
        std::vector<std::string> seen;
        for (const auto& [state, frames] : runs)
            if (frames * kDt > 0.27f && (seen.empty() || seen.back() != state)) seen.push_back(state);
        return seen;
    }
};

struct ModeCase {
    const char* name;
    Mode mode;
    const char* first;
    const char* second;
};

class BannerModes : public TurnBanner, public ::testing::WithParamInterface<ModeCase> {};

// The banner names side 1 from the start of the fly-in, names the next side as soon as a turn has ended
// (through the pause and the camera's turn to the other end), and goes with the match.
TEST_P(BannerModes, NamesTheSideToPlayFromTheFlyInThroughEveryTurnAndPause) {
    const ModeCase& c = GetParam();
    StorePlacements({{-2, -2}, {2, -2}}, {{-2, 2}, {2, 2}});
    OpenDuel("AlPvp_Baduk_Game", c.mode);
    ASSERT_EQ(Manager()->phase(), Pvp::DuelPhase::Intro);
    Seconds(0.5f);  // the card has slid in
    EXPECT_EQ(InView(), c.first) << "during the fly-in";
    ASSERT_TRUE(RunUntilTurn(1, 8));
    // Side 1 takes its time: the banner stays the whole turn.
    EXPECT_EQ(Watch(3), std::vector<std::string>{c.first});
    Play({FlickEvent(*Stones(Side(0)).at(0), {-1, 0, 0}, 2.0f, 0.8)});
    ASSERT_TRUE(RunUntil([&] { return Manager()->currentSide() < 0; }, 10));
    Seconds(0.3f);
    EXPECT_EQ(InView(), c.second) << "in the pause, the side that plays next";
    ASSERT_TRUE(RunUntilTurn(2, 4));
    EXPECT_EQ(InView(), c.second);
    if (c.mode == Mode::ePvsP) {
        Play({FlickEvent(*Stones(Side(1)).at(0), {1, 0, 0}, 2.0f, 0.8)});
    }
    // From the second turn to the third: the banner never leaves the screen and only ever names the two.
    const int turnBefore = Manager()->turnCount();
    EXPECT_EQ(Watch(14), (std::vector<std::string>{c.second, c.first}));
    EXPECT_EQ(Manager()->turnCount(), turnBefore + 1) << "the third turn is under way";

    // The match ends: the banner goes, the result stands alone.
    for (Al* a : Stones(Side(1))) PushOff(*a);
    Seconds(1);
    Play({FlickEvent(*Stones(Side(0)).at(0), {0, 0, -1}, 1.5f, 1.0)});
    ASSERT_TRUE(RunUntil([&] { return Manager()->phase() == Pvp::DuelPhase::Over; }, 10));
    EXPECT_EQ(InView(), "");
    ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 3));
    EXPECT_EQ(InView(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BannerModes,
    ::testing::Values(ModeCase{"AgainstTheComputer", Mode::ePvsCom, "내 차례", "컴퓨터 차례"},
                      ModeCase{"TwoPeople", Mode::ePvsP, "플레이어1 차례", "플레이어2 차례"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnBanner, TheFirstTurnHintStaysUntilThePersonsFirstPickAndNeverReturns) {
    StorePlacements({{-2, -2}, {2, -2}}, {{-2, 2}, {2, 2}});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsP);
    Seconds(1);
    EXPECT_FALSE(HintShown()) << "nobody plays during the fly-in";
    ASSERT_TRUE(RunUntilTurn(1, 8));
    EXPECT_TRUE(HintShown());
    Seconds(3);
    EXPECT_TRUE(HintShown()) << "it waits for the player";
    // A press beside the stones picks nothing: the hint stays.
    Tap(Pixel({0, Pvp::Look::kBoardTop, -4.5f}));
    EXPECT_TRUE(HintShown());
    // The first pick takes it away, before the stone is even let go.
    Al* mine = Stones(Side(0)).at(0);
    const eng::Vec3 c = mine->transform().position();
    Play({sftest::TouchEvent(0, 0, eng::TouchPhase::Began, Pixel({c.x, c.y + 0.1f, c.z}))}, 1);
    auto* controller = Side(0)->gameObject()->GetComponent<AlController>();
    ASSERT_TRUE(controller->IsPicking());
    EXPECT_FALSE(HintShown());
    Play({sftest::TouchEvent(0, 0, eng::TouchPhase::Moved, Pixel({c.x - 2, c.y, c.z})),
          sftest::TouchEvent(0.3, 0, eng::TouchPhase::Ended, Pixel({c.x - 2, c.y, c.z}))});
    // Side 2 is a person too: their first turn has the hint until their own first pick.
    ASSERT_TRUE(RunUntilTurn(2, 10));
    EXPECT_TRUE(HintShown());
    Play({FlickEvent(*Stones(Side(1)).at(0), {1, 0, 0}, 2.0f, 0.8)});
    EXPECT_FALSE(HintShown());
    ASSERT_TRUE(RunUntilTurn(3, 10));
    EXPECT_FALSE(HintShown()) << "once per person and match";
}

TEST_F(TurnBanner, TheComputersTurnsHaveNoHint) {
    StorePlacements({{-2, -2}, {2, -2}}, {});
    OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
    ASSERT_TRUE(RunUntilTurn(1, 8));
    Play({FlickEvent(*Stones(Side(0)).at(0), {-1, 0, 0}, 2.0f, 0.8)});
    ASSERT_TRUE(RunUntilTurn(2, 10));
    EXPECT_FALSE(HintShown());
}

}  // namespace
}  // namespace duel
