// Stones on a board: resting still, flush and level; sliding flat; slowing under drag; stopping for good.
#include <cmath>
#include <limits>

#include "physics_test_support.h"

using namespace eng;
using namespace physics_test;

namespace {

// Stones are put on a board and measured after every step, to bound how far they creep, tilt, sink
// or hop and to check that they come to a full stop. RestCase feeds the parameterised resting
// test, which runs three stone heights with sleeping allowed and again with it turned off through
// NoSleep. The sliding tests launch a single stone and follow it until it sleeps, or compare it
// with the drag formula worked out step by step. In most of them the stone first gets half a
// second to settle, so that landing does not disturb the measurements.
struct RestCase {
    const char* name;
    bool sleeping;  ///< whether the world may put bodies to sleep (off: the contacts alone must hold them)
    float height;
};

// With both thresholds at zero, slow motion is no reason to put a body to sleep, so creep or
// jitter in the contacts stays visible.
PhysicsWorldDesc NoSleep() {
    PhysicsWorldDesc d;
    d.sleepLinearVelocity = 0;
    d.sleepAngularVelocity = 0;
    return d;
}

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RestingStones : public ::testing::TestWithParam<RestCase> {};

}  // namespace

TEST_P(RestingStones, StayStillFlushAndLevelForTenSeconds) {
    const RestCase& c = GetParam();
    PhysicsScene s(c.sleeping ? PhysicsWorldDesc() : NoSleep());
    s.Board();
    // In the middle, near the edges, and two side by side; each dropped from 5 mm.
    const Vec3 spots[] = {{0, 0, 0},     {3, 0, 2},        {-4.4f, 0, 0},
                          {1, 0, -4.4f}, {-1.5f, 0, 2.5f}, {-0.7f, 0, 2.5f}};
    std::vector<GameObject*> stones;
    for (const Vec3& p : spots) {
        auto* g = s.Stone({p.x, c.height / 2 + 0.005f, p.z});
        // Has to happen before the first step, so that the stone falls and settles with the height
        // its start position was computed for.
        g->GetComponent<CylinderCollider>()->height = c.height;
        stones.push_back(g);
    }
    s.Seconds(1);  // settle
    std::vector<Vec3> settled;
    for (auto* g : stones) settled.push_back(g->transform().position());
    float maxDrift = 0, maxTilt = 0, lowest = 1e9f, highest = -1e9f;
    for (int step = 0; step < 450; ++step) {
        s.Steps(1);
        for (size_t i = 0; i < stones.size(); ++i) {
            const Vec3 p = stones[i]->transform().position();
            // The height is left out because sinking and floating are tracked separately below,
            // each with its own limit.
            maxDrift = std::max(maxDrift, glm::length(Vec3(p.x - settled[i].x, 0, p.z - settled[i].z)));
            maxTilt = std::max(maxTilt, TiltDegrees(stones[i]->transform().rotation()));
            // The board's top is at y = 0, so this is the gap under the stone: a 0.12 high stone
            // with its centre at 0.06 gives 0.
            lowest = std::min(lowest, p.y - c.height / 2);
            highest = std::max(highest, p.y - c.height / 2);
        }
    }
    // Recorded properties go into the test report and do not affect the result; they show how near
    // a passing run is to its limits.
    RecordProperty("maxDriftMm", std::to_string(maxDrift * 1000));
    RecordProperty("maxTiltDeg", std::to_string(maxTilt));
    RecordProperty("bottomMm", std::to_string(lowest * 1000) + ".." + std::to_string(highest * 1000));
    EXPECT_LT(maxDrift, 0.001f) << "stones crept over the board";
    EXPECT_LT(maxTilt, 0.1f) << "stones rocked";
    EXPECT_GT(lowest, -0.001f) << "stones sank into the board";
    EXPECT_LT(highest, 0.001f) << "stones float above the board";
    if (c.sleeping)
        for (auto* g : stones) {
            EXPECT_TRUE(Body(g).IsSleeping()) << g->name;
            EXPECT_EQ(Body(g).velocity(), Vec3(0));
        }
}

