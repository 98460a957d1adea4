// The object pool: filling the rings at start, handing copies out in ring order, and what an unknown,
// empty or doubled tag does.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "pool_fixture.h"

namespace {

// The absent-tag cases look for this text in the log, so it has to stay in step with the message
// that SpawnFromPool logs for a tag it does not find.
constexpr const char* kUnknownKey = "요청하신 Key가 Dictionary에 없습니다.";

using PoolManagerTest = PoolEngineTest;

// No frame runs here, so Instance must already be set when NewManager has activated the object.
// DestroyImmediate removes the manager within the call, which lets the cleared pointer be checked
// on the next line.
TEST_F(PoolManagerTest, RegistersAsTheInstanceWhileItLives) {
    ObjectPoolingManager* m = NewManager({});
    EXPECT_EQ(ObjectPoolingManager::Instance, m);
    eng::DestroyImmediate(m->gameObject());
    EXPECT_EQ(ObjectPoolingManager::Instance, nullptr);
}

// Checks both sides of the start: dic_pool is empty until the first frame, then holds one ring per
// tag. Each copy must be a separate object from the template, switched off and parented to the
// manager.
TEST_F(PoolManagerTest, FillsEachRingWithInactiveCopiesUnderTheManagerWhenItStarts) {
    eng::GameObject* t = Template("Spark", {"PoolTestSpawnCounter"});
    ObjectPoolingManager* m = NewManager({{.tag = "Spark", .prefab = t, .size = 3}});
    EXPECT_TRUE(m->dic_pool.empty()) << "nothing is made before the manager starts";

    Frames(1);
    ASSERT_EQ(m->dic_pool.count("Spark"), 1u);
    // The entries are handles, so each is tested with IsValid before it is used below.
    const auto copies = m->dic_pool.at("Spark").Items();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(m->transform().childCount(), 3);
    for (const auto& c : copies) {
        ASSERT_TRUE(c.IsValid());
        EXPECT_NE(c.Get(), t);
        EXPECT_EQ(c->transform().parent(), &m->transform());
        EXPECT_FALSE(c->activeSelf());
        EXPECT_NE(c->GetComponent<PoolTestSpawnCounter>(), nullptr);
    }
}

// Four requests on a ring of three: requests 0, 1 and 2 take ring[0], ring[1] and ring[2], and
// request 3 wraps round to ring[0]. That first copy has then been told twice and sits at x = 3,
// the position of the last request.
TEST_F(PoolManagerTest, ARingOfThreeHandsOutCopiesOneTwoThreeThenOneAgain) {
    ObjectPoolingManager* m =
        NewManager({{.tag = "Spark", .prefab = Template("Spark", {"PoolTestSpawnCounter"}), .size = 3}});
    Frames(1);
    // The order of this list is the order of hand-outs, which is what the comparisons below rely
    // on.
    const auto ring = m->dic_pool.at("Spark").Items();

    std::vector<eng::GameObject*> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(m->SpawnFromPool("Spark", {float(i), 0, 0}, eng::Rotation::identity));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], ring[0].Get());
    EXPECT_EQ(got[1], ring[1].Get());
    EXPECT_EQ(got[2], ring[2].Get());
    EXPECT_EQ(got[3], ring[0].Get()) << "after a full turn the first copy comes again, still showing or not";
    EXPECT_EQ(m->dic_pool.at("Spark").Count(), 3u) << "the ring never grows";
    EXPECT_EQ(got[0]->GetComponent<PoolTestSpawnCounter>()->spawns, 2);
    EXPECT_EQ(got[1]->GetComponent<PoolTestSpawnCounter>()->spawns, 1);
    EXPECT_EQ(got[0]->transform().position().x, 3.0f) << "a copy handed out again is simply moved";
}

