/*
 * Tests the stones of the board game: how a shot sets one moving, when it counts as at rest, what
 * a hard contact does, and how falling off the board marks it dead. Many tests call `Shot` or
 * `OnCollisionEnter` directly with made-up contacts, while others let the physics run and poll the
 * result through `RunUntil`. A shot sets `IsMyShoot`, and either the first hard contact or the
 * rest report clears it. The first fixture reads effects from the recorder `services`; the second
 * sends them on to the real pool and sound player.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/services/object_pooling_manager.h"
#include "game/services/sound_player.h"
#include "play_table.h"

namespace {

// Fixture for tests whose particle and sound requests land in `services`, where they can be
// counted. `FreeStone` gives exact motion in empty space; stones on the board come from `Stone`.
class AlTest : public PlayTableTest {
  protected:
    /// A stone built in code, floating free (no gravity, nothing around it, yet over the floor volume's
    /// footprint, within the world): its motion is exactly what the shot and its own drag make of it.
    Al* FreeStone(AlStat stat, eng::Vec3 at = {20, 5, 20}) {
        eng::GameObject* g = eng::GameObject::Create("Free");
        // Inactive while it is put together, so the stone first wakes at `SetActive(true)` with
        // its collider and `obj_stat` in place. Activated earlier, it would copy mass and drag
        // from a default stat.
        g->SetActive(false);
        g->transform().localPosition = at;
        auto* rb = g->AddComponent<eng::Rigidbody>();
        rb->useGravity = false;
        auto* col = g->AddComponent<eng::CylinderCollider>();
        col->radius = 0.4f;
        col->height = 0.2f;
        auto* al = g->AddComponent<Al>();
        al->obj_stat = stat;
        g->SetActive(true);
        return al;
    }
    // With zero drag and no gravity a free stone keeps its velocity, so expected speeds and
    // distances can be worked out by hand.
    static AlStat NoDrag() {
        AlStat s;
        s.drag = 0;
        return s;
    }
    /// A contact as the physics would report it, from `other` with this total impulse.
    static eng::Collision ContactWith(eng::GameObject* other, float impulse) {
        // Only the struck object, its transform and the impulse are filled in; a reaction that
        // reads further contact fields would see their defaults here. The impulse lies along z, so
        // its length equals the number passed.
        eng::Collision c;
        c.gameObject = other;
        c.transform = &other->transform();
        c.impulse = eng::Vec3(0, 0, impulse);
        return c;
    }
};

TEST_F(AlTest, CreationTakesTheBodyAndCopiesMassAndDragFromTheStat) {
    Al* al = Stone(0, 0);
    ASSERT_NE(al, nullptr);
    EXPECT_EQ(al->obj_rigidbody.Get(), Body(al));
    EXPECT_FLOAT_EQ(Body(al)->mass, al->obj_stat.mass);
    EXPECT_FLOAT_EQ(Body(al)->drag, al->obj_stat.drag);
    EXPECT_TRUE(al->IsEffectPossible());
    EXPECT_FALSE(al->IsDie());
    EXPECT_FALSE(al->IsMyShoot);
    EXPECT_EQ(al->GetType(), AlType::Black);
    EXPECT_EQ(al->clip_hit, "eff_hit");
}

// Loads each prefab and checks its stat after creation, when out-of-range values have already been
// pulled in.
TEST_F(AlTest, BothStonePrefabsStayWithinThePermittedRanges) {
    for (const char* path : {"MapParts/PlayerAl", "MapParts/EnemyAl"}) {
        Al* al = Stone(0, 0, nullptr, path);
        ASSERT_NE(al, nullptr) << path;
        const AlStat& s = al->obj_stat;
        EXPECT_TRUE(s.mass >= 1 && s.mass <= 100) << path;
        EXPECT_TRUE(s.drag >= 0 && s.drag <= 100) << path;
        EXPECT_TRUE(s.stopPower >= 1 && s.stopPower <= 100) << path;
        EXPECT_TRUE(s.shotPower >= 100 && s.shotPower <= 10000) << path;
        EXPECT_TRUE(s.accuracy >= 50 && s.accuracy <= 100) << path;
        // The range checks above would pass even for a bad prefab, because its values are clamped
        // on creation. The missing warning is what proves that the prefab's own numbers were in
        // range.
        EXPECT_FALSE(eng::Log::Contains("is outside")) << path;
        // Removed at once, so the next prefab does not start inside this one at the same spot.
        eng::DestroyImmediate(al->gameObject());
    }
}

TEST_F(AlTest, StatsOutsideTheirRangesArePulledInWithAWarning) {
    struct Case {
        AlStat stat;
        AlStat expected;
    };
    // The values are mass, drag, stopPower, shotPower and accuracy. Row one breaks just the lower
    // mass limit (0 becomes 1). Row two is out of range in all five. Row three keeps its legal
    // mass and drag, while 200, 20000 and 101 drop to 100, 10000 and 100.
    const Case cases[] = {
        {{0, 1, 6, 1000, 80}, {1, 1, 6, 1000, 80}},
        {{500, -3, 0, 50, 20}, {100, 0, 1, 100, 50}},
        {{10, 1.5f, 200, 20000, 101}, {10, 1.5f, 100, 10000, 100}},
    };
    // Muting keeps the expected warnings out of the test output, yet the log still records them
    // for `Contains`. The previous setting is put back at the end.
    bool muted = eng::Log::SetMuted(true);
    for (const Case& c : cases) {
        // Without this, the first case's warning would satisfy the check for the later ones.
        eng::Log::ClearLines();
        Al* al = FreeStone(c.stat);
        EXPECT_FLOAT_EQ(al->obj_stat.mass, c.expected.mass);
        EXPECT_FLOAT_EQ(al->obj_stat.drag, c.expected.drag);
        EXPECT_FLOAT_EQ(al->obj_stat.stopPower, c.expected.stopPower);
        EXPECT_FLOAT_EQ(al->obj_stat.shotPower, c.expected.shotPower);
        EXPECT_FLOAT_EQ(al->obj_stat.accuracy, c.expected.accuracy);
        EXPECT_FLOAT_EQ(Body(al)->mass, c.expected.mass);
        EXPECT_TRUE(eng::Log::Contains("is outside"));
    }
    eng::Log::SetMuted(muted);
}

// The speed gained is shot length times shotPower times the 0.02 s step, divided by mass: 2.5 *
// 500 * 0.02 / 8 = 3.125. Along (0.6, 0, 0.8) that gives (1.875, 0, 2.5).
TEST_F(AlTest, ShotChangesTheVelocityByDirectionTimesShotPowerOverOneStep) {
    AlStat stat = NoDrag();
    stat.mass = 8;
    stat.shotPower = 500;
    Al* al = FreeStone(stat);
    Frames(1);
    const eng::Vec3 dir = eng::Vector3::Normalized(eng::Vec3(3, 0, 4));
    al->Shot(dir * 2.5f, [] {});
    EXPECT_TRUE(al->IsMyShoot);
    Frames(2);  // at least one fixed step
    eng::Vec3 expected = dir * 2.5f * 500.0f * 0.02f / 8.0f;
    eng::Vec3 v = Body(al)->velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-3f);
    EXPECT_NEAR(v.y, expected.y, 1e-3f);
    EXPECT_NEAR(v.z, expected.z, 1e-3f);
}

TEST_F(AlTest, ShotSetsTheFreeRollingDragAgain) {
    Al* al = Stone(0, 0);
    // A leftover value that `Shot` must overwrite itself: no frame runs before the check.
    Body(al)->drag = 42;
    al->Shot(eng::Vec3(0, 0, 1), [] {});
    EXPECT_FLOAT_EQ(Body(al)->drag, al->obj_stat.drag);
}

// Rest is judged by the distance covered between two checks, 0.1 s apart. 0.15 units still counts
// as moving and 0.09 as resting, so the limit lies between them.
TEST_F(AlTest, SteadyStoneNeverReportsRestAndASlowOneReportsOnceAtTheNextInterval) {
    Al* al = FreeStone(NoDrag());
    Frames(1);
    int calls = 0;
    double reportedAt = -1;
    // A zero shot adds no velocity but starts the rest check and stores the callback; the speed is
    // then set by hand.
    al->Shot(eng::Vector3::zero, [&] {
        ++calls;
        reportedAt = engine->clock().time;
    });
    Body(al)->SetVelocity({1.5f, 0, 0});
    Frames(120);
    EXPECT_EQ(calls, 0) << "1.5 units/s covers 0.15 units per check";
    EXPECT_TRUE(al->IsMyShoot);

    const double slowedAt = engine->clock().time;
    Body(al)->SetVelocity({0.9f, 0, 0});  // 0.09 units per check
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 1.0f));
    EXPECT_GT(reportedAt, slowedAt);
    // The interval already running when the stone slows may still contain fast travel and fail the
    // check. The following one is slow throughout, so the report comes within two intervals; the
    // tiny extra absorbs rounding.
    EXPECT_LE(reportedAt, slowedAt + 2 * Al::CHECK_MOVE_TIME + 1e-6)
        << "the first whole slow interval reports";
    EXPECT_FALSE(al->OnMoveEnd) << "the callback is cleared";
    EXPECT_FALSE(al->IsMyShoot);
    // Gives the check another second in which a second report would show up.
    Frames(60);
    EXPECT_EQ(calls, 1);
}

// No turn waits for ever: a shot stone that keeps moving (here steadily, with nothing to stop it) reports
// rest at the limit, with a warning, and only then.
TEST_F(AlTest, AShotThatNeverComesToRestEndsAtTheLimitWithAWarning) {
    // Starts at x = -20 because 1.5 units/s for 20 s carries the stone 30 units, to about x = 10.
    // From the default x = 20 it would end near 50.
    Al* al = FreeStone(NoDrag(), {-20, 5, 0});
    Frames(1);
    double reportedAt = -1;
    const double shotAt = engine->clock().time;
    al->Shot(eng::Vector3::zero, [&] { reportedAt = engine->clock().time; });
    Body(al)->SetVelocity({1.5f, 0, 0});
    // The extra second lets a late report arrive and fail the time check below with a number,
    // instead of as a plain timeout.
    ASSERT_TRUE(RunUntil([&] { return reportedAt >= 0; }, Al::kShotTimeLimit + 1));
    EXPECT_NEAR(reportedAt - shotAt, Al::kShotTimeLimit, 2 * kDt);
    EXPECT_TRUE(eng::Log::Contains("Al 'Free': the shot has not come to rest after 20 s; its turn ends"));
    EXPECT_GT(Speed(al), 1.4f) << "the stone itself is left alone";
    EXPECT_FALSE(al->IsMyShoot);
}

// A null callback is legal. The check then ends without the usual clean-up, so `IsMyShoot` stays
// set and the drag is not restored.
TEST_F(AlTest, RestCheckWithoutACallbackChangesNothing) {
    Al* al = Stone(0, 0);
    al->Shot(eng::Vec3(0, 0, 0.5f), nullptr);
    // A marker value: had the rest handling run, it would have been replaced by the stat's drag.
    Body(al)->drag = 3;
    Frames(120);
    EXPECT_TRUE(al->IsMyShoot) << "no callback: the check ends without any change";
    EXPECT_FLOAT_EQ(Body(al)->drag, 3);
}

// The brake clears `IsMyShoot`, but the rest callback must still come, so the rest check cannot
// depend on that flag. Rest is also what puts the free-rolling drag back.
TEST_F(AlTest, RestRestoresTheFreeRollingDragAfterAStopPowerBrake) {
    Al* al = Stone(0, 0);
    Al* other = Stone(3, 3);
    bool rested = false;
    al->Shot(eng::Vec3(0, 0, 0.2f), [&] { rested = true; });
    // The contact is made up; the other stone stands well away at (3, 3), so no real collision
    // mixes in.
    al->OnCollisionEnter(ContactWith(other->gameObject(), 100));
    EXPECT_FLOAT_EQ(Body(al)->drag, al->obj_stat.stopPower);
    ASSERT_TRUE(RunUntil([&] { return rested; }, 3.0f));
    EXPECT_FLOAT_EQ(Body(al)->drag, al->obj_stat.drag);
}

TEST_F(AlTest, OnlyAContactImpulseStrictlyAboveThirtyIsAHardContact) {
    struct Case {
        float impulse;
        bool reacts;
    };
    // The pair 30.0 and 30.01 fixes the limit as exclusive, and 0 and 500 cover the far ends.
    const Case cases[] = {{0, false}, {29.99f, false}, {30.0f, false}, {30.01f, true}, {500, true}};
    for (const Case& c : cases) {
        Al* al = Stone(0, 0);
        Al* other = Stone(2, 0);
        services.particles.clear();
        services.hitClips.clear();
        // Each round needs a fresh shot, since a stone that was not shot plays its effects but
        // does not brake.
        al->Shot(eng::Vec3(0, 0, 0.1f), [] {});
        al->OnCollisionEnter(ContactWith(other->gameObject(), c.impulse));
        EXPECT_EQ(services.particles.size(), c.reacts ? 1u : 0u) << c.impulse;
        EXPECT_EQ(services.hitClips.size(), c.reacts ? 1u : 0u) << c.impulse;
        EXPECT_FLOAT_EQ(Body(al)->drag, c.reacts ? al->obj_stat.stopPower : al->obj_stat.drag) << c.impulse;
        // A hard contact ends the shot state immediately, without waiting for rest, whereas a soft
        // one leaves it set.
        EXPECT_EQ(al->IsMyShoot, !c.reacts) << c.impulse;
        eng::DestroyImmediate(al->gameObject());
        eng::DestroyImmediate(other->gameObject());
    }
}

// The stone is struck without having been shot, which separates the two halves of the reaction:
// particle and clip appear, but the brake does not.
TEST_F(AlTest, HitParticleGoesToTheStruckObjectAndTheStonePlaysItsOwnClip) {
    Al* al = Stone(0, 0);
    Al* other = Stone(2.5f, -1.5f);
    al->clip_hit = "custom_clack";
    al->OnCollisionEnter(ContactWith(other->gameObject(), 80));
    ASSERT_EQ(services.particles.size(), 1u);
    EXPECT_EQ(services.particles[0], other->transform().position()) << "at the other object, not the contact";
    ASSERT_EQ(services.hitClips.size(), 1u);
    EXPECT_EQ(services.hitClips[0], "custom_clack");
    EXPECT_FALSE(al->IsMyShoot) << "an unshot stone stays unshot";
    EXPECT_FLOAT_EQ(Body(al)->drag, al->obj_stat.drag) << "and keeps its free-rolling drag";
}

TEST_F(AlTest, ContactsWithTheBoardTheFloorOrItselfNeverReact) {
    // Ten thousand is far above the limit of 30, so a missing reaction can only come from what was
    // touched, not from how hard.
    Al* al = Stone(0, 0);
    eng::GameObject* targets[] = {&board->transform().Find("Surface")->gameObject(),
                                  &board->transform().Find("Floor")->gameObject(),
                                  &board->transform().Find("Catcher")->gameObject(), al->gameObject()};
    for (eng::GameObject* g : targets) {
        al->Shot(eng::Vec3(0, 0, 0.1f), [] {});
        al->OnCollisionEnter(ContactWith(g, 10000));
        EXPECT_TRUE(al->IsMyShoot) << g->name;
        EXPECT_FLOAT_EQ(Body(al)->drag, al->obj_stat.drag) << g->name;
    }
    EXPECT_TRUE(services.particles.empty());
    EXPECT_TRUE(services.hitClips.empty());
}

TEST_F(AlTest, WithTheHitReactionOffAHardContactChangesNothingNotEvenTheDrag) {
    Al* al = Stone(0, 0);
    Al* other = Stone(2, 0);
    // This switch covers the whole reaction: the brake and the end of the shot state are skipped
    // along with the particle and the clip.
    al->SetIsEffectPossible(false);
    al->Shot(eng::Vec3(0, 0, 0.1f), [] {});
    al->OnCollisionEnter(ContactWith(other->gameObject(), 300));
    EXPECT_TRUE(al->IsMyShoot);
    EXPECT_FLOAT_EQ(Body(al)->drag, al->obj_stat.drag);
    EXPECT_TRUE(services.particles.empty());
    EXPECT_TRUE(services.hitClips.empty());
}

TEST_F(AlTest, OnlyTheFirstHardContactAfterAShotBrakesButEveryOneClacks) {
    Al* al = Stone(0, 0);
    Al* other = Stone(2, 0);
    al->Shot(eng::Vec3(0, 0, 0.1f), [] {});
    al->OnCollisionEnter(ContactWith(other->gameObject(), 100));
    EXPECT_FLOAT_EQ(Body(al)->drag, al->obj_stat.stopPower);
    // Neither the stop-power value nor worth keeping for itself: it shows whether the second
    // contact writes the drag again. The first contact cleared `IsMyShoot`, so it must not.
    Body(al)->drag = 2.5f;
    al->OnCollisionEnter(ContactWith(other->gameObject(), 100));
    EXPECT_FLOAT_EQ(Body(al)->drag, 2.5f) << "the second hard contact leaves the drag alone";
    EXPECT_EQ(services.particles.size(), 2u);
    EXPECT_EQ(services.hitClips.size(), 2u);
}

// Here the physics reports the contacts. Both stones receive one, so a hard hit yields two
// particles, one from each, though only the shooter brakes.
TEST_F(AlTest, ARealHitReactsOnBothStonesAndAGentleTouchOnNeither) {
    struct Case {
        float shot;  ///< shot-vector length, from 2 units away
        bool hard;
    };
    for (const Case& c : {Case{2.0f, false}, Case{5.0f, true}, Case{16.0f, true}}) {
        Al* a = Stone(0, -2);
        Al* b = Stone(0, 0);
        Frames(2);
        services.particles.clear();
        bool braked = false, rested = false;
        a->Shot(eng::Vec3(0, 0, c.shot), [&] { rested = true; });
        ASSERT_TRUE(RunUntil(
            [&] {
                // Sampled while running and latched, because coming to rest restores the normal
                // drag. A look after `RunUntil` would miss the brake.
                braked |= Body(a)->drag == a->obj_stat.stopPower;
                return rested;
            },
            4.0f))
            << c.shot;
        EXPECT_EQ(services.particles.size(), c.hard ? 2u : 0u) << "shot " << c.shot;
        EXPECT_EQ(braked, c.hard) << "shot " << c.shot;
        EXPECT_GT(Pos(b).z, 0.0f) << "the struck stone was pushed, shot " << c.shot;
        EXPECT_LT(Pos(a).z, Pos(b).z) << "no passing through, shot " << c.shot;
        eng::DestroyImmediate(a->gameObject());
        eng::DestroyImmediate(b->gameObject());
    }
}

TEST_F(AlTest, TheFastestShotsDoNotTunnelThroughAStone) {
    // The controller's strongest flick (16) and the level-5 computer's strongest shot (15 x 2.25).
    for (float shot : {16.0f, 33.75f}) {
        Al* a = Stone(0, -4);
        Al* b = Stone(0, -2.5f);
        Frames(2);
        bool rested = false;
        a->Shot(eng::Vec3(0, 0, shot), [&] { rested = true; });
        bool passed = false;
        // The result is not asserted, so a run that reaches the six seconds without a rest report
        // is still judged by the positions.
        RunUntil(
            [&] {
                // Passing through means the shooter is more than 0.1 ahead, still at board height,
                // while the target has moved less than 0.2 from z = -2.5. The last condition keeps
                // a target that was properly struck from counting as tunnelled.
                passed |= Pos(a).z > Pos(b).z + 0.1f && Pos(a).y > -0.5f && Pos(b).z < -2.3f;
                return rested;
            },
            6.0f);
        EXPECT_FALSE(passed) << "shot " << shot;
        EXPECT_GT(Pos(b).z, -2.3f) << "the struck stone took the hit, shot " << shot;
        eng::DestroyImmediate(a->gameObject());
        eng::DestroyImmediate(b->gameObject());
    }
}

TEST_F(AlTest, ARestingStoneStaysPutForTenSeconds) {
    Al* al = Stone(1, 1);
    // Lets the stone settle first, so a small drop on placement is not counted as drift.
    Frames(5);
    const eng::Vec3 p = Pos(al);
    Frames(600);
    EXPECT_LT(eng::Vector3::Distance(p, Pos(al)), 0.005f);
    EXPECT_NEAR(Pos(al).y, 0.1f, 0.005f) << "neither sinking nor floating";
}

TEST_F(AlTest, FlicksFeelRightOnTheBoard) {
    struct Case {
        float shot;
        float minTravel, maxTravel;
    };
    // Shortest quick flick (1 unit in 500 ms = 1.6), a medium one, and a long one that stays on a board.
    const Case cases[] = {{1.6f, 0.5f, 1.5f}, {4.0f, 3.0f, 5.0f}, {8.0f, 7.0f, 9.5f}};
    for (const Case& c : cases) {
        Al* al = Stone(0, -4.5f);
        Frames(2);
        const eng::Vec3 start = Pos(al);
        double shotAt = engine->clock().time, restAt = -1;
        al->Shot(eng::Vec3(0, 0, c.shot), [&] { restAt = engine->clock().time; });
        // The wait is longer than the three seconds allowed below, so a stone that rests slightly
        // late fails there while its travel is still checked.
        ASSERT_TRUE(RunUntil([&] { return restAt >= 0; }, 5.0f)) << c.shot;
        float travel = eng::Vector3::Distance(start, Pos(al));
        EXPECT_GE(travel, c.minTravel) << c.shot;
        EXPECT_LE(travel, c.maxTravel) << c.shot;
        EXPECT_LT(restAt - shotAt, 3.0) << "rests within 3 s, shot " << c.shot;
        eng::DestroyImmediate(al->gameObject());
    }
    // The longest fast flick crosses the whole board and falls off the far edge.
    Al* al = Stone(0, -4.5f);
    Frames(2);
    bool died = false;
    Floor::onDieAl.Subscribe(board->GetComponentInChildren<Floor>(),
                             [&](eng::GameObject* g) { died |= g == al->gameObject(); });
    al->Shot(eng::Vec3(0, 0, 16), [] {});
    EXPECT_TRUE(RunUntil([&] { return died; }, 3.0f));
}

// Follows one fall through every party: the event names the stone, the stone marks itself dead,
// and its own side drops it from the list, going from two to one. A teammate and a stone of
// another side must stay as they were.
TEST_F(AlTest, AStonePushedOffTheBoardRaisesTheFloorEventAndMarksItselfDead) {
    auto* side = eng::GameObject::Create("Side")->AddComponent<Player>();
    auto* otherSide = eng::GameObject::Create("Other")->AddComponent<Player>();
    Al* falling = Stone(4.3f, 0, &side->transform());
    Al* staying = Stone(-2, 0, &side->transform());
    Al* foreign = Stone(-2, 2, &otherSide->transform());
    side->SetPlayerInfo(PlayerInfo::Builder().SetListOfMyAl(std::vector<Al*>{falling, staying}).Build());
    otherSide->SetPlayerInfo(PlayerInfo::Builder().SetListOfMyAl(std::vector<Al*>{foreign}).Build());
    std::vector<eng::GameObject*> raised;
    // Serves merely as the subscriber for the event; the test's own lambda does the recording.
    auto* probe = eng::GameObject::Create("Probe")->AddComponent<PlayGround>();
    Floor::onDieAl.Subscribe(probe, [&](eng::GameObject* g) { raised.push_back(g); });

    Body(falling)->SetVelocity({3, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return !raised.empty(); }, 3.0f));
    EXPECT_EQ(raised[0], falling->gameObject());
    EXPECT_TRUE(falling->IsDie());
    EXPECT_FALSE(staying->IsDie());
    EXPECT_EQ(side->GetAliveAlCount(), 1);
    EXPECT_FALSE(side->GetPlayerInfo()->IsMyAl(falling));
    EXPECT_EQ(otherSide->GetAliveAlCount(), 1) << "other sides' lists are untouched";
    EXPECT_TRUE(falling->gameObject()->activeInHierarchy()) << "neither destroyed nor hidden";
    Frames(120);
    EXPECT_LT(Pos(falling).y, -5.0f) << "it falls on until the catcher stops it";
    // Falling on through the volume to the catcher must not raise the event again.
    EXPECT_EQ(raised.size(), 1u);
}

// The floor does not filter repeats, so listeners must cope with the same stone twice. The side's
// count goes to 0 and stays there.
TEST_F(AlTest, EnteringTheFloorTwiceRaisesTwiceAndStaysDead) {
    auto* side = eng::GameObject::Create("Side")->AddComponent<Player>();
    Al* al = Stone(0, 0, &side->transform());
    side->SetPlayerInfo(PlayerInfo::Builder().SetListOfMyAl(std::vector<Al*>{al}).Build());
    int raised = 0;
    auto* probe = eng::GameObject::Create("Probe")->AddComponent<PlayGround>();
    Floor::onDieAl.Subscribe(probe, [&](eng::GameObject*) { ++raised; });
    Floor* floor = board->GetComponentInChildren<Floor>();
    auto* collider = al->gameObject()->GetComponent<eng::CylinderCollider>();
    // Called directly to get two entries in a row without moving the stone.
    floor->OnTriggerEnter(*collider);
    EXPECT_TRUE(al->IsDie());
    EXPECT_FALSE(side->IsAlStillAlive());
    floor->OnTriggerEnter(*collider);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(al->IsDie());
    EXPECT_EQ(side->GetAliveAlCount(), 0);
}

TEST_F(AlTest, SomethingOtherThanAStoneFallingInRaisesNothing) {
    int raised = 0;
    auto* probe = eng::GameObject::Create("Probe")->AddComponent<PlayGround>();
    Floor::onDieAl.Subscribe(probe, [&](eng::GameObject*) { ++raised; });
    eng::GameObject* crate = eng::GameObject::Create("Crate");
    // Dropped beside the board. The height check below proves that it fell, so the zero count is
    // not just a crate that never moved.
    crate->transform().localPosition = {7, 1, 0};
    crate->AddComponent<eng::Rigidbody>();
    crate->AddComponent<eng::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Frames(120);
    EXPECT_LT(crate->transform().position().y, -3.0f);
    EXPECT_EQ(raised, 0);
}

// The rest check keeps running during the fall, and a falling stone covers too much distance per
// check to count as resting. The turn therefore ends after the landing, not at the edge.
TEST_F(AlTest, AShotStoneThatFallsOffReportsRestOnlyOnceItLiesStillBelowTheBoard) {
    Al* al = Stone(0, 3);
    Frames(2);
    // Starts above the board, so the final check fails if the callback never stored a height.
    float restY = 1;
    bool rested = false;
    // The height is taken inside the callback, at the moment of the report, not after the run.
    al->Shot(eng::Vec3(0, 0, 6), [&] {
        rested = true;
        restY = Pos(al).y;
    });
    ASSERT_TRUE(RunUntil([&] { return rested; }, 6.0f));
    EXPECT_TRUE(al->IsDie());
    EXPECT_LT(restY, -5.0f);
}

TEST_F(AlTest, WithoutAMeshRendererTheColourIsWhiteAndTintingDoesNothing) {
    // A stone built in code has no renderer, so there is no material to read or tint and white is
    // the fallback.
    Al* al = FreeStone(NoDrag());
    EXPECT_EQ(al->GetColor(), eng::Color(1, 1, 1, 1));
    al->SetColor({1, 0, 0, 1});
    EXPECT_EQ(al->GetColor(), eng::Color(1, 1, 1, 1));
}

TEST_F(AlTest, DieIsOneWay) {
    Al* al = FreeStone(NoDrag());
    al->Die();
    EXPECT_TRUE(al->IsDie());
    al->Die();
    EXPECT_TRUE(al->IsDie());
    // An event about another object neither kills a stone nor brings a dead one back; the stone
    // compares the reported object with its own.
    al->OnReceive_DieAl(eng::GameObject::Create("SomeoneElse"));
    EXPECT_TRUE(al->IsDie());
    Al* other = FreeStone(NoDrag(), {40, 5, 40});
    other->OnReceive_DieAl(al->gameObject());
    EXPECT_FALSE(other->IsDie()) << "another stone's floor event is not ours";
}

}  // namespace

namespace {

// Fixture for hits that go through the real pool and sound player. `services` records nothing
// here, so the tests look at the pool's copies, the log or the drag instead.
class AlServicesTest : public PlayTableTest {
  protected:
    void SetUp() override {
        // The base set-up must come first, since clearing the hooks has to be the last word on
        // where effects go.
        PlayTableTest::SetUp();
        CoreServiceHooks::Set(nullptr);  // forward to the real services
    }
};

TEST_F(AlServicesTest, AHardContactTakesAHitParticleFromThePoolAtTheStruckStone) {
    eng::GameObject* spark = eng::GameObject::Create("Spark");
    // The template is inactive, so a copy found active later was handed out by a hit.
    spark->SetActive(false);
    auto* pool = eng::GameObject::Create("ObjectPooling")->AddComponent<ObjectPoolingManager>();
    // Must be added before the first frames run, because the pool builds its copies from this list
    // when it starts.
    pool->list_Pools.push_back({"Hitparticle", eng::Handle<eng::GameObject>(spark), 2});
    Al* a = Stone(0, -2);
    Al* b = Stone(0, 0);
    Frames(2);  // the pool fills its rings when it starts
    a->Shot(eng::Vec3(0, 0, 8), [] {});
    // Movement of the struck stone is the sign that the contact has happened.
    ASSERT_TRUE(RunUntil([&] { return Pos(b).z > 0.05f; }, 2.0f));
    std::vector<float> zs;
    for (auto& copy : pool->dic_pool["Hitparticle"].Items())
        if (copy && copy->activeSelf()) zs.push_back(copy->transform().position().z);
    ASSERT_EQ(zs.size(), 2u) << "one particle per stone of the contact";
    // Ring order need not match position; after sorting, the particle at the shooter comes first
    // and the one at the struck stone second.
    std::sort(zs.begin(), zs.end());
    // Each stone puts its particle where the other stone is after the contact's step: the shooter's at
    // the struck stone (near z = 0), the struck stone's at the shooter, about a diameter behind.
    EXPECT_NEAR(zs[0], -0.8f, 0.2f);
    EXPECT_NEAR(zs[1], 0.0f, 0.2f);
}

TEST_F(AlServicesTest, AHardContactAsksTheSoundServiceForTheStonesHitClip) {
    eng::GameObject::Create("Sound")->AddComponent<SoundPlayer>();
    Al* a = Stone(0, -2);
    Al* b = Stone(0, 0);
    Frames(2);
    bool muted = eng::Log::SetMuted(true);
    // Drops earlier lines so that the count covers this hit alone: one request from each of the
    // two stones.
    eng::Log::ClearLines();
    a->Shot(eng::Vec3(0, 0, 8), [] {});
    RunUntil([&] { return Pos(b).z > 0.05f; }, 2.0f);
    eng::Log::SetMuted(muted);
    // No clips are registered with this service, so each request arrives as an absent clip.
    EXPECT_EQ(eng::Log::Count("Sound Clip is Null"), 2);
}

// Neither service exists in this scene. The hit must get past the missing particle and sound and
// still set the stop-power drag.
TEST_F(AlServicesTest, WithoutThePoolAndTheSoundServiceAHitStillBrakesTheShooter) {
    Al* a = Stone(0, -2);
    Al* b = Stone(0, 0);
    Frames(2);
    bool braked = false;
    a->Shot(eng::Vec3(0, 0, 8), [] {});
    RunUntil(
        [&] {
            braked |= Body(a)->drag == a->obj_stat.stopPower;
            return Pos(b).z > 0.5f;
        },
        2.0f);
    EXPECT_TRUE(braked);
}

}  // namespace
