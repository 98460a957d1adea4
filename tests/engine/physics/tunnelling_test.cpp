// Fast thin stones against other stones and thin walls: continuous collision keeps them from passing through.
#include "physics_test_support.h"

using namespace eng;
using namespace physics_test;

namespace {

struct Outcome {
    float deepest = 0;    ///< furthest the stone's front got past the obstacle's near face (m)
    float lowest = 1e9f;  ///< lowest the stone's centre got
    bool passed = false;  ///< ended beyond the obstacle
};

/// A stone sliding at `speed` along +x into a box whose near face is at x = 0.
Outcome IntoWall(float speed, float thickness, bool ccd) {
    PhysicsScene s;
    s.Board(80);
    s.Box("Wall", {thickness, 0.4f, 3}, {thickness / 2, 0.2f, 0});
    auto* g = s.StoneAt(-3, 0.3f);
    Body(g).continuousCollision = ccd;
    s.Seconds(0.3f);
    Body(g).SetVelocity({speed, 0, 0});
    Outcome r;
    for (int i = 0; i < 150; ++i) {
        s.Steps(1);
        const Vec3 p = g->transform().position();
        r.deepest = std::max(r.deepest, p.x + kStoneRadius);
        r.lowest = std::min(r.lowest, p.y);
    }
    r.passed = g->transform().position().x > thickness;
    return r;
}

/// A stone sliding at `speed` into a resting one whose near side is at x = 0.
Outcome IntoStone(float speed, bool ccd) {
    PhysicsScene s;
    s.Board(200);
    auto* a = s.StoneAt(-3, 0);
    auto* b = s.StoneAt(kStoneRadius, 0);
    Body(a).continuousCollision = ccd;
    s.Seconds(0.3f);
    Body(a).SetVelocity({speed, 0, 0});
    Outcome r;
    for (int i = 0; i < 150; ++i) {
        s.Steps(1);
        // Overlap of the two discs along x while A is behind B.
        const float gap = b->transform().position().x - a->transform().position().x - 2 * kStoneRadius;
        r.deepest = std::max(r.deepest, -gap);
        r.lowest = std::min({r.lowest, a->transform().position().y, b->transform().position().y});
    }
    r.passed = a->transform().position().x > b->transform().position().x;
    return r;
}

}  // namespace

TEST(Tunnelling, FastStonesStopAtAThinWall) {
    for (float v : {2.0f, 5.0f, 10.0f, 15.0f, 18.0f, 20.0f, 22.0f, 25.0f, 30.0f}) {
        SCOPED_TRACE("speed " + std::to_string(v));
        Outcome r = IntoWall(v, 0.1f, true);
        EXPECT_FALSE(r.passed);
        EXPECT_LT(r.deepest, 0.02f) << "the stone went into the wall";
        EXPECT_GT(r.deepest, -0.005f) << "the stone bounced before it reached the wall";
        EXPECT_GT(r.lowest, kStoneHeight / 2 - 0.01f) << "the stone was pushed into the board";
    }
}

TEST(Tunnelling, FastStonesDoNotPassThroughEachOther) {
    for (float v : {2.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f}) {
        SCOPED_TRACE("speed " + std::to_string(v));
        Outcome r = IntoStone(v, true);
        EXPECT_FALSE(r.passed);
        EXPECT_LT(r.deepest, 0.02f) << "the stones overlapped";
        // The prism's flat sides sit 2 mm inside the circle, so touching stones can be 4 mm apart here.
        EXPECT_GT(r.deepest, -0.006f) << "the stones parted before they touched";
        EXPECT_GT(r.lowest, kStoneHeight / 2 - 0.01f) << "a stone was pushed into the board";
    }
}

TEST(Tunnelling, WithoutContinuousCollisionTheFastestFlickGoesThrough) {
    // The same cases fail without the sweep, so the checks above can see tunnelling.
    EXPECT_TRUE(IntoWall(25, 0.1f, false).passed);
    EXPECT_GT(IntoStone(25, false).deepest, 0.1f);
}

TEST(Tunnelling, StoneDroppedFastOntoAThinBoardStaysOnIt) {
    for (float v : {5.0f, 15.0f, 25.0f}) {
        SCOPED_TRACE("speed " + std::to_string(v));
        PhysicsScene s;
        s.Box("Thin", {6, 0.1f, 6}, {0, -0.05f, 0});
        auto* g = s.Stone({0, 2, 0});
        s.Steps(1);
        Body(g).SetVelocity({0, -v, 0});
        float lowest = 1e9f;
        for (int i = 0; i < 300; ++i) {
            s.Steps(1);
            lowest = std::min(lowest, g->transform().position().y - kStoneHeight / 2);
        }
        EXPECT_GT(lowest, -0.02f);
        EXPECT_TRUE(Body(g).IsSleeping());
        EXPECT_NEAR(g->transform().position().y, kStoneHeight / 2, 0.001f);
    }
}
