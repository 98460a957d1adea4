/*
 * Plays a computer side against a human side on a simulated table and checks which stone it picks,
 * what it aims at, how hard it shoots and when its turn ends. Sides must run first in a test,
 * since it builds both records, links them crosswise and fetches the AI. Whole-turn tests then set
 * the Play state and step frames until End. Others call the AI's steps directly, setting playAl by
 * hand before SearchTarget so that the choice of stone is fixed. The recorder supplies the sender,
 * payload and time of the start event.
 */
#include <gtest/gtest.h>

#include <set>

#include "event_recorder.h"
#include "game/core/computer_ai.h"
#include "game/core/computer_player.h"
#include "play_table.h"

namespace {

class ComputerTest : public PlayTableTest {
  protected:
    // The base set-up has to come first, because the recorder subscribes to the inherited bus.
    void SetUp() override {
        PlayTableTest::SetUp();
        events = eng::GameObject::Create("Events")->AddComponent<EventRecorder>();
        events->ListenTo(*bus, {EVENT_TYPE::EVENT_MOVING_START_AL});
    }
    /// The human side A and the computer side C, stones at these board points, wired as a duel does.
    void Sides(std::initializer_list<eng::Vec2> human, std::initializer_list<eng::Vec2> computer) {
        eng::GameObject* a = eng::GameObject::Create("Human");
        eng::GameObject* c = eng::GameObject::Create("Computer");
        humanSide = a->AddComponent<Player>();
        computerSide = c->AddComponent<ComputerPlayer>();
        std::vector<Al*> hs, cs;
        for (eng::Vec2 p : human) hs.push_back(Stone(p.x, p.y, &a->transform()));
        for (eng::Vec2 p : computer) cs.push_back(Stone(p.x, p.y, &c->transform(), "MapParts/EnemyAl"));
        humanInfo = PlayerInfo::Builder().SetName("Human").SetListOfMyAl(hs).Build();
        computerInfo = PlayerInfo::Builder()
                           .SetName("Computer")
                           .SetPlayerType(PlayerType::Computer)
                           .SetListOfMyAl(cs)
                           .Build();
        // Each side takes its own record first and the opponent's second, so both records must be
        // built before either call. The AI is read from the computer side only after its call.
        humanSide->SetPlayerInfo(humanInfo, computerInfo);
        computerSide->SetPlayerInfo(computerInfo, humanInfo);
        ai = computerSide->autoPlayer.Get();
    }
    // Drops the vertical part, so a stone settling on the board does not count as one that was
    // shot.
    static float Flat(const eng::Vec3& v) { return eng::Vector3::Magnitude(eng::Vec3(v.x, 0, v.z)); }
    Al* Human(int i) { return humanInfo->ListOfMyAl()[static_cast<size_t>(i)].Get(); }
    Al* Computer(int i) { return computerInfo->ListOfMyAl()[static_cast<size_t>(i)].Get(); }
    /// Runs one computer turn to End; false when it did not end within the limit.
    bool ComputerTurn(float maxSeconds = 10.0f) {
        computerSide->SetState(PlayerState::Play);
        return RunUntil([&] { return computerSide->GetCurrentPlayerState() == PlayerState::End; },
                        maxSeconds);
    }

    EventRecorder* events = nullptr;
    Player* humanSide = nullptr;
    ComputerPlayer* computerSide = nullptr;
    ComputerAI* ai = nullptr;
    std::shared_ptr<PlayerInfo> humanInfo, computerInfo;
};

TEST_F(ComputerTest, TheTwoRecordSetPlayerInfoGivesTheSideAnInitialisedAI) {
    GameState::SetComLevel(5);
    Sides({{0, -2}}, {{0, 2}});
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->mMyInfo, computerInfo);
    EXPECT_EQ(ai->mOtherInfo, humanInfo);
    EXPECT_EQ(ai->Level, 5);
    EXPECT_EQ(computerSide->GetPlayerInfo(), computerInfo);
    EXPECT_EQ(computerSide->gameObject()->GetComponent<AlController>(), nullptr) << "no flick controller";
    EXPECT_FALSE(computerSide->mController);
    // Handing over the records a second time must reuse the AI already on the object; a second
    // component would show up in the count.
    computerSide->SetPlayerInfo(computerInfo, humanInfo);
    EXPECT_EQ(computerSide->gameObject()->GetComponents<ComputerAI>().size(), 1u);
}

