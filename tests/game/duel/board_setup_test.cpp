// Where the stones come from: the Go board clones them at the placed and the random positions, the Janggi
// board hands over the stones its scene holds.
#include <algorithm>

#include "duel_fixture.h"
#include "game/ui/palette.h"

namespace duel {
namespace {

using Pvp::PvpGameManager_Baduk;

struct GoCase {
    const char* name;
    Mode mode;
    int count;          ///< stones per side in the shared state (0: the placement screen was skipped)
    bool placeSide2;    ///< side 2's positions were placed too
    int expectedCount;  ///< stones each side gets
    int expectedLayer2;
};

class GoBoardSetup : public DuelTest, public ::testing::WithParamInterface<GoCase> {};

std::vector<eng::Vec2> Row(int n, float z) {
    std::vector<eng::Vec2> out;
    for (int i = 0; i < n; ++i) out.push_back({-4.0f + 8.0f * (i % 7) / 6.0f, z - 1.1f * (i / 7)});
    return out;
}

TEST_P(GoBoardSetup, StonesStandWhereTheyBelongWithNamesLayersAndMaterials) {
    const GoCase& c = GetParam();
    if (c.count > 0)
        StorePlacements(Row(c.count, -1.5f), c.placeSide2 ? Row(c.count, 2.5f) : std::vector<eng::Vec2>{});
    // The check happens in the frame the manager starts: before any physics step moves a stone.
    EnumManager::playerMode = c.mode;
    Loader()->LoadScene("AlPvp_Baduk_Game");
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->obj_Player2 && !Stones(Side(1)).empty(); }, 5));

    const std::vector<Al*> s1 = Stones(Side(0));
    const std::vector<Al*> s2 = Stones(Side(1));
    ASSERT_EQ(static_cast<int>(s1.size()), c.expectedCount);
    ASSERT_EQ(static_cast<int>(s2.size()), c.expectedCount);
    EXPECT_EQ(CounterText(*Manager(), 0), std::to_string(c.expectedCount));
    EXPECT_EQ(CounterText(*Manager(), 1), std::to_string(c.expectedCount));
    EXPECT_EQ(Side(0)->gameObject()->name, "Player 1");
    EXPECT_EQ(Side(1)->gameObject()->name, c.mode == Mode::ePvsCom ? "Computer" : "Player 2");
    EXPECT_EQ(dynamic_cast<ComputerPlayer*>(Side(1)) != nullptr, c.mode == Mode::ePvsCom);

    for (int i = 0; i < c.expectedCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s1[i]->gameObject()->name, "1PAl_" + std::to_string(i));
        EXPECT_EQ(s2[i]->gameObject()->name, "2PAl_player" + std::to_string(i));
        EXPECT_EQ(s1[i]->gameObject()->layer, 8);
        EXPECT_EQ(s2[i]->gameObject()->layer, c.expectedLayer2);
        EXPECT_TRUE(s1[i]->transform().IsChildOf(Side(0)->transform()));
        EXPECT_TRUE(s2[i]->transform().IsChildOf(Side(1)->transform()));
        EXPECT_EQ(s1[i]->GetColor(), Palette::kBlackStone);
        EXPECT_EQ(s2[i]->GetColor(), Palette::kWhiteStone);
        const eng::Vec3 p1 = s1[i]->transform().position();
        if (c.count > 0) {
            EXPECT_EQ(p1, *GameState::GetPos(i, true));
        } else {
            // The shared state's own fallback: side 1 on its half, two units up, spaced as the computer's
            // stones and clear of them.
            EXPECT_FLOAT_EQ(p1.y, 2.0f);
            EXPECT_LE(p1.z, -0.5f);
            for (int j = 0; j < i; ++j) {
                const eng::Vec3 q = s1[j]->transform().position();
                EXPECT_GE(glm::length(glm::vec2(p1.x - q.x, p1.z - q.z)), 1.0f) << j;
            }
        }
        const eng::Vec3 p2 = s2[i]->transform().position();
        if (c.placeSide2) {
            EXPECT_EQ(p2, *GameState::GetPos(i, false));
        } else {
            EXPECT_FLOAT_EQ(p2.y, 1.5f);
            EXPECT_GE(p2.x, -4.0f);
            EXPECT_LE(p2.x, 4.0f);
            EXPECT_GE(p2.z, 0.5f);
            EXPECT_LE(p2.z, 4.0f);
            for (int j = 0; j < i; ++j)
                EXPECT_GE(eng::Vector3::Distance(p2, s2[j]->transform().position()), 1.0f) << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoBoardSetup,
    ::testing::Values(GoCase{"TwelveAgainstTheComputer", Mode::ePvsCom, 12, false, 12, 9},
                      GoCase{"OneStoneEach", Mode::ePvsCom, 1, false, 1, 9},
                      GoCase{"TwoPeopleOnTheirPlacedPoints", Mode::ePvsP, 3, true, 3, 10},
                      GoCase{"NoPlacementFallsBackToFive", Mode::ePvsCom, 0, false, 5, 9},
                      // A second person who never placed gets free spots on its half, not one point
                      // inside the board.
                      GoCase{"TwoPeopleWithoutSide2Placement", Mode::ePvsP, 4, false, 4, 10}),
    [](const auto& info) { return std::string(info.param.name); });

