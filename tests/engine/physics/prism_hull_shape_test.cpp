// The stones' prism answers support queries from the direction's angle; it must give the very point
// Bullet's full pass over a plain hull of the same points gives, for every direction the simulation can
// ask (or the matches would end differently): random ones, ones nearly along the axis where many points
// almost tie, ones exactly between two points, axes, zero, huge and tiny lengths, with local scaling.
#include "engine/physics/prism_hull_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using eng::physics_detail::PrismHullShape;

struct Pair {
    PrismHullShape prism;
    btConvexHullShape plain;
    Pair(float rx, float rz, float h, int segments) : prism(rx, rz, h, segments) {
        for (int i = 0; i < prism.getNumPoints(); ++i) plain.addPoint(prism.getPoints()[i], false);
        plain.recalcLocalAabb();
        prism.recalcLocalAabb();
    }
};

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0;
}

std::vector<btVector3> Directions(int segments) {
    std::vector<btVector3> dirs;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    std::uniform_real_distribution<float> expo(-12, 3);
    for (int i = 0; i < 20000; ++i) dirs.emplace_back(u(rng), u(rng), u(rng));
    // Nearly along the axis, up and down, at every scale of tilt.
    for (int i = 0; i < 20000; ++i) {
        const float tilt = std::pow(10.0f, expo(rng)) * 1e-3f;
        dirs.emplace_back(u(rng) * tilt, i % 2 ? 1.0f : -1.0f, u(rng) * tilt);
    }
    // In the ring's plane and exactly between two neighbouring points (ties in exact arithmetic).
    for (int i = 0; i < 4 * segments; ++i) {
        const double a = 6.283185307179586 * (i * 0.5) / segments;
        for (float y : {0.0f, 1e-7f, -1e-7f, 0.3f})
            dirs.emplace_back(static_cast<float>(std::cos(a)), y, static_cast<float>(std::sin(a)));
    }
    for (float s : {1e-30f, 1e-6f, 1.0f, 1e6f, 1e30f}) {
        dirs.emplace_back(s, 0, 0);
        dirs.emplace_back(0, s, 0);
        dirs.emplace_back(0, 0, -s);
        dirs.emplace_back(s, s, s);
        dirs.emplace_back(-s, 0.5f * s, 1e-3f * s);
    }
    dirs.emplace_back(0, 0, 0);
    dirs.emplace_back(-0.0f, 0.0f, -0.0f);
    return dirs;
}

TEST(PrismHullShape, GivesBulletsOwnSupportPointForEveryDirection) {
    struct Case {
        float rx, rz, h;
        int segments;
        btVector3 scaling;
    };
    const Case cases[] = {
        {0.3995f, 0.3995f, 0.0995f, 32, {1, 1, 1}},  // a Go stone's collider
        {0.41f, 0.41f, 0.1045f, 32, {1, 1, 1}},      // a Janggi piece's
        {0.5f, 0.2f, 0.05f, 48, {1, 1, 1}},          // an elliptic one
        {1.0f, 1.0f, 2.0f, 6, {1, 1, 1}},           {0.25f, 0.25f, 0.01f, 128, {1, 1, 1}},
        {0.4f, 0.4f, 0.1f, 32, {1.5f, 0.5f, 2.0f}},  // with local scaling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rx << " x " << c.rz << ", h " << c.h << ", " << c.segments);
        Pair p(c.rx, c.rz, c.h, c.segments);
        p.prism.setLocalScaling(c.scaling);
        p.plain.setLocalScaling(c.scaling);
        int differ = 0;
        for (const btVector3& d : Directions(c.segments)) {
            const btVector3 want = p.plain.localGetSupportVertexWithoutMarginNonVirtual(d);
            const btVector3 got = p.prism.localGetSupportVertexWithoutMarginNonVirtual(d);
            if (!SameBits(want, got) && ++differ <= 5)
                ADD_FAILURE() << "direction (" << d.x() << ", " << d.y() << ", " << d.z() << "): want ("
                              << want.x() << ", " << want.y() << ", " << want.z() << "), got (" << got.x()
                              << ", " << got.y() << ", " << got.z() << ")";
            // With the margin, through the shape's generic path, as GJK and EPA ask.
            const btVector3 wantM = p.plain.localGetSupportVertexNonVirtual(d);
            const btVector3 gotM = p.prism.localGetSupportVertexNonVirtual(d);
            if (!SameBits(wantM, gotM) && ++differ <= 5) ADD_FAILURE() << "with margin, direction " << d.x();
        }
        EXPECT_EQ(differ, 0);
        // The same bounds, which Bullet caches from six support queries.
        btTransform t;
        t.setIdentity();
        btVector3 lo1, hi1, lo2, hi2;
        p.plain.getAabb(t, lo1, hi1);
        p.prism.getAabb(t, lo2, hi2);
        EXPECT_TRUE(SameBits(lo1, lo2) && SameBits(hi1, hi2));
    }
}

TEST(PrismHullShape, ADirectionWithoutANumberGivesTheFirstPoint) {
    Pair p(0.4f, 0.4f, 0.1f, 32);
    const btVector3 nan(std::nanf(""), 0, 0);
    EXPECT_TRUE(SameBits(p.prism.localGetSupportVertexWithoutMarginNonVirtual(nan),
                         p.plain.localGetSupportVertexWithoutMarginNonVirtual(nan)));
    EXPECT_EQ(p.prism.SupportIndex(nan), -1);
}

}  // namespace
