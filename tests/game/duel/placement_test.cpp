// The placement screen: the count chooser's limits, which taps place stones, when the start button
// appears, and where its buttons and the back key lead.
#include "duel_fixture.h"

namespace duel {
namespace {

using Pvp::PvPPositionSetter;

// Shared helpers for the placement tests. They drive the screen through taps and read results from
// the setter component, the marker objects and the static GameState that outlives the scene.
class Placement : public DuelTest {
  protected:
    // The mode is a static, so it is set before the scene opens and is already in place when the
    // setter starts.
    PvPPositionSetter* OpenSetting(Mode mode) {
        EnumManager::playerMode = mode;
        Open("AlPvP_Baduk_Setting");
        Seconds(0.5f);  // the curtain has faded
        return Find<PvPPositionSetter>();
    }
    // Names come in child order, which the tests read as placing order. A missing root gives the
    // same empty list as a root without children.
    std::vector<std::string> MarkerNames() const {
        std::vector<std::string> out;
        eng::GameObject* root = Object("Markers");
        if (!root) return out;
        for (int i = 0; i < root->transform().childCount(); ++i)
            out.push_back(root->transform().GetChild(i)->gameObject().name);
        return out;
    }
    // Looks at the whole parent chain, so a panel under a hidden parent counts as hidden. An empty
    // handle counts as hidden too.
    static bool Shown(const eng::Handle<eng::GameObject>& h) { return h && h->activeInHierarchy(); }
    // Steps from the current number, so 3 from the opening 8 takes five left taps before OK. Ask
    // only for 1 to 12: the chooser stops at those limits and the loop would never end beyond
    // them.
    void ChooseCount(PvPPositionSetter& s, int count) {
        while (s.alNum > count) TapUi("btn_Left");
        while (s.alNum < count) TapUi("btn_Right");
        TapUi("btn_Ok");
    }
};

struct CountCase {
    const char* name;
    const char* presses;  ///< L and R, in order
    int expected;
};

class CountChooser : public Placement, public ::testing::WithParamInterface<CountCase> {};

// Until OK the number lives only in the chooser. OK commits it to GameState, closes the panel and
// sets side 1's remaining counter.
TEST_P(CountChooser, StaysWithinOneToTwelve) {
    const CountCase& c = GetParam();
    PvPPositionSetter* s = OpenSetting(Mode::ePvsCom);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->alNum, 8);
    EXPECT_EQ(s->text_AlNum->text, "8");
    EXPECT_TRUE(Shown(s->panel_AlCnt));
    for (const char* p = c.presses; *p; ++p) TapUi(*p == 'L' ? "btn_Left" : "btn_Right");
    EXPECT_EQ(s->alNum, c.expected);
    EXPECT_EQ(s->text_AlNum->text, std::to_string(c.expected));
    TapUi("btn_Ok");
    EXPECT_EQ(GameState::TotalAlCnt(), c.expected);
    EXPECT_FALSE(Shown(s->panel_AlCnt));
    EXPECT_EQ(s->totalCnt_1ps, c.expected);
    EXPECT_EQ(s->text_1psNum->text, std::to_string(c.expected));
    // The list already has its full length with no stone placed, so its size is the chosen count;
    // Index1ps tells how many are placed.
    ASSERT_TRUE(GameState::PosList1ps());
    EXPECT_EQ(static_cast<int>(GameState::PosList1ps()->size()), c.expected);
}

// Presses beyond a limit must be dropped, not remembered. RRRRRRLL goes 8 to 12 in four presses,
// ignores two, then steps down to 10; a remembered surplus would end at 12.
INSTANTIATE_TEST_SUITE_P(Cases, CountChooser,
                         ::testing::Values(CountCase{"FourRightReachTwelve", "RRRR", 12},
                                           CountCase{"MoreRightStopAtTwelve", "RRRRRRR", 12},
                                           CountCase{"SevenLeftReachOne", "LLLLLLL", 1},
                                           CountCase{"MoreLeftStopAtOne", "LLLLLLLLLL", 1},
                                           CountCase{"BackAndForth", "LLRRRL", 8},
                                           CountCase{"FromTheTopDown", "RRRRRRLL", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Placement, TapsBeforeOkPlaceNothingAndTheHintsBlinkFromTwoSecondsAfterOk) {
    PvPPositionSetter* s = OpenSetting(Mode::ePvsCom);
    // The chooser's backdrop covers the board: the tap belongs to the UI.
    TapBoard(0, -2.5f);
    EXPECT_TRUE(MarkerNames().empty());
    // Straight to the component: a tap that reaches it before OK only marks the screen as tapped.
    s->SetPosition({0, 1.65f, -2.5f}, true);
    EXPECT_TRUE(s->IsClicked());
    EXPECT_TRUE(MarkerNames().empty());
    EXPECT_EQ(GameState::Index1ps(), 0);

    TapUi("btn_Ok");
    EXPECT_FALSE(s->IsClicked());
    eng::GameObject* hint = s->info_Touch[0].Get();
    ASSERT_NE(hint, nullptr);
    // Together with the wait below this brackets the delay: still hidden 1.8 s after OK, shown
    // within another 0.5 s.
    Seconds(1.8f);
    EXPECT_FALSE(hint->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return hint->activeSelf(); }, 0.5f));
    const eng::Vec2 at = hint->GetComponent<eng::RectTransform>()->anchoredPosition;
    // The hint's place is checked as a range, so the test does not depend on one exact spot.
    EXPECT_GE(at.x, -200);
    EXPECT_LE(at.x, 200);
    EXPECT_GE(at.y, -273);
    EXPECT_LE(at.y, -90);
    // One second on, one second off.
    Seconds(0.9f);
    // The hint came on just before, so 0.9 s later it is still lit, and at about 1.1 s it has gone
    // dark.
    EXPECT_TRUE(hint->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(s->info_Touch[1]->activeSelf());
    // The first placing tap ends the blinking for good.
    TapBoard(0, -2.5f);
    EXPECT_EQ(MarkerNames().size(), 1u);
    Seconds(4);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(Placement, OnlyTapsOnSide1sHalfPlaceStonesAgainstTheComputer) {
    PvPPositionSetter* s = OpenSetting(Mode::ePvsCom);
    ChooseCount(*s, 3);
    struct TapCase {
        const char* what;
        float x, z;
        bool places;
    };
    // Order matters: the two taps around (-2, -2.5) are refused because of the stone placed just
    // before them. The margin tap has a negative z like side 1's half, so only the area's edge can
    // refuse it.
    const TapCase taps[] = {
        {"off the board, on the dark floor", 0, -8.5f, false},
        {"the computer's half", 0, 2.5f, false},
        {"the board's margin outside the area", 5.6f, -5.6f, false},
        {"side 1's half", -2, -2.5f, true},
        {"beside the stone just placed", -1.5f, -2.5f, false},
        {"on the stone just placed", -2, -2.5f, false},
        {"side 1's half again", 2, -2.5f, true},
    };
    size_t placed = 0;
    for (const TapCase& t : taps) {
        SCOPED_TRACE(t.what);
        TapBoard(t.x, t.z);
        // A bool adds 0 or 1, so a refused tap must leave both the markers and the index as they
        // were.
        placed += t.places;
        EXPECT_EQ(MarkerNames().size(), placed);
        EXPECT_EQ(GameState::Index1ps(), static_cast<int>(placed));
    }
    EXPECT_EQ(GameState::Index2ps(), 0);
    // The counter shows stones still to place: 3 chosen less 2 placed leaves 1.
    EXPECT_EQ(s->totalCnt_1ps, 1);
    EXPECT_EQ(s->text_1psNum->text, "1");
}

TEST_F(Placement, AgainstTheComputerTheStartButtonComesASecondAfterSide1sLastStone) {
    PvPPositionSetter* s = OpenSetting(Mode::ePvsCom);
    ChooseCount(*s, 3);
    EXPECT_TRUE(Shown(s->fx_Line));
    EXPECT_TRUE(Shown(s->panel_1ps));
    EXPECT_FALSE(Shown(s->panel_2ps));
    // The second component is the board's z, not a height.
    const eng::Vec2 points[] = {{-2.5f, -3}, {0, -2}, {2.5f, -3.5f}};
    for (const eng::Vec2& p : points) {
        // Checked before each tap, so the button must still be hidden with two of three stones
        // down.
        EXPECT_FALSE(Shown(s->btn_Start));
        EXPECT_TRUE(Shown(s->fx_Line));
        TapBoard(p.x, p.y);
    }
    EXPECT_FALSE(Shown(s->fx_Line));
    EXPECT_EQ(MarkerNames(), (std::vector<std::string>{"Al_1ps_0", "Al_1ps_1", "Al_1ps_2"}));
    // The two waits bracket the one-second delay: hidden at 0.85 s, shown by 1.05 s.
    Seconds(0.85f);
    EXPECT_FALSE(Shown(s->btn_Start));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(s->btn_Start));
    // A tap beyond the count places nothing.
    TapBoard(-2, -1);
    EXPECT_EQ(MarkerNames().size(), 3u);

    // Each marker stands 0.3 above the tapped surface, and that is what the game will read.
    eng::GameObject* root = Object("Markers");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const eng::Vec3 marker = root->transform().GetChild(i)->position();
        // The flag picks the side: true reads side 1's list, false side 2's.
        const eng::Vec3 stored = *GameState::GetPos(i, true);
        EXPECT_EQ(marker, stored);
        EXPECT_NEAR(stored.x, points[i].x, 0.05f);
        EXPECT_NEAR(stored.z, points[i].y, 0.05f);
        EXPECT_NEAR(stored.y, Pvp::Look::kBoardTop + 0.004f + 0.3f, 1e-3f);
    }
}

TEST_F(Placement, TwoPeopleFillBothHalvesInAnyOrderBeforeTheStartButtonComes) {
    PvPPositionSetter* s = OpenSetting(Mode::ePvsP);
    ChooseCount(*s, 3);
    EXPECT_TRUE(Shown(s->panel_1ps));
    EXPECT_TRUE(Shown(s->panel_2ps));
    EXPECT_FALSE(Shown(s->fx_Line));
    // The sides are deliberately mixed: negative z belongs to side 1, positive z to side 2.
    const struct { float x, z; } taps[] = {{-2, -2}, {-2, 2}, {0, 2.5f}, {0, -3}, {2, 2}, {3, -2}};
    for (const auto& t : taps) {
        EXPECT_FALSE(Shown(s->btn_Start));
        TapBoard(t.x, t.z);
    }
    // The number in a name runs over both sides together, while GetPos counts within one side. The
    // third tap, at z 2.5, is thus Al_2ps_2 but side 2's index 1.
    EXPECT_EQ(MarkerNames(), (std::vector<std::string>{"Al_1ps_0", "Al_2ps_1", "Al_2ps_2", "Al_1ps_3",
                                                       "Al_2ps_4", "Al_1ps_5"}));
    EXPECT_EQ(s->text_1psNum->text, "0");
    EXPECT_EQ(s->text_2psNum->text, "0");
    EXPECT_NEAR(GameState::GetPos(1, false)->z, 2.5f, 0.05f);
    Seconds(0.85f);
    EXPECT_FALSE(Shown(s->btn_Start));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(s->btn_Start));