TEST_F(ComputerTest, TheLevelIsThreeUntilTheLobbySetsIt) {
    Sides({{0, -2}}, {{0, 2}});
    EXPECT_EQ(ai->Level, 3);
}

TEST_F(ComputerTest, OneStoneAgainstOneAlwaysShootsThatStoneAtThatTarget) {
    // One stone on each side leaves a single outcome for both choices, so the exact stones can be
    // asserted whatever the seed.
    Sides({{1, -2}}, {{-1, 2}});
    Frames(2);
    ASSERT_TRUE(ComputerTurn());
    EXPECT_EQ(ai->playAl.Get(), Computer(0));
    EXPECT_EQ(ai->targetAl.Get(), Human(0));
    ASSERT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 1);
    EXPECT_EQ(events->First(EVENT_TYPE::EVENT_MOVING_START_AL)->sender, ai);
    EXPECT_EQ(events->First(EVENT_TYPE::EVENT_MOVING_START_AL)->param, &Computer(0)->transform());
    EXPECT_EQ(services.moveEffects, 1);
}

TEST_F(ComputerTest, TheShotGoesStraightAtTheTargetsCentre) {
    Sides({{2, -2}}, {{-1, 2}});
    Frames(2);
    // The aim is taken while both stones are still at rest, since the shot itself changes the
    // positions it is computed from.
    const eng::Vec3 aim = eng::Vector3::Normalized(Pos(Human(0)) - Pos(Computer(0)));
    computerSide->SetState(PlayerState::Play);
    eng::Vec3 v{0};
    ASSERT_TRUE(RunUntil(
        [&] {
            // The velocity is kept from the first polled frame above the threshold, before a
            // collision can turn the stone.
            v = Body(Computer(0))->velocity();
            return Flat(v) > 0.05f;
        },
        4.0f));
    EXPECT_LT(eng::Vector3::Angle(eng::Vec3(v.x, 0, v.z), eng::Vec3(aim.x, 0, aim.z)), 0.5f);
}

TEST_F(ComputerTest, ItPicksOnlyItsOwnLivingStones) {
    Sides({{0, -2}}, {{-3, 2}, {-1, 2}, {1, 2}, {3, 2}});
    Al* dead = Computer(1);
    // The stone is reported dead but its object is not destroyed here, so the pick has to exclude
    // it by its state and cannot rely on a missing object.
    computerSide->OnReceive_DieAl(dead->gameObject());
    std::set<Al*> seen;
    // With three living stones and even draws, the chance that 300 picks miss a given one is
    // (2/3)^300, so the count below does not depend on luck.
    for (int i = 0; i < 300; ++i) {
        Al* pick = ai->SelectMyAl();
        ASSERT_NE(pick, nullptr);
        EXPECT_TRUE(computerInfo->IsMyAl(pick));
        EXPECT_NE(pick, dead);
        seen.insert(pick);
    }
    EXPECT_EQ(seen.size(), 3u) << "every living stone gets picked sometimes";
}

TEST_F(ComputerTest, WithNoStoneToPickItLogsAndEndsTheTurnWithoutAShot) {
    Sides({{0, -2}}, {});
    Frames(2);
    // Earlier lines are dropped so that the message found below must come from this turn.
    eng::Log::ClearLines();
    ASSERT_TRUE(ComputerTurn(3.0f));
    EXPECT_TRUE(eng::Log::Contains("선택할 수 있는 Al이 없습니다."));
    EXPECT_FALSE(ai->IsPlaying);
    EXPECT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 0);
    EXPECT_EQ(services.moveEffects, 0);
    EXPECT_EQ(Speed(Human(0)), 0.0f);
}

