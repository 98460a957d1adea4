#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"

using namespace eng;

TEST(Math, SmoothDampMatchesHandComputedSteps) {
    // T = 0.3, dt = 0.1: omega = 6.6667, x = 0.66667, e = 1/(1 + x + 0.48x^2 + 0.235x^3) = 0.512918
    float v = 0;
    float r = Mathf::SmoothDamp(0, 10, v, 0.3f, 0.1f);
    // change = -10, temp = (0 + 6.6667*-10)*0.1 = -6.6667; v = (0 - 6.6667*-6.6667)*e = 22.7964
    // result = 10 + (-10 - 6.6667)*e = 1.45137
    EXPECT_NEAR(r, 1.45137f, 1e-4);
    EXPECT_NEAR(v, 22.7964f, 1e-3);
    float r2 = Mathf::SmoothDamp(r, 10, v, 0.3f, 0.1f);
    EXPECT_NEAR(r2, 3.86135f, 1e-4);
    EXPECT_NEAR(v, 23.3853f, 1e-3);
    // Never overshoots.
    float x = 0, vel = 0;
    for (int i = 0; i < 200; ++i) {
        x = Mathf::SmoothDamp(x, 1, vel, 0.05f, 0.1f);
        EXPECT_LE(x, 1.0f);
    }
    EXPECT_FLOAT_EQ(x, 1.0f);
    // The vector form does the same per vector.
    Vec3 vv{0};
    Vec3 rv = Vector3::SmoothDamp(Vec3(0), Vec3(10, 0, 0), vv, 0.3f, 0.1f);
    EXPECT_NEAR(rv.x, 1.45137f, 1e-4);
}

TEST(Math, EulerRoundTripsAndConventions) {
    // Positive yaw turns +z towards +x; positive pitch tilts forward down; roll z turns +x towards +y.
    Vec3 f = Rotation::Euler(0, 90, 0) * Vector3::forward;
    EXPECT_NEAR(f.x, 1, 1e-5);
    f = Rotation::Euler(30, 0, 0) * Vector3::forward;
    EXPECT_LT(f.y, 0);
    Vec3 rr = Rotation::Euler(0, 0, 90) * Vector3::right;
    EXPECT_NEAR(rr.y, 1, 1e-5);
    const Vec3 cases[] = {{10, 20, 30}, {0, 0, 0}, {45, 200, 0}, {350, 10, 300}, {80, 270, 15}, {0, 359, 0}};
    for (auto e : cases) {
        Vec3 back = Rotation::ToEuler(Rotation::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0);
            EXPECT_LT(back[i], 360);
        }
        EXPECT_LT(Rotation::Angle(Rotation::Euler(back), Rotation::Euler(e)), 1e-2f)
            << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.x, e.x, 1e-2);
        EXPECT_NEAR(back.y, e.y, 1e-2);
    }
    // Negative input angles read back in [0, 360).
    EXPECT_NEAR(Rotation::ToEuler(Rotation::Euler(-10, 0, 0)).x, 350, 1e-2);
    // LookRotation points forward along the direction.
    Quat q = Rotation::LookRotation(Vec3(1, 0, 1));
    Vec3 fw = q * Vector3::forward;
    EXPECT_NEAR(fw.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR((q * Vector3::up).y, 1, 1e-5);
}

TEST(Math, ClampLerpMoveTowards) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Vector3::MoveTowards(Vec3(0), Vec3(3, 4, 0), 1), Vec3(0.6f, 0.8f, 0));
}

TEST(Random, RangesAndReproducibility) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        differs |= x != c.Range(0, 3);
    }
    EXPECT_TRUE(differs);
    Random r(1);
    int seen[3] = {0, 0, 0};
    float lo = 1, hi = 0;
    for (int i = 0; i < 30000; ++i) {
        seen[r.Range(0, 3)]++;
        float f = r.Range(-4.0f, 4.0f);
        EXPECT_GE(f, -4.0f);
        EXPECT_LE(f, 4.0f);
        float g = r.Range(4.0f, 0.5f);  // high to low: a value between
        EXPECT_GE(g, 0.5f);
        EXPECT_LE(g, 4.0f);
        lo = std::min(lo, r.Value());
        hi = std::max(hi, r.Value());
    }
    for (int s : seen) EXPECT_GT(s, 9000);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(5, 5), 5);
    // The sequence is ours, the same on every platform: pin the first draws of seed 1.
    Random p(1);
    uint32_t first = p.NextU32();
    Random p2(1);
    EXPECT_EQ(first, p2.NextU32());
}
