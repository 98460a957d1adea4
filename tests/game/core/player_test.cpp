/*
 * Exercises one side's turn from record to rest. A PlayerInfo made by the Builder lists the side's
 * stones; SetPlayerInfo stores it and makes sure there is a flick controller; SetState(Play) opens
 * that controller, a scripted drag shoots a stone, and the turn goes to End once the stone rests.
 * Fallen stones leave the record's list through the Floor event, whichever side is playing. The
 * turn tests step a few frames after each request, because a state change takes effect in later
 * frames.
 */
#include "game/core/player.h"

#include <gtest/gtest.h>

#include "game/core/al_controller.h"
#include "play_table.h"

namespace {

TEST(PlayerInfoBuilder, WithNoSettersBuildsTheDefaultRecord) {
    auto info = PlayerInfo::Builder().Build();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->ListOfMyAl().empty());
    EXPECT_EQ(info->Name(), "");
    EXPECT_EQ(info->Order(), 1);
    EXPECT_EQ(info->Score(), 0.0f);
    EXPECT_EQ(info->Type(), PlayerType::Player1);
}

TEST(PlayerInfoBuilder, ChainedSettersAndASharedList) {
    auto list = std::make_shared<AlList>();
    auto info = PlayerInfo::Builder()
                    .SetName("Kim")
                    .SetOrder(3)
                    .SetScore(2.5f)
                    .SetPlayerType(PlayerType::Enemy)
                    .SetListOfMyAl(list)
                    .Build();
    EXPECT_EQ(info->Name(), "Kim");
    EXPECT_EQ(info->Order(), 3);
    EXPECT_EQ(info->Score(), 2.5f);
    EXPECT_EQ(info->Type(), PlayerType::Enemy);
    EXPECT_EQ(info->SharedListOfMyAl(), list) << "shared by reference, not copied";
    info->SetScore(7);
    EXPECT_EQ(info->Score(), 7.0f);
    auto second = PlayerInfo::Builder().Build();
    // A list shared between builders would make a stone removed from one side vanish from
    // another's record too.
    EXPECT_NE(second->SharedListOfMyAl(), PlayerInfo::Builder().Build()->SharedListOfMyAl())
        << "every builder starts with a new list";
}

class PlayerTest : public PlayTableTest {
  protected:
    /// A human side with stones at these board points, each listed in its record.
    Player* HumanSide(std::initializer_list<eng::Vec2> at, const char* name = "Side") {
        eng::GameObject* g = eng::GameObject::Create(name);
        Player* p = g->AddComponent<Player>();
        std::vector<Al*> stones;
        for (eng::Vec2 a : at) stones.push_back(Stone(a.x, a.y, &g->transform()));
        p->SetPlayerInfo(PlayerInfo::Builder().SetName(name).SetListOfMyAl(stones).Build());
        return p;
    }
    AlController* Controller(Player* p) { return p->mController.Get(); }
    // The index refers to the list as it is now: once stone 0 has fallen, index 0 means the stone
    // that was second.
    Al* StoneOf(Player* p, int i) { return p->GetPlayerInfo()->ListOfMyAl()[static_cast<size_t>(i)].Get(); }
    /// Frames until the side reports End; -1 when it did not within the limit.
    int FramesUntilEnd(Player* p, int limit) {
        // Counting starts at 1, so a positive result means End was reached, even after the very
        // first frame.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (p->GetCurrentPlayerState() == PlayerState::End) return i;
        }
        return -1;
    }
};

TEST_F(PlayerTest, SetPlayerInfoGivesAHumanSideOneFlickController) {
    eng::GameObject* g = eng::GameObject::Create("Side");
    Player* p = g->AddComponent<Player>();
    EXPECT_FALSE(p->mController);
    auto info = PlayerInfo::Builder().Build();
    p->SetPlayerInfo(info);
    ASSERT_TRUE(p->mController);
    EXPECT_EQ(p->mController.Get(), g->GetComponent<AlController>());
    EXPECT_EQ(p->GetPlayerInfo(), info);
    auto other = PlayerInfo::Builder().Build();
    p->SetPlayerInfo(other, info);
    EXPECT_EQ(p->GetPlayerInfo(), other) << "the two-record form stores the first";
    EXPECT_EQ(g->GetComponents<AlController>().size(), 1u);
}

TEST_F(PlayerTest, ASideCreatedBesideAControllerTakesIt) {
    eng::GameObject* g = eng::GameObject::Create("Side");
    auto* c = g->AddComponent<AlController>();
    // No record and no frame follow, so the controller must be picked up while the component is
    // being added.
    Player* p = g->AddComponent<Player>();
    EXPECT_EQ(p->mController.Get(), c);
}