TEST_F(ComputerTest, WithNoOpponentStoneThereIsNoShotAndTheChosenStoneStaysRed) {
    Sides({}, {{0, 2}});
    Frames(2);
    const eng::Color before = Computer(0)->GetColor();
    ASSERT_TRUE(ComputerTurn(3.0f));
    EXPECT_FALSE(ai->targetAl);
    EXPECT_EQ(services.moveEffects, 0);
    EXPECT_EQ(Speed(Computer(0)), 0.0f);
    // A turn with a shot gives the stone its own colour back after it rests. This turn ends
    // without a shot and leaves the chosen colour on.
    EXPECT_EQ(Computer(0)->GetColor(), ComputerAI::kChosenColor);
    // Rules out a stone that had the chosen colour from the start, which would make the check
    // above meaningless.
    EXPECT_NE(before, ComputerAI::kChosenColor);
}

TEST_F(ComputerTest, AnOpponentStoneScreenedByAnOwnStoneIsSkippedForTheNextInListOrder) {
    // The chosen stone at (0, 3); an own stone at (0, 1.5) screens the first opponent stone at (0, 0).
    Sides({{0, 0}, {3, 3}, {-3, 3}}, {{0, 3}, {0, 1.5f}});
    Frames(2);
    ai->playAl = eng::Handle<Al>(Computer(0));
    ai->SearchTarget();
    // From (0, 3) the way to (3, 3) runs along z = 3, clear of the screen. The third stone at (-3,
    // 3) is just as open, so getting the second one shows that list order decides.
    EXPECT_EQ(ai->targetAl.Get(), Human(1));
    EXPECT_FALSE(ai->IsSearching);
}

TEST_F(ComputerTest, AnOpponentStoneBehindAnotherOpponentStoneIsNotSkipped) {
    // The same line as in the screened case, but the stone in between belongs to the opponent, so
    // the first in the list remains the target.
    Sides({{0, 0}, {0, 1.5f}}, {{0, 3}});
    Frames(2);
    ai->playAl = eng::Handle<Al>(Computer(0));
    ai->SearchTarget();
    EXPECT_EQ(ai->targetAl.Get(), Human(0));
}

TEST_F(ComputerTest, WhenEveryOpponentStoneIsScreenedARandomOneIsStillShotAt) {
    // The way from (0, 3) to (-1, -2) passes x = -0.5 at z = 0.5, and the own stone at x = -0.6
    // covers it. The other side mirrors this, so neither target is open.
    Sides({{-1, -2}, {1, -2}}, {{0, 3}, {-0.6f, 0.5f}, {0.6f, 0.5f}});
    Frames(2);
    ai->playAl = eng::Handle<Al>(Computer(0));
    std::set<Al*> seen;
    for (int i = 0; i < 60; ++i) {
        ai->SearchTarget();
        ASSERT_TRUE(ai->targetAl);
        seen.insert(ai->targetAl.Get());
    }
    EXPECT_EQ(seen.size(), 2u) << "the fallback target is drawn at random";
}

TEST_F(ComputerTest, TheComputerNeverShootsThroughItsOwnStone) {
    // Over many turns and seeds the first opponent stone is always screened; the unscreened one must be
    // the target whichever own stone is not the screen.
    Sides({{0, -1}, {3.5f, 3}}, {{0, 3}});
    // An own screen between the chosen stone and the first target, placed after the sides are made so the
    // computer has only one stone to choose.
    Al* screen = Stone(0, 1, &computerSide->transform(), "MapParts/EnemyAl");
    computerInfo->ListOfMyAl().push_back(eng::Handle<Al>(screen));
    Frames(2);
    // Repeated because a random fallback could hit the right stone by chance once, but hardly
    // thirty times in a row.
    for (int i = 0; i < 30; ++i) {
        ai->playAl = eng::Handle<Al>(Computer(0));
        ai->SearchTarget();
        EXPECT_EQ(ai->targetAl.Get(), Human(1));
    }
}