INSTANTIATE_TEST_SUITE_P(Stones, RestingStones,
                         ::testing::Values(RestCase{"thin", true, 0.12f}, RestCase{"regular", true, 0.15f},
                                           RestCase{"thick", true, 0.2f}, RestCase{"thinAwake", false, 0.12f},
                                           RestCase{"regularAwake", false, 0.15f},
                                           RestCase{"thickAwake", false, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sliding, FlickedStoneSlowsUnderDragThenReadsZeroWithinAStepOfStopping) {
    PhysicsScene s;
    s.Board();
    auto* g = s.StoneAt(-3, 0);
    Rigidbody& rb = Body(g);
    rb.drag = 0.5f;
    s.Seconds(0.5f);
    // The game's shot: a force over one step, dv = f dt / m.
    rb.AddForce(Vec3(6 * kStoneMass / kStep, 0, 0));
    s.Steps(1);
    EXPECT_NEAR(rb.velocity().x, 6.0f, 0.2f);
    float previous = glm::length(rb.velocity());
    // -1 means the speed has not yet dropped below the threshold; otherwise this holds the index
    // of the first step where it did.
    int belowThreshold = -1;
    int step = 0;
    for (; step < 500 && !rb.IsSleeping(); ++step) {
        s.Steps(1);
        const float speed = glm::length(rb.velocity());
        EXPECT_LE(speed, previous + 1e-4f) << "sped up at step " << step;
        previous = speed;
        if (belowThreshold < 0 && speed < PhysicsWorldDesc().sleepLinearVelocity) belowThreshold = step;
    }
    ASSERT_TRUE(rb.IsSleeping()) << "never came to rest";
    ASSERT_GE(belowThreshold, 0);
    // After the loop, step is one past the last step run. Falling asleep in the very step that
    // drops below the threshold gives 1, so the limit of 2 allows one more step.
    EXPECT_LE(step - belowThreshold, 2) << "rest was reported late";
    EXPECT_EQ(rb.velocity(), Vec3(0));
    EXPECT_EQ(rb.angularVelocity(), Vec3(0));
    EXPECT_GT(g->transform().position().x, -1.0f) << "it should have slid a few units";
    // At rest means at rest: it stays put, and the transform shows where the body is.
    const Vec3 rest = g->transform().position();
    s.Seconds(2);
    EXPECT_EQ(g->transform().position(), rest);
    EXPECT_EQ(rb.position(), rest);
}

TEST(Sliding, DragFollowsTheStepFormulaOnAFrictionlessBoard) {
    PhysicsScene s;
    s.Board(40)->GetComponent<Collider>()->friction = 0;
    auto* g = s.StoneAt(-15, 0);
    // Friction is switched off on the stone as well as the board, so that drag alone slows it and
    // the formula applies.
    g->GetComponent<Collider>()->friction = 0;
    Rigidbody& rb = Body(g);
    rb.drag = 2;
    s.Seconds(0.5f);
    const float x0 = g->transform().position().x;
    rb.SetVelocity({5, 0, 0});
    const int n = 50;
    s.Steps(n);
    // v_k = v0 / (1 + drag dt)^k, and the body moves v_k dt in step k.
    double v = 5, x = x0;
    for (int k = 0; k < n; ++k) {
        // The speed is reduced before the move, matching the order inside a step. Moving first
        // would make the predicted distance longer by a factor of 1 + 2 * kStep.
        v /= 1 + 2 * kStep;
        x += v * kStep;
    }
    EXPECT_NEAR(rb.velocity().x, v, v * 1e-3);
    EXPECT_NEAR(g->transform().position().x, x, 1e-3);
}

TEST(Sliding, FastStoneKeepsItsFootingOnTheBoard) {
    PhysicsScene s;
    s.Board(60);
    auto* g = s.StoneAt(-25, 0);
    s.Seconds(0.5f);
    Body(g).SetVelocity({18, 0, 0});
    float lowest = 1e9f, highest = -1e9f, maxTilt = 0;
    // The loop ends early once the stone sleeps; if the 300 steps run out first, the last check of
    // the test fails.
    for (int i = 0; i < 300 && !Body(g).IsSleeping(); ++i) {
        s.Steps(1);
        const float bottom = g->transform().position().y - kStoneHeight / 2;
        lowest = std::min(lowest, bottom);
        highest = std::max(highest, bottom);
        maxTilt = std::max(maxTilt, TiltDegrees(g->transform().rotation()));
    }
    RecordProperty("bottomMm", std::to_string(lowest * 1000) + ".." + std::to_string(highest * 1000));
    RecordProperty("maxTiltDeg", std::to_string(maxTilt));
    EXPECT_GT(lowest, -0.005f) << "the stone dug into the board";
    EXPECT_LT(highest, 0.005f) << "the stone hopped";
    EXPECT_LT(maxTilt, 1.0f) << "the stone tipped";
    EXPECT_TRUE(Body(g).IsSleeping());
}

TEST(Sliding, StoneStandingOnItsRimDoesNotRollAway) {
    PhysicsScene s;
    s.Board(20);
    // On its rim, axis along z, rolling towards +x without slipping.
    auto* g = s.Stone({-4, kStoneRadius, 0});
    // Turning by 90 degrees about x lays the cylinder's axis along z, and with its centre one
    // radius up, the rim just touches the board.
    g->transform().localRotation = Rotation::Euler(90, 0, 0);
    s.Steps(1);
    Body(g).SetVelocity({1.5f, 0, 0});
    // Rolling without slipping needs a spin of v / r. About -z it moves the lowest point by -1.5
    // along x, which cancels the forward 1.5.
    Body(g).SetAngularVelocity({0, 0, -1.5f / kStoneRadius});
    s.Seconds(6);
    const float travelled = g->transform().position().x + 4;
    RecordProperty("travelled", std::to_string(travelled));
    // At its starting speed the stone would cover 9 units in the 6 seconds, so this bound requires
    // it to lose its roll early.
    EXPECT_LT(travelled, 1.5f);
    EXPECT_TRUE(Body(g).IsSleeping());
}
