// Particle simulation: births, ageing, motion and what the renderer is given.
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace {

// Drives a particle emitter without any renderer and looks at the particles it holds after known
// time steps. Emit adds a burst at a point, Update ages, moves and removes particles and adds
// births while playing, and Sample turns a particle's age into size and colour. Where an exact
// result is wanted, the minimum and maximum settings are equal, which takes chance out of it.
TEST(Particles, BurstIsCappedAndDiesAfterItsLifetime) {
    eng::ParticleEmitter e({.maxParticles = 10, .lifetimeMin = 0.5f, .lifetimeMax = 0.5f});
    e.Emit(25, {1, 2, 3});
    EXPECT_EQ(e.Particles().size(), 10u);
    e.Update(0.49f);
    EXPECT_EQ(e.Particles().size(), 10u);
    EXPECT_TRUE(e.IsAlive());
    // The total is now 0.51 s, past the lifetime of 0.5 s, where 0.49 s was still short of it.
    e.Update(0.02f);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_FALSE(e.IsAlive());
}

TEST(Particles, StartSpeedAndConeAreRespected) {
    eng::ParticleEmitter e(
        {.maxParticles = 500, .speedMin = 2, .speedMax = 3, .direction = {0, 1, 0}, .spreadDegrees = 30});
    e.Emit(500, {0, 0, 0});
    for (const auto& p : e.Particles()) {
        const float s = glm::length(p.velocity);
        EXPECT_GE(s, 2.0f - 1e-4f);
        EXPECT_LE(s, 3.0f + 1e-4f);
        // With +y as the axis, y over speed is the cosine of the angle to it, so 30 degrees means
        // at least 0.866.
        EXPECT_GE(p.velocity.y / s, std::cos(glm::radians(30.0f)) - 1e-4f);
    }
}

TEST(Particles, GravityAndDragChangeVelocityAsDocumented) {
    eng::ParticleEmitter e({.lifetimeMin = 5,
                            .lifetimeMax = 5,
                            .speedMin = 4,
                            .speedMax = 4,
                            .direction = {1, 0, 0},
                            .spreadDegrees = 0,
                            .gravityScale = 1.0f,
                            .drag = 0.5f});
    e.Emit(1, {0, 0, 0});
    e.Update(0.1f);
    const glm::vec3 v = e.Particles()[0].velocity;
    // v = (v0 + g dt) / (1 + drag dt)
    EXPECT_NEAR(v.x, 4.0f / 1.05f, 1e-4f);
    EXPECT_NEAR(v.y, -0.981f / 1.05f, 1e-4f);
    // The position moves by the new velocity, not the old one: about 3.81 * 0.1 = 0.381, where the
    // old one would give 0.4.
    EXPECT_NEAR(e.Particles()[0].position.x, v.x * 0.1f, 1e-5f);
}

TEST(Particles, SizeAndColourFollowTheLife) {
    eng::ParticleEmitter e({.lifetimeMin = 1,
                            .lifetimeMax = 1,
                            .speedMin = 0,
                            .speedMax = 0,
                            .sizeStart = 0.1f,
                            .sizeEnd = 0.5f,
                            .colorStart = {1, 1, 1, 1},
                            .colorEnd = {1, 0, 0, 0}});
    e.Emit(1, {0, 0, 0});
    // A quarter of the life: size 0.1 + 0.25 * 0.4 = 0.2, green and alpha 1 - 0.25 = 0.75.
    e.Update(0.25f);
    const eng::ParticleSample s = e.Sample(e.Particles()[0]);
    EXPECT_NEAR(s.size, 0.2f, 1e-5f);
    EXPECT_NEAR(s.color.g, 0.75f, 1e-5f);
    EXPECT_NEAR(s.color.a, 0.75f, 1e-5f);
}

TEST(Particles, ContinuousRateBirthsWhilePlaying) {
    eng::ParticleEmitter e({.maxParticles = 1000, .lifetimeMin = 10, .lifetimeMax = 10, .rate = 50});
    e.Play();
    // Each step is due 50 / 60 = 0.83 of a birth, so fractions must carry over between steps to
    // reach 50 in a second.
    for (int i = 0; i < 60; ++i) e.Update(1.0f / 60.0f);
    EXPECT_NEAR(static_cast<int>(e.Particles().size()), 50, 1);
    e.Stop();
    e.Update(0.5f);
    EXPECT_NEAR(static_cast<int>(e.Particles().size()), 50, 1);  // no more births, none died yet
    e.Stop(true);
    EXPECT_TRUE(e.Particles().empty());
}

TEST(Particles, SameSeedSameBurst) {
    eng::ParticleEmitter a({.seed = 9}), b({.seed = 9}), c({.seed = 10});
    a.Emit(5, {});
    b.Emit(5, {});
    c.Emit(5, {});
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(a.Particles()[i].velocity, b.Particles()[i].velocity);
    EXPECT_NE(a.Particles()[0].velocity, c.Particles()[0].velocity);
}

}  // namespace