TEST_F(ComputerTest, ShotStrengthFollowsTheLevel) {
    struct Case {
        int level;
        float distance;  ///< between the stones
        float d;         ///< the clamped distance the formula uses
    };
    // In these rows d is the distance held between 1.3 times the level and 15. Level 3 at distance
    // 2 is raised to 3.9, distance 20 is cut to 15, and distance 8 passes unchanged.
    const Case cases[] = {{1, 2, 2.0f}, {2, 2, 2.6f},   {3, 2, 3.9f}, {4, 2, 5.2f},
                          {5, 2, 6.5f}, {3, 20, 15.0f}, {3, 8, 8.0f}};
    Sides({{0, 0}}, {{0, 0}});
    Al* from = Computer(0);
    Al* to = Human(0);
    for (const Case& c : cases) {
        from->transform().localPosition = {0, kStoneY, 0};
        // (0.6, 0.8) has length 1, so the stones end up exactly c.distance apart in a known
        // direction.
        to->transform().localPosition = {c.distance * 0.6f, kStoneY, c.distance * 0.8f};
        ai->Level = c.level;
        float lo = 1e9f, hi = 0;
        // Enough draws to reach both ends: if they are even, missing the lowest or highest 5% of
        // the range 400 times has a chance of about one in a billion.
        for (int i = 0; i < 400; ++i) {
            eng::Vec3 s = ai->GetDirection(*from, *to);
            EXPECT_LT(eng::Vector3::Angle(s, eng::Vec3(0.6f, 0, 0.8f)), 0.1f);
            float len = eng::Vector3::Magnitude(s);
            lo = std::min(lo, len);
            hi = std::max(hi, len);
        }
        // Level 3 at distance 2 gives 3.9 * 3 * 0.25 = 2.925 up to 3.9 * 3 * 0.45 = 5.265.
        const float wantLo = c.d * c.level * 0.25f, wantHi = c.d * c.level * 0.45f;
        EXPECT_GE(lo, wantLo - 1e-3f) << "level " << c.level << ", " << c.distance << " away";
        EXPECT_LE(hi, wantHi + 1e-3f) << "level " << c.level << ", " << c.distance << " away";
        EXPECT_LT(lo, wantLo + 0.05f * (wantHi - wantLo)) << "the whole range is used, level " << c.level;
        EXPECT_GT(hi, wantHi - 0.05f * (wantHi - wantLo)) << "the whole range is used, level " << c.level;
    }
    ai->Level = 0;
    EXPECT_EQ(ai->GetDirection(*from, *to), eng::Vector3::zero) << "level 0 does not move the stone";
}

TEST_F(ComputerTest, RandomDrawsComeInTheOrderStoneFallbackTargetStrength) {
    // Both opponent stones screened: the own-stone draw, the fallback-target draw and the strength draw
    // all happen, in that order, on the engine's generator.
    Sides({{-1, -2}, {1, -2}}, {{0, 3}});
    // Standing just in front of the shooter, the screen covers both ways at once: at z = 2.1 they
    // are only 0.18 to either side of it.
    Al* screen = Stone(0, 2.1f, &computerSide->transform(), "MapParts/EnemyAl");
    Frames(2);
    // A copy of the generator, so drawing from it leaves the engine's own sequence untouched. It
    // is taken after the frames above, whose draws would otherwise shift the replay. The three
    // draws must match the AI's in order, kind and range, and the last one assumes level 3.
    eng::Random replay = engine->random();
    const int ownIndex = replay.Range(0, 1);
    const int targetIndex = replay.Range(0, 2);
    const float r = replay.Range(3 * 0.25f, 3 * 0.45f);

    // The pick comes before the screen is listed; with two own stones in the list the draw would
    // have another range and might choose the screen.
    ai->playAl = eng::Handle<Al>(ai->SelectMyAl());
    ASSERT_EQ(ownIndex, 0);
    EXPECT_EQ(ai->playAl.Get(), Computer(0));
    computerInfo->ListOfMyAl().push_back(eng::Handle<Al>(screen));  // the screen joins after the pick
    ai->SearchTarget();
    Al* target = ai->targetAl.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target, Human(targetIndex));
    const eng::Vec3 shot = ai->GetDirection(*ai->playAl.Get(), *target);
    // The lower bound 3.9 is 1.3 times level 3.
    const float d = std::clamp(eng::Vector3::Distance(Pos(ai->playAl.Get()), Pos(target)), 3.9f, 15.0f);
    EXPECT_NEAR(eng::Vector3::Magnitude(shot), d * r, 1e-4f);
}