TEST_F(PlayerTest, IsMyAlKnowsTheSidesOwnListedStones) {
    Player* a = HumanSide({{0, -2}, {1, -3}}, "A");
    Player* b = HumanSide({{0, 2}}, "B");
    EXPECT_TRUE(a->GetPlayerInfo()->IsMyAl(StoneOf(a, 1)));
    EXPECT_FALSE(a->GetPlayerInfo()->IsMyAl(StoneOf(b, 0)));
    EXPECT_FALSE(a->GetPlayerInfo()->IsMyAl(nullptr));
}

TEST_F(PlayerTest, OneShotTurnRunsWaitPlayEndAndEndsOnlyAfterRestAndOneFrame) {
    Player* p = HumanSide({{0, -3}, {2, -3}});
    Frames(2);
    EXPECT_EQ(p->GetCurrentPlayerState(), PlayerState::Wait);
    EXPECT_FALSE(Controller(p)->IsControlPossible());

    p->SetState(PlayerState::Play);
    Frames(3);
    EXPECT_EQ(p->GetCurrentPlayerState(), PlayerState::Play);
    EXPECT_TRUE(Controller(p)->IsControlPossible());
    EXPECT_TRUE(StoneOf(p, 0)->IsEffectPossible());
    EXPECT_TRUE(StoneOf(p, 1)->IsEffectPossible());

    // The drag starts on stone 0: board point (0, -3) is pixel (360, 640 - 3 x 50) = (360, 490),
    // and it ends at (360, 640), 150 pixels away.
    Drag({0, -3}, {0, 0}, 0.3);
    PlayScript();
    long long closedAt = -1, endAt = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Only the first frame with the controller closed is kept; if the close is seen in
            // frame 100, End must show in frame 102.
            if (closedAt < 0 && !Controller(p)->IsControlPossible()) closedAt = engine->clock().frameCount;
            if (p->GetCurrentPlayerState() == PlayerState::End) endAt = engine->clock().frameCount;
            return endAt >= 0;
        },
        5.0f));
    ASSERT_GE(closedAt, 0);
    EXPECT_EQ(endAt - closedAt, 2) << "the close is seen a frame later, End follows one frame after that";
    EXPECT_LT(Speed(StoneOf(p, 0)), 1.0f) << "the shot stone had come to rest";

    Frames(2);
    EXPECT_FALSE(StoneOf(p, 0)->IsEffectPossible()) << "End switches the hit reaction off";
    Frames(120);
    EXPECT_EQ(p->GetCurrentPlayerState(), PlayerState::End) << "the side stays in End until told Wait";

    p->SetState(PlayerState::Wait);
    Frames(3);
    EXPECT_EQ(p->GetCurrentPlayerState(), PlayerState::Wait);
    EXPECT_FALSE(Controller(p)->IsControlPossible());
    EXPECT_FALSE(StoneOf(p, 0)->IsEffectPossible());
}

TEST_F(PlayerTest, ACancelledShortDragDoesNotEndTheTurn) {
    Player* p = HumanSide({{0, -3}});
    Frames(2);
    p->SetState(PlayerState::Play);
    Frames(2);
    // A drag of 0.4 units, 20 pixels, is too short to shoot, so the controller must stay open for
    // the real shot of 2 units that follows.
    Drag({0, -3}, {0.4f, -3}, 0.2);
    PlayScript();
    Frames(180);
    EXPECT_EQ(p->GetCurrentPlayerState(), PlayerState::Play);
    EXPECT_TRUE(Controller(p)->IsControlPossible());
    Drag({0, -3}, {0, -1}, 0.3);
    PlayScript();
    EXPECT_GT(FramesUntilEnd(p, 300), 0);
}

TEST_F(PlayerTest, AStateRequestDuringPlayIsOverwrittenByEnd) {
    Player* p = HumanSide({{0, -3}});
    Frames(2);
    p->SetState(PlayerState::Play);
    Frames(3);
    // The request is neither obeyed during the turn nor kept for later: End replaces it, and the
    // 60 extra frames show that the side does not drift back to Wait.
    p->SetState(PlayerState::Wait);
    Frames(30);
    EXPECT_TRUE(Controller(p)->IsControlPossible()) << "Play does not watch requests: the turn stays open";
    Drag({0, -3}, {0, -1}, 0.3);
    PlayScript();
    ASSERT_GT(FramesUntilEnd(p, 300), 0);
    Frames(60);
    EXPECT_EQ(p->GetCurrentPlayerState(), PlayerState::End) << "the turn still ends, and stays, in End";
    EXPECT_FALSE(Controller(p)->IsControlPossible());
}

