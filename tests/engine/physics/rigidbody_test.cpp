// Rigidbody: force modes, drag, gravity, sleeping, kinematic moves, teleports, settings changed at run time.
#include "physics_test_support.h"

using namespace eng;
using namespace physics_test;

namespace {

/// A ball floating without gravity, far from everything.
struct Floating {
    PhysicsScene s;
    GameObject* g;
    Rigidbody* rb;
    // The default of 4 enters the expected numbers of the tests below, both as a divisor for
    // forces and in the ball's moment of inertia.
    explicit Floating(float mass = 4) {
        g = GameObject::Create("Ball");
        g->transform().localPosition = {0, 10, 0};
        g->AddComponent<SphereCollider>()->radius = 0.5f;
        rb = g->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = false;
        // Without angular drag a spin keeps its exact value from step to step, which the torque
        // test relies on.
        rb->angularDrag = 0;
        // One step builds the body, so the tests start from a ball that already exists in the
        // world and is at rest.
        s.Steps(1);
    }
};

}  // namespace

// Force and Acceleration are scaled by the step length, Force and Impulse divided by the mass.
// With f.x = 20 and m = 4, Impulse gives 5 and VelocityChange gives 20.
TEST(Rigidbody, ForceModesChangeVelocityAtTheNextStep) {
    const Vec3 f(20, 0, -60);  // every result is above the sleep threshold
    const float m = 4;
    struct Case {
        ForceMode mode;
        Vec3 dv;
    } cases[] = {
        {ForceMode::Force, f * kStep / m},
        {ForceMode::Impulse, f / m},
        {ForceMode::VelocityChange, f},
        {ForceMode::Acceleration, f * kStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A new world for each mode, so no velocity is left over from the previous one.
        Floating w(m);
        w.rb->AddForce(f, c.mode);
        EXPECT_EQ(w.rb->velocity(), Vec3(0)) << "nothing happens before the step";
        w.s.Steps(1);
        EXPECT_FLOAT_EQ(w.rb->velocity().x, c.dv.x);
        EXPECT_FLOAT_EQ(w.rb->velocity().z, c.dv.z);
        EXPECT_EQ(w.rb->velocity().y, 0);
        // Applied once, then it coasts.
        w.s.Steps(3);
        EXPECT_FLOAT_EQ(w.rb->velocity().x, c.dv.x);
    }
}

TEST(Rigidbody, ForcesOfAStepAddUp) {
    Floating w;
    w.rb->AddForce({100, 0, 0});
    w.rb->AddForce({100, 0, 0});
    w.rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    w.s.Steps(1);
    // Both pushes use the default mode, Force, and sum to 200 before the division by the mass of
    // 4. The velocity change on z is added without that division.
    EXPECT_FLOAT_EQ(w.rb->velocity().x, 200 * kStep / 4);
    EXPECT_FLOAT_EQ(w.rb->velocity().z, 1);
}

TEST(Rigidbody, TorqueModesAndFrozenAxes) {
    Floating w;
    // A solid ball of 4 kg, radius 0.5: I = 2/5 m r^2 = 0.4.
    w.rb->AddTorque({0, 2, 0}, ForceMode::Impulse);
    w.rb->AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    w.s.Steps(1);
    // An impulse of 2 over the inertia 0.4 gives 5 rad/s, whereas VelocityChange on z skips the
    // inertia and gives 3 directly.
    EXPECT_NEAR(w.rb->angularVelocity().y, 2 / 0.4f, 1e-4f);
    EXPECT_NEAR(w.rb->angularVelocity().z, 3, 1e-5f);
    w.rb->freezeRotationY = true;
    // The spin from the first half would persist, as there is no angular drag, and would blur what
    // the second torque does.
    w.rb->SetAngularVelocity({0, 0, 0});
    w.rb->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
    w.s.Steps(1);
    EXPECT_NEAR(w.rb->angularVelocity().x, 1, 1e-5f);
    EXPECT_NEAR(w.rb->angularVelocity().y, 0, 1e-6f);
    EXPECT_NEAR(w.rb->angularVelocity().z, 1, 1e-5f);
}

TEST(Rigidbody, LinearAndAngularDragFollowTheStepFormula) {
    Floating w;
    w.rb->drag = 3;
    w.rb->angularDrag = 1.5f;
    w.rb->SetVelocity({4, 0, 0});
    w.rb->SetAngularVelocity({0, 2, 0});
    w.s.Steps(10);
    // Drag divides the velocity by 1 + drag * dt once per step, so ten steps give the tenth power.
    // This is not the exponential exp(-drag * t), which would differ by more than the tolerance.
    EXPECT_NEAR(w.rb->velocity().x, 4 / std::pow(1 + 3 * kStep, 10.0f), 1e-5f);
    EXPECT_NEAR(w.rb->angularVelocity().y, 2 / std::pow(1 + 1.5f * kStep, 10.0f), 1e-5f);
}

TEST(Rigidbody, GravityPullsUnlessSwitchedOffAndFollowsTheWorld) {
    PhysicsScene s;
    auto* a = s.Stone({0, 50, 0}, "A");
    auto* b = s.Stone({3, 50, 0}, "B");
    Body(b).useGravity = false;
    s.Steps(10);  // the bodies are built and fall from the first step on
    EXPECT_NEAR(Body(a).velocity().y, -9.81f * 10 * kStep, 1e-4f);
    EXPECT_EQ(Body(b).velocity(), Vec3(0));
    Physics::SetGravity({0, 0, 5});
    EXPECT_EQ(Physics::gravity(), Vec3(0, 0, 5));
    s.Steps(10);
    EXPECT_NEAR(Body(a).velocity().z, 5 * 10 * kStep, 1e-4f);
    EXPECT_EQ(Body(b).velocity(), Vec3(0));
    Body(b).useGravity = true;
    s.Steps(10);
    // Ten steps' worth, not twenty: the gravity that B missed while it was switched off is not
    // made up later.
    EXPECT_NEAR(Body(b).velocity().z, 5 * 10 * kStep, 1e-4f);
}

TEST(Rigidbody, SetGravityWakesRestingBodies) {
    PhysicsScene s;
    s.Board();
    auto* g = s.StoneAt(0, 0);
    s.Seconds(1);
    ASSERT_TRUE(Body(g).IsSleeping());
    // Gravity now points up, so a stone that wakes must leave the board. From rest it rises about
    // 0.5 * 9.81 * 0.25 = 1.2 units in half a second, well over the 0.5 checked below.
    Physics::SetGravity({0, 9.81f, 0});
    s.Seconds(0.5f);
    EXPECT_FALSE(Body(g).IsSleeping());
    EXPECT_GT(g->transform().position().y, 0.5f);
}

TEST(Rigidbody, SleepAndWakeUp) {
    PhysicsScene s;
    s.Board();
    auto* g = s.Stone({0, 2, 0});
    s.Steps(10);
    // The stone must really be falling, or the zero velocity after Sleep would prove nothing.
    ASSERT_LT(Body(g).velocity().y, -1);
    Body(g).Sleep();
    EXPECT_TRUE(Body(g).IsSleeping());
    EXPECT_EQ(Body(g).velocity(), Vec3(0));
    const Vec3 held = g->transform().position();
    s.Steps(20);
    EXPECT_EQ(g->transform().position(), held) << "a sleeping body stays where it is";
    Body(g).WakeUp();
    EXPECT_FALSE(Body(g).IsSleeping());
    s.Seconds(2);
    EXPECT_NEAR(g->transform().position().y, kStoneHeight / 2, 1e-3f);
    EXPECT_TRUE(Body(g).IsSleeping());
}

TEST(Rigidbody, PushesWakeASleepingBody) {
    PhysicsScene s;
    s.Board();
    auto* g = s.StoneAt(0, 0);
    s.Seconds(1);
    ASSERT_TRUE(Body(g).IsSleeping());
    Body(g).AddForce({0, 0, 2}, ForceMode::VelocityChange);
    s.Steps(1);
    EXPECT_FALSE(Body(g).IsSleeping());
    // The bound is below the full 2 because friction with the board may already take some speed in
    // the same step.
    EXPECT_GT(Body(g).velocity().z, 1.8f);
}

TEST(Rigidbody, VelocitySetBeforeTheBodyExistsIsKept) {
    PhysicsScene s;
    auto* g = GameObject::Create("Early");
    g->AddComponent<SphereCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // No step has run yet, so the component has to hold the velocity until the body is built, and
    // the first step then has to move the ball by 1 * kStep.
    rb->SetVelocity({1, 2, 3});
    EXPECT_EQ(rb->velocity(), Vec3(1, 2, 3));
    s.Steps(1);
    EXPECT_EQ(rb->velocity(), Vec3(1, 2, 3));
    EXPECT_NEAR(g->transform().position().x, kStep, 1e-6f);
}

TEST(Rigidbody, TransformMovedByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsScene s;
    s.Board(30);
    auto* g = s.StoneAt(-5, 0);
    s.Seconds(0.5f);
    Body(g).SetVelocity({2, 0, 0});
    s.Steps(1);
    g->transform().SetPosition({5, kStoneHeight / 2, 5});
    EXPECT_LT(Body(g).position().x, -4.9f) << "physics takes the new pose at the next step";
    s.Steps(1);
    // The teleport is applied first and the step then moves the body on, so it ends one step's
    // travel beyond x = 5.
    EXPECT_NEAR(g->transform().position().x, 5 + Body(g).velocity().x * kStep, 1e-3f);
    EXPECT_NEAR(g->transform().position().z, 5, 1e-4f);
    // Some of the speed of 2 may go to friction, but a teleport that reset the velocity would
    // leave nothing near 1.5.
    EXPECT_GT(Body(g).velocity().x, 1.5f);
}

TEST(Rigidbody, MovePositionPlacesADynamicBodyAndDrivesAKinematicOne) {
    PhysicsScene s;
    s.Board(30);
    auto* dyn = s.StoneAt(-5, 0);
    auto* pusher = s.Box("Pusher", {0.4f, 0.4f, 0.4f}, {0, 0.2f, 3});
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    auto* target = s.StoneAt(1, 3, "Target");
    s.Seconds(0.5f);
    Body(dyn).MovePosition({-4, kStoneHeight / 2, -4});
    EXPECT_NEAR(dyn->transform().position().x, -5, 1e-4f) << "it waits for the step";
    s.Steps(1);
    EXPECT_NEAR(dyn->transform().position().x, -4, 1e-3f);
    EXPECT_NEAR(dyn->transform().position().z, -4, 1e-3f);
    Body(dyn).MoveRotation(Rotation::Euler(0, 90, 0));
    s.Steps(1);
    EXPECT_LT(Rotation::Angle(dyn->transform().rotation(), Rotation::Euler(0, 90, 0)), 0.5f);
    // The kinematic pusher travels 2 units in 20 steps and shoves the target along.
    for (int i = 1; i <= 20; ++i) {
        kin->MovePosition({0.1f * i, 0.2f, 3});
        s.Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 2, 1e-5f);
    // A kinematic body's velocity comes from its move: 0.1 units in one step is 0.1 / kStep.
    EXPECT_NEAR(kin->velocity().x, 0.1f / kStep, 1e-2f);
    // The pusher is 0.4 wide and ends at x = 2, so its leading face is at 2.2 and the target,
    // which started at x = 1, must be ahead of it.
    EXPECT_GT(target->transform().position().x, 2.3f);
}

TEST(Rigidbody, SwitchingToKinematicAndBack) {
    PhysicsScene s;
    auto* g = s.Stone({0, 5, 0});
    s.Steps(5);
    Body(g).isKinematic = true;
    // The switch takes effect in this step, so the reference position is read only afterwards.
    s.Steps(1);
    const Vec3 held = g->transform().position();
    s.Steps(20);
    EXPECT_EQ(g->transform().position(), held) << "a kinematic body ignores gravity";
    Body(g).isKinematic = false;
    s.Steps(20);
    EXPECT_LT(g->transform().position().y, held.y - 0.5f);
}

TEST(Rigidbody, MassChangeKeepsTheBodyMovingAndChangesWhatForcesDo) {
    Floating w(4);
    w.rb->SetVelocity({1, 0, 0});
    w.s.Steps(1);
    w.rb->mass = 8;
    w.rb->AddForce({0, 0, 80}, ForceMode::Impulse);
    w.s.Steps(1);
    EXPECT_FLOAT_EQ(w.rb->velocity().x, 1);
    // 80 / 8 = 10; a body still using the old mass of 4 would reach 20.
    EXPECT_FLOAT_EQ(w.rb->velocity().z, 10);
}