class RandomPosition : public DuelTest {
  protected:
    PvpGameManager_Baduk* OpenGo() {
        StorePlacements(Row(3, -2), {});
        OpenDuel("AlPvp_Baduk_Game", Mode::ePvsCom);
        return dynamic_cast<PvpGameManager_Baduk*>(Manager());
    }
};

TEST_F(RandomPosition, RedrawsOverlapsWithTheSameDrawsAsAFreshCallWouldMake) {
    PvpGameManager_Baduk* m = OpenGo();
    ASSERT_NE(m, nullptr);
    // The computer's own stones crowd the rectangle; each overlapping draw is logged and drawn again.
    const std::vector<Al*> list = Stones(Side(1));
    ASSERT_EQ(list.size(), 3u);
    for (uint64_t s : {3u, 99u, 12345u}) {
        SCOPED_TRACE(s);
        engine->random().Seed(s);
        const int logged = eng::Log::Count("겹침 상황 발생!!");
        const eng::Vec3 got = m->GetRandomPosition(list);

        eng::Random reference(s);
        int overlaps = 0;
        eng::Vec3 want;
        for (;;) {
            const float x = reference.Range(-4.0f, 4.0f);
            const float z = reference.Range(4.0f, 0.5f);
            want = {x, 1.5f, z};
            const bool near = std::any_of(list.begin(), list.end(), [&](Al* a) {
                return eng::Vector3::Distance(a->transform().position(), want) < 1.0f;
            });
            if (!near) break;
            ++overlaps;
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(eng::Log::Count("겹침 상황 발생!!") - logged, overlaps);
    }
}

TEST_F(RandomPosition, AFullRectangleEndsWithAWarningInsteadOfGrowingTheStack) {
    PvpGameManager_Baduk* m = OpenGo();
    ASSERT_NE(m, nullptr);
    // Stones every 0.5 units over the whole rectangle: no draw can be free.
    std::vector<Al*> crowd;
    eng::GameObject* root = eng::GameObject::Create("Crowd");
    root->SetActive(false);
    for (float x = -4.5f; x <= 4.5f; x += 0.5f)
        for (float z = 0.0f; z <= 4.5f; z += 0.5f) {
            eng::GameObject* g = eng::GameObject::Create("C", &root->transform());
            g->transform().SetPosition({x, 1.5f, z});
            crowd.push_back(g->AddComponent<Al>());
        }
    const eng::Vec3 p = m->GetRandomPosition(crowd);
    EXPECT_TRUE(eng::Log::Contains("no free position after"));
    EXPECT_GE(eng::Log::Count("겹침 상황 발생!!"), 1000);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
    EXPECT_GE(p.z, 0.5f);
    EXPECT_LE(p.z, 4.0f);
}

TEST_F(DuelTest, JanggiBoardHandsEachSideItsSixteenStonesInReverseSceneOrder) {
    OpenDuel("AlPvp_Janggi_Game", Mode::ePvsCom);
    eng::GameObject* blue = Object("root_blue");
    eng::GameObject* red = Object("root_red");
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(blue->transform().childCount(), 0);
    EXPECT_EQ(red->transform().childCount(), 0);
    EXPECT_EQ(CounterText(*Manager(), 0), "16");
    EXPECT_EQ(CounterText(*Manager(), 1), "16");

    struct SideCase {
        int side;
        const char* first;  ///< the group's last child in the scene
        const char* last;   ///< its first child
        float zSign;        ///< the half the side stands on
    };
    for (const SideCase& c : {SideCase{0, "Blue_Soldier_8", "Blue_Chariot_0", -1},
                              SideCase{1, "Red_Soldier_0", "Red_Chariot_8", 1}}) {
        SCOPED_TRACE(c.side);
        const std::vector<Al*> list = Stones(Side(c.side));
        ASSERT_EQ(list.size(), 16u);
        EXPECT_EQ(list.front()->gameObject()->name, c.first);
        EXPECT_EQ(list.back()->gameObject()->name, c.last);
        int generals = 0;
        for (Al* a : list) {
            EXPECT_TRUE(a->transform().IsChildOf(Side(c.side)->transform()));
            // Kept where the scene put them: on a grid point of the side's own half.
            const eng::Vec3 p = a->transform().position();
            EXPECT_GT(p.z * c.zSign, 0.0f);
            const float file = p.x / Pvp::Look::kJanggiSpacing + 4;
            EXPECT_NEAR(file, std::round(file), 1e-3f);
            generals += a->gameObject()->name.find("General") != std::string::npos;
        }
        EXPECT_EQ(generals, 1);
    }
}

}  // namespace
}  // namespace duel