TEST_F(ComputerTest, TheStartEventPrecedesTheShotByTheTwoSecondAim) {
    Sides({{0, -2}}, {{0, 2}});
    Frames(2);
    computerSide->SetState(PlayerState::Play);
    // A negative time means no movement yet, because the clock's own times start at zero or later.
    double movedAt = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Flat(Body(Computer(0))->velocity()) > 0.05f) movedAt = engine->clock().time;
            return movedAt >= 0;
        },
        4.0f));
    ASSERT_EQ(events->Count(EVENT_TYPE::EVENT_MOVING_START_AL), 1);
    const double aim = movedAt - events->First(EVENT_TYPE::EVENT_MOVING_START_AL)->time;
    EXPECT_GE(aim, 2.0);
    EXPECT_LT(aim, 2.0 + 5.0 / 60.0) << "the search frame, the 2 s wait and the push step";
}

TEST_F(ComputerTest, TheChosenStoneIsRedFromChoiceToRestAndTheTurnEndsOnlyAfterRest) {
    Sides({{0, -1}}, {{0, 2}});
    Frames(2);
    const eng::Color original = Computer(0)->GetColor();
    computerSide->SetState(PlayerState::Play);
    Frames(3);
    EXPECT_EQ(Computer(0)->GetColor(), ComputerAI::kChosenColor);
    // This must hold before the loop, which takes the first frame without IsPlaying as the moment
    // of rest.
    EXPECT_TRUE(ai->IsPlaying);
    bool shot = false, redWhileMoving = true, endedInFlight = false;
    long long restFrame = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (restFrame < 0 && !ai->IsPlaying) restFrame = engine->clock().frameCount;
            const bool moving = Flat(Body(Computer(0))->velocity()) > 0.05f;
            shot |= moving;
            // Frames after IsPlaying drops are left out, since the stone may have its own colour
            // back while still creeping above the threshold.
            if (moving && ai->IsPlaying)
                redWhileMoving &= Computer(0)->GetColor() == ComputerAI::kChosenColor;
            // The flags accumulate over the whole run, so a single bad frame is enough to fail the
            // checks below.
            endedInFlight |= computerSide->GetCurrentPlayerState() == PlayerState::End && ai->IsPlaying;
            return computerSide->GetCurrentPlayerState() == PlayerState::End;
        },
        8.0f));
    EXPECT_TRUE(shot);
    EXPECT_TRUE(redWhileMoving);
    EXPECT_FALSE(endedInFlight);
    EXPECT_EQ(engine->clock().frameCount - restFrame, 2)
        << "seen a frame after the rest, End one frame later";
    EXPECT_FALSE(ai->IsPlaying);
    EXPECT_LT(Speed(Computer(0)), 1.0f) << "ended after the shot stone came to rest";
    EXPECT_EQ(Computer(0)->GetColor(), original);
    Frames(2);
    EXPECT_FALSE(Computer(0)->IsEffectPossible()) << "End switches the hit reaction off";
    computerSide->SetState(PlayerState::Wait);
    Frames(2);
    EXPECT_EQ(computerSide->GetCurrentPlayerState(), PlayerState::Wait);
}

TEST_F(ComputerTest, WithoutTheSoundServiceTheShotStillHappens) {
    CoreServiceHooks::Set(nullptr);  // the forwarding hooks: no sound service is loaded
    Sides({{0, -2}}, {{0, 2}});
    Frames(2);
    ASSERT_TRUE(ComputerTurn());
    // The stone starts at z = 2 and its target lies at z = -2, so a smaller z means it went the
    // right way by more than 0.1.
    EXPECT_LT(Pos(Computer(0)).z, 1.9f) << "the stone moved towards the target";
}

}  // namespace