    // Start opens the Go-board duel with both sides on their placed points.
    TapUi("btn_GameStart");
    ASSERT_TRUE(SettleOn("AlPvp_Baduk_Game"));
    EXPECT_FALSE(IsLoaded("AlPvP_Baduk_Setting"));
    // The duel's manager and stones may appear some frames after the scene has settled, so wait
    // before indexing them.
    ASSERT_TRUE(RunUntil([&] { return Manager() && !Stones(Side(1)).empty(); }, 3));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 3; ++i) {
            const eng::Vec3 want = *GameState::GetPos(i, side == 0);
            const eng::Vec3 got = Stones(Side(side)).at(i)->transform().position();
            // Only x and z are compared, since the stored height is that of the raised marker.
            EXPECT_NEAR(got.x, want.x, 0.05f);
            EXPECT_NEAR(got.z, want.z, 0.05f);
        }
}

TEST_F(Placement, RePositionStartsOverAndTheBackKeyReturnsToTheLobby) {
    PvPPositionSetter* s = OpenSetting(Mode::ePvsCom);
    const eng::HandleId first = s->id();  // not the address: a new one may be made where it lay
    // Moves the count off its default, so that finding 8 again later shows a fresh start.
    TapUi("btn_Right");
    ChooseCount(*s, 1);
    TapBoard(0, -2);
    Seconds(1.2f);
    ASSERT_TRUE(Shown(s->btn_Start));
    TapUi("btn_RePosition");
    ASSERT_TRUE(SettleOn("AlPvP_Baduk_Setting"));
    Seconds(0.5f);
    // Looked up again because the old pointer belongs to the scene that was replaced.
    PvPPositionSetter* fresh = Find<PvPPositionSetter>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->id(), first);
    EXPECT_EQ(fresh->alNum, 8);
    EXPECT_TRUE(Shown(fresh->panel_AlCnt));
    EXPECT_TRUE(MarkerNames().empty());
    // The positions stored before are dropped at the next OK.
    EXPECT_EQ(GameState::Index1ps(), 1);
    TapUi("btn_Ok");
    EXPECT_EQ(GameState::Index1ps(), 0);
    EXPECT_EQ(GameState::TotalAlCnt(), 8);

    PressKey(eng::Key::Escape);
    ASSERT_TRUE(SettleOn("AlPvP_Robby"));
    EXPECT_FALSE(IsLoaded("AlPvP_Baduk_Setting"));
}

}  // namespace
}  // namespace duel