// The final pose alone would not prove the order of steps, so the counter component stores what it
// saw inside OnObjectSpawn. A manager that told the copy first and placed or activated it
// afterwards would pass the first checks and fail the last two.
TEST_F(PoolManagerTest, ACopyIsActiveAndPlacedInWorldSpaceBeforeItIsTold) {
    ObjectPoolingManager* m =
        NewManager({{.tag = "Spark", .prefab = Template("Spark", {"PoolTestSpawnCounter"}), .size = 2}});
    // A moved and turned manager must not shift its copies: the pose is in world space.
    m->transform().localPosition = {5, -1, 2};
    // The turn matters as well as the offset: were the pose taken as local, the copy would land
    // turned by 90 degrees about the manager and shifted by (5, -1, 2). The checks use small
    // tolerances because a world pose under a turned parent passes through rounded float
    // arithmetic.
    m->transform().localRotation = eng::Rotation::Euler({0, 90, 0});
    Frames(1);

    const eng::Vec3 where{1.5f, 0.25f, -2.0f};
    const eng::Quat turn = eng::Rotation::Euler({0, 30, 0});
    eng::GameObject* copy = m->SpawnFromPool("Spark", where, turn);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_NEAR(eng::Vector3::Distance(copy->transform().position(), where), 0.0f, 1e-5f);
    EXPECT_NEAR(eng::Rotation::Angle(copy->transform().rotation(), turn), 0.0f, 0.01f);
    auto* counter = copy->GetComponent<PoolTestSpawnCounter>();
    EXPECT_TRUE(counter->activeAtSpawn);
    EXPECT_NEAR(eng::Vector3::Distance(counter->positionAtSpawn, where), 0.0f, 1e-5f);
}

// One way for a tag to be absent. PrintTo lets GoogleTest show the case by its name instead of
// dumping the bytes of the struct.
struct AbsentCase {
    const char* name;
    const char* tag;
    bool beforeStart;
    friend void PrintTo(const AbsentCase& c, std::ostream* os) { *os << c.name; }
};

class PoolAbsentTest : public PoolEngineTest, public ::testing::WithParamInterface<AbsentCase> {};

// A request that finds no ring must return null, log the message and leave the existing copies
// switched off.
TEST_P(PoolAbsentTest, AnUnknownTagIsReportedAndYieldsNothing) {
    const AbsentCase& c = GetParam();
    ObjectPoolingManager* m =
        NewManager({{.tag = "Hitparticle", .prefab = Template("Hit", {"EffectObject"}), .size = 2}});
    // Skipping this frame leaves the rings unfilled, so even the correct tag has nothing behind it
    // yet.
    if (!c.beforeStart) Frames(1);
    // Drops whatever setup and filling logged, so that the message found below must come from this
    // request.
    eng::Log::ClearLines();
    EXPECT_EQ(m->SpawnFromPool(c.tag, {0, 0, 0}, eng::Rotation::identity), nullptr);
    EXPECT_TRUE(eng::Log::Contains(kUnknownKey));
    for (int i = 0; i < m->transform().childCount(); ++i)
        EXPECT_FALSE(m->transform().GetChild(i)->gameObject().activeSelf());
}

