// Stones that leave the world: knocked off so fast that they miss the floor volume, or slipping through
// whatever stops fallen stones. Each is dead exactly as if it had entered the floor, and held still
// where it left, so that a shot of it comes to rest and the turn goes on.
#include <gtest/gtest.h>

#include "game/core/floor.h"
#include "play_table.h"

namespace {

class WorldBoundsTest : public PlayTableTest {
  protected:
    void SetUp() override {
        PlayTableTest::SetUp();
        side = eng::GameObject::Create("Side")->AddComponent<Player>();
        probe = eng::GameObject::Create("Probe")->AddComponent<PlayGround>();
        Floor::onDieAl.Subscribe(probe, [this](eng::GameObject* g) { raised.push_back(g); });
    }
    /// A stone of side 1 at board point (x, z).
    Al* SideStone(float x, float z) {
        Al* al = Stone(x, z, &side->transform());
        mine.push_back(al);
        side->SetPlayerInfo(PlayerInfo::Builder().SetListOfMyAl(mine).Build());
        return al;
    }

    Player* side = nullptr;
    std::vector<Al*> mine;
    PlayGround* probe = nullptr;
    std::vector<eng::GameObject*> raised;
};

// In-range stone data (mass 1, shotPower 10000) and the fastest flick: the stone crosses the floor
// volume's footprint within a step, high above the volume, and would fall beside it for ever.
TEST_F(WorldBoundsTest, AStoneShotPastTheFloorVolumeIsDeadAndItsShotComesToRest) {
    Al* al = SideStone(0, 0);
    Al* other = SideStone(-2, 0);
    al->obj_stat.mass = 1;
    al->obj_stat.shotPower = 10000;
    al->OnInitialize();
    Frames(2);
    bool rested = false;
    al->Shot(eng::Vec3(16, 0, 0), [&] { rested = true; });
    ASSERT_TRUE(RunUntil([&] { return rested; }, 2.0f)) << "the shot never came to rest";
    EXPECT_TRUE(al->IsDie());
    EXPECT_TRUE(al->IsOutOfWorld());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], al->gameObject());
    EXPECT_EQ(side->GetAliveAlCount(), 1);
    EXPECT_FALSE(side->GetPlayerInfo()->IsMyAl(al));
    EXPECT_FALSE(other->IsDie());
    EXPECT_GT(Pos(al).x, 30.0f) << "it left beyond the volume's edge";
    EXPECT_TRUE(eng::Log::Contains("left the world at"));

    // Held where it left: it does not fall on, and it is not reported again.
    const eng::Vec3 parked = Pos(al);
    Frames(120);
    EXPECT_EQ(Pos(al), parked);
    EXPECT_EQ(raised.size(), 1u);
}

// Below the catcher: a stone that got through it (or was never over it) is dead at once.
TEST_F(WorldBoundsTest, AStoneFarBelowTheBoardIsDeadEvenWithoutEnteringTheFloor) {
    Al* al = SideStone(0, 0);
    Frames(1);
    Body(al)->MovePosition({0, -40, 0});
    Frames(5);  // the move lands with the next physics step, the check comes with the one after
    EXPECT_TRUE(al->IsDie());
    EXPECT_EQ(side->GetAliveAlCount(), 0);
    ASSERT_EQ(raised.size(), 1u);
}

// A stone that fell into the floor and lies on the catcher is within the world; one that is already dead
// when it leaves is not reported a second time.
TEST_F(WorldBoundsTest, AFallenStoneOnTheCatcherStaysAndADeadOneIsNotReportedTwice) {
    Al* al = SideStone(4.3f, 0);
    Body(al)->SetVelocity({3, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return al->IsDie(); }, 3.0f));
    Frames(180);
    EXPECT_LT(Pos(al).y, -5.0f) << "on the catcher";
    EXPECT_FALSE(al->IsOutOfWorld());
    ASSERT_EQ(raised.size(), 1u);

    Body(al)->WakeUp();
    Body(al)->MovePosition({0, -40, 0});
    Frames(5);  // the move lands with the next physics step, the check comes with the one after
    EXPECT_TRUE(al->IsOutOfWorld());
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(WorldBoundsTest, TheWorldIsTheFloorVolumesColumnOrABigBoxWithoutOne) {
    // The sandbox floor: 60 x 60 around the origin, from y -3.5 to -1.5.
    EXPECT_TRUE(Floor::InsideWorld({0, 0.1f, 0}));
    EXPECT_TRUE(Floor::InsideWorld({29.9f, 0, -29.9f}));
    EXPECT_FALSE(Floor::InsideWorld({30.1f, 0, 0}));
    EXPECT_FALSE(Floor::InsideWorld({0, 0, -30.1f}));
    EXPECT_TRUE(Floor::InsideWorld({0, -3.5f - Floor::kDepthBelow + 0.1f, 0}));
    EXPECT_FALSE(Floor::InsideWorld({0, -3.5f - Floor::kDepthBelow - 0.1f, 0}));
    EXPECT_FALSE(Floor::InsideWorld({0, -1.5f + Floor::kHeightAbove + 0.1f, 0}));

    eng::DestroyImmediate(board);
    EXPECT_TRUE(Floor::InsideWorld({500, -500, 500}));
    EXPECT_FALSE(Floor::InsideWorld({0, -Floor::kWorldLimit - 1, 0}));
}

}  // namespace