TEST_F(PlayerTest, FallenStonesLeaveTheListAlsoDuringTheOtherSidesTurn) {
    // Both stones stand 0.7 from the +x edge at 5, so a push of 3 along x carries them off;
    // different z values keep them out of each other's way.
    Player* a = HumanSide({{4.3f, -2}, {4.3f, -4}}, "A");
    Player* b = HumanSide({{0, 2}}, "B");
    Frames(2);
    EXPECT_EQ(a->GetAliveAlCount(), 2);
    // Side B's turn; side A's stones fall meanwhile.
    b->SetState(PlayerState::Play);
    Body(StoneOf(a, 0))->SetVelocity({3, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return a->GetAliveAlCount() == 1; }, 3.0f));
    EXPECT_TRUE(a->IsAlStillAlive());
    Body(StoneOf(a, 0))->SetVelocity({3, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return a->GetAliveAlCount() == 0; }, 3.0f));
    EXPECT_FALSE(a->IsAlStillAlive());
    EXPECT_EQ(b->GetAliveAlCount(), 1);
}

TEST_F(PlayerTest, AStoneEnteringTheFloorTwiceIsRemovedOnce) {
    Player* a = HumanSide({{0, -2}, {1, -2}});
    // The pointer is kept because StoneOf(a, 0) would name the other stone after the first
    // removal, and the second call would then remove that one.
    Al* first = StoneOf(a, 0);
    a->OnReceive_DieAl(first->gameObject());
    a->OnReceive_DieAl(first->gameObject());
    EXPECT_EQ(a->GetAliveAlCount(), 1);
    EXPECT_FALSE(a->GetPlayerInfo()->IsMyAl(first));
}

TEST_F(PlayerTest, AFloorEventWithoutARecordIsIgnored) {
    eng::GameObject* g = eng::GameObject::Create("Bare");
    // SetPlayerInfo is not called, so the side has no record; the event and both queries must cope
    // with that.
    Player* p = g->AddComponent<Player>();
    Al* al = Stone(0, 0, &g->transform());
    p->OnReceive_DieAl(al->gameObject());
    EXPECT_FALSE(p->IsAlStillAlive());
    EXPECT_EQ(p->GetAliveAlCount(), 0);
}

TEST_F(PlayerTest, EverySideIsSubscribedToTheFloorOnceWhileItLives) {
    Player* a = HumanSide({{0, -2}});
    EXPECT_TRUE(Floor::onDieAl.IsSubscribed(a));
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_TRUE(Floor::onDieAl.IsSubscribed(a));
    // Other listeners may be subscribed as well, so only a drop in the count is checked.
    // DestroyImmediate has to unsubscribe at once, as no frame runs before the checks.
    const int before = Floor::onDieAl.SubscriberCount();
    eng::DestroyImmediate(a->gameObject());
    EXPECT_LT(Floor::onDieAl.SubscriberCount(), before);
    EXPECT_FALSE(Floor::onDieAl.IsSubscribed(a));
}

TEST_F(PlayerTest, PlayForLineWakesTheSidesStoneAndFinishesAtRestWithoutTouchingTheState) {
    eng::GameObject* g = eng::GameObject::Create("Liner");
    Player* p = g->AddComponent<Player>();
    Al* al = Stone(0, -4, &g->transform());
    // The stone starts asleep and with its hit reaction off, so the checks below can tell that
    // PlayForLine wakes it but leaves the reaction alone.
    al->gameObject()->SetActive(false);
    p->SetPlayerInfo(PlayerInfo::Builder().SetListOfMyAl(std::vector<Al*>{al}).Build());
    al->SetIsEffectPossible(false);
    Frames(2);

    auto* match = eng::GameObject::Create("LineMatch")->AddComponent<PlayGround>();
    bool finished = false;
    // The lambda must capture nothing: its object is gone after this statement while the coroutine
    // runs on, so reading a capture later would be invalid. Parameters are copied into the
    // coroutine's own frame.
    match->StartCoroutine([](Player* side, bool* done) -> eng::Routine {
        co_await side->PlayForLine();
        *done = true;
    }(p, &finished));
    Frames(1);
    EXPECT_TRUE(al->gameObject()->activeSelf());
    EXPECT_TRUE(Controller(p)->IsControlPossible());
    Frames(2);
    Drag({0, -4}, {0, -1}, 0.3);
    PlayScript();
    ASSERT_TRUE(RunUntil([&] { return finished; }, 5.0f));
    EXPECT_FALSE(Controller(p)->IsControlPossible());
    EXPECT_EQ(p->GetCurrentPlayerState(), PlayerState::Wait);
    EXPECT_FALSE(al->IsEffectPossible());
    EXPECT_LT(Speed(al), 1.0f);
}

// Play does not look at the stone count, so a caller that wants to pass over an empty side has to
// ask IsAlStillAlive first.
TEST_F(PlayerTest, ASideWithoutStonesStillOpensItsControllerOnPlay) {
    Player* p = HumanSide({});
    Frames(2);
    EXPECT_FALSE(p->IsAlStillAlive());
    p->SetState(PlayerState::Play);
    Frames(3);
    EXPECT_TRUE(Controller(p)->IsControlPossible());
}

}  // namespace