// The second case differs from the real tag just in its first letter's case. The names become test
// name suffixes, which GoogleTest requires to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PoolAbsentTest,
                         ::testing::Values(AbsentCase{"UnknownTag", "Smoke", false},
                                           AbsentCase{"TagsAreExact", "hitparticle", false},
                                           AbsentCase{"BeforeTheRingsAreFilled", "Hitparticle", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pools are filled in list order: A gets 2 copies, B gets 1, then the second A ends the filling
// with an error, so C gets no ring. What was filled before that point must still hand out copies.
TEST_F(PoolManagerTest, ASecondPoolWithTheSameTagStopsTheFillingThere) {
    eng::GameObject* t = Template("Spark", {"PoolTestSpawnCounter"});
    ObjectPoolingManager* m = NewManager({{.tag = "A", .prefab = t, .size = 2},
                                          {.tag = "B", .prefab = t, .size = 1},
                                          {.tag = "A", .prefab = t, .size = 3},
                                          {.tag = "C", .prefab = t, .size = 1}});
    Frames(1);
    bool error = false;
    // Looks at the level and not the wording, so the text of the error may change without breaking
    // this test.
    for (const auto& line : eng::Log::Lines()) error |= line.level == eng::LogLevel::Error;
    EXPECT_TRUE(error);
    EXPECT_EQ(m->dic_pool.at("A").Count(), 2u) << "the first A stays as it was";
    EXPECT_EQ(m->dic_pool.at("B").Count(), 1u);
    EXPECT_EQ(m->dic_pool.count("C"), 0u) << "filling stopped at the second A";
    EXPECT_NE(m->SpawnFromPool("A", {0, 0, 0}, eng::Rotation::identity), nullptr);
    EXPECT_NE(m->SpawnFromPool("B", {0, 0, 0}, eng::Rotation::identity), nullptr);
    EXPECT_EQ(m->SpawnFromPool("C", {0, 0, 0}, eng::Rotation::identity), nullptr);
}

// Size 0 still makes a dictionary entry, so the null result comes from an empty ring and not from
// an unknown tag. The pool after it shows that an empty ring does not stop the filling. Templates
// without components also show that a copy need not have anything to tell.
TEST_F(PoolManagerTest, AnEmptyRingYieldsNothing) {
    ObjectPoolingManager* m = NewManager({{.tag = "None", .prefab = Template("Spark", {}), .size = 0},
                                          {.tag = "Later", .prefab = Template("Later", {}), .size = 1}});
    Frames(1);
    ASSERT_EQ(m->dic_pool.count("None"), 1u);
    EXPECT_EQ(m->SpawnFromPool("None", {0, 0, 0}, eng::Rotation::identity), nullptr);
    EXPECT_NE(m->SpawnFromPool("Later", {0, 0, 0}, eng::Rotation::identity), nullptr);
}

// An empty prefab ends the filling in the same way as a doubled tag: A, listed earlier, works,
// while Broken and C yield null. The log must name the tag concerned.
TEST_F(PoolManagerTest, APoolWithoutTemplateStopsTheFillingThere) {
    ObjectPoolingManager* m = NewManager({{.tag = "A", .prefab = Template("A", {}), .size = 1},
                                          {.tag = "Broken", .prefab = {}, .size = 2},
                                          {.tag = "C", .prefab = Template("C", {}), .size = 1}});
    Frames(1);
    EXPECT_TRUE(eng::Log::Contains("Broken"));
    EXPECT_NE(m->SpawnFromPool("A", {0, 0, 0}, eng::Rotation::identity), nullptr);
    EXPECT_EQ(m->SpawnFromPool("Broken", {0, 0, 0}, eng::Rotation::identity), nullptr);
    EXPECT_EQ(m->SpawnFromPool("C", {0, 0, 0}, eng::Rotation::identity), nullptr);
}

// With ring[0] gone, the requests give ring[1], then ring[2], then pass over the dead first entry
// on the wrap and give ring[1] again. When no live copy is left, the search has to end with null
// instead of going round for ever.
TEST_F(PoolManagerTest, ACopyDestroyedElsewhereIsSkippedNotHandedOut) {
    ObjectPoolingManager* m = NewManager({{.tag = "Spark", .prefab = Template("Spark", {}), .size = 3}});
    Frames(1);
    const auto ring = m->dic_pool.at("Spark").Items();
    eng::Destroy(ring[0].Get());
    Frames(1);

    EXPECT_EQ(m->SpawnFromPool("Spark", {0, 0, 0}, eng::Rotation::identity), ring[1].Get());
    EXPECT_EQ(m->SpawnFromPool("Spark", {0, 0, 0}, eng::Rotation::identity), ring[2].Get());
    EXPECT_EQ(m->SpawnFromPool("Spark", {0, 0, 0}, eng::Rotation::identity), ring[1].Get());

    // No frame runs between these calls and the request, so copies that have just been given to
    // Destroy must already be refused.
    eng::Destroy(ring[1].Get());
    eng::Destroy(ring[2].Get());
    EXPECT_EQ(m->SpawnFromPool("Spark", {0, 0, 0}, eng::Rotation::identity), nullptr);
}

// Twenty requests on a ring of 4 use each copy five times, and the live count must not move.
TEST_F(PoolManagerTest, HandingOutCreatesNoObjects) {
    ObjectPoolingManager* m =
        NewManager({{.tag = "Spark", .prefab = Template("Spark", {"EffectObject"}), .size = 4}});
    Frames(1);
    // Taken after the first frame because filling the ring creates the copies and would otherwise
    // show up as growth.
    const int before = engine->liveObjectCount();
    for (int i = 0; i < 20; ++i) m->SpawnFromPool("Spark", {0, 0, 0}, eng::Rotation::identity);
    // One second of game time, so that objects made or removed late would also show in the count.
    Frames(8);
    EXPECT_EQ(engine->liveObjectCount(), before);
}

}  // namespace
