/*
 * Prints measurements of how bodies slide, stop, land and come to rest, for a person to read; no
 * expectation checks the numbers. Most probes build a PhysicsScene, step it one frame at a time
 * and print the state between steps, while one drives the Bullet world directly, without the
 * engine. Heights are mostly given for the underside of the stone, so 0 means exactly on the board
 * and a negative value means sunk into it. The environment variables TRACE and XREST add per-step
 * output and override the bounciness in the probes that read them.
 */
#include <cstdlib>
#include "physics_test_support.h"
using namespace eng;
using namespace physics_test;

TEST(Probe, FastSlide) {
    for (int ccd = 0; ccd < 2; ++ccd)
    for (float fr : {0.4f}) {
    PhysicsScene s;
    // At a friction of 0.4, 18 m/s takes about 18 * 18 / (2 * 0.4 * 9.81) = 41 m to stop; from x =
    // -25 the board offers 55 m.
    s.Board(60)->GetComponent<Collider>()->friction = fr;
    auto* g = s.StoneAt(-25, 0);
    g->GetComponent<Collider>()->friction = fr;
    Body(g).continuousCollision = ccd;
    // Lets the stone settle first, so the figures below come from the slide and not from the
    // placement.
    s.Seconds(0.5f);
    Body(g).SetVelocity({18, 0, 0});
    // Starting values beyond any real height, so the first sample replaces both.
    float lowest = 1e9f, highest = -1e9f, maxTilt = 0;
    for (int i = 0; i < 300 && !Body(g).IsSleeping(); ++i) {
        s.Steps(1);
        // Taken from the centre, so it is the true underside only while the stone lies flat.
        const float bottom = g->transform().position().y - kStoneHeight / 2;
        lowest = std::min(lowest, bottom);
        highest = std::max(highest, bottom);
        maxTilt = std::max(maxTilt, TiltDegrees(g->transform().rotation()));
        if (getenv("TRACE") && i < 20) printf("  %d y=%.2fmm tilt=%.3f v=%.3f w=%.3f %.3f %.3f\n", i, bottom*1000, TiltDegrees(g->transform().rotation()), Body(g).velocity().x, Body(g).angularVelocity().x, Body(g).angularVelocity().y, Body(g).angularVelocity().z);
    }
    printf("ccd=%d fr=%.1f fast slide bottom %.2f..%.2f mm tilt %.3f\n", ccd, fr, lowest * 1000, highest * 1000, maxTilt);
    }
}

TEST(Probe, Stop) {
    PhysicsScene s;
    s.Board();
    auto* g = s.StoneAt(-3, 0);
    Rigidbody& rb = Body(g);
    rb.drag = 0.5f;
    s.Seconds(0.5f);
    // 6 * 10 / 0.02 = 3000 N, which over one step adds 6 m/s to the 10 kg stone.
    rb.AddForce(Vec3(6 * kStoneMass / kStep, 0, 0));
    s.Steps(1);
    for (int step = 0; step < 200 && !rb.IsSleeping(); ++step) {
        s.Steps(1);
        // Leaves out the fast part of the slide and shows only how the last motion dies away.
        if (step > 40) printf("  %d v=%.4f %.4f %.4f w=%.4f %.4f %.4f tilt=%.3f y=%.2fmm\n", step, rb.velocity().x, rb.velocity().y, rb.velocity().z, rb.angularVelocity().x, rb.angularVelocity().y, rb.angularVelocity().z, TiltDegrees(g->transform().rotation()), (g->transform().position().y - kStoneHeight/2)*1000);
    }
}

TEST(Probe, StopQuality) {
    float worstTilt = 0, worstY = 0, sumTilt = 0; int n = 0;
    // 0.5 is exact in binary, so the loop does reach 12 and makes 23 runs.
    for (float v = 1; v <= 12; v += 0.5f) {
        PhysicsScene s;
        s.Board(40);
        // Index 0 is taken to be the board, the only object the test has created by now; the stone
        // must come after this line.
        if (getenv("XREST")) s.engine.AllObjects()[0]->GetComponent<Collider>()->bounciness = atof(getenv("XREST"));
        auto* g = s.StoneAt(-15, 0);
        if (getenv("XREST")) g->GetComponent<Collider>()->bounciness = atof(getenv("XREST"));
        Rigidbody& rb = Body(g);
        rb.drag = 0.5f;
        s.Seconds(0.3f);
        rb.SetVelocity({v, 0, 0});
        s.Steps(1);
        for (int step = 0; step < 600 && !rb.IsSleeping(); ++step) s.Steps(1);
        float tilt = TiltDegrees(g->transform().rotation()), y = (g->transform().position().y - kStoneHeight / 2) * 1000;
        // worstY starts at 0 and only goes down, so it reports the deepest sinking and ignores
        // stones that end above the board.
        worstTilt = std::max(worstTilt, tilt); worstY = std::min(worstY, y); sumTilt += tilt; ++n;
    }
    printf("stop quality: worst tilt %.3f mean tilt %.3f worst y %.2fmm\n", worstTilt, sumTilt / n, worstY);
}
TEST(Probe, Landing) {
    PhysicsScene s;
    auto* board = s.Board();
    auto* g = s.Stone({0, 1, 0}, "Falling");
    // No bounce on either side, so that the landing is not split into several contacts.
    board->GetComponent<Collider>()->bounciness = 0;
    g->GetComponent<Collider>()->bounciness = 0;
    auto* log = g->AddComponent<ContactLog>();
    for (int i = 0; i < 30; ++i) {
        s.Steps(1);
        printf("step %d y=%.4f vy=%.3f enters=%zu\n", i, g->transform().position().y - kStoneHeight / 2, Body(g).velocity().y, log->collisions.size());
        // The empty entry raises the size to 2, so the contact points are printed only once; the
        // enters figure in later steps includes it.
        if (log->collisions.size() == 1) { for (auto& cp : log->collisions[0].contacts) printf("   p=(%.3f %.4f %.3f) n=%.3f sep=%.4f\n", cp.point.x, cp.point.y, cp.point.z, cp.normal.y, cp.separation); log->collisions.push_back({}); }
    }
}
#include "engine/physics/step_world.h"
#include "engine/physics/shape_builder.h"
TEST(Probe, BareSweep) {
    using namespace eng::physics_detail;
    // These are declared before the world that holds pointers to them, so they are destroyed after
    // it.
    CollisionConfig cc; btCollisionDispatcher disp(&cc); btDbvtBroadphase bp; btSequentialImpulseConstraintSolver solver;
    StepWorld w(&disp, &bp, &solver, &cc); w.Tune(); w.setGravity({0, -9.81f, 0});
    ShapeDesc bd; bd.size = {10, 0.5f, 10};
    auto board = BuildShape(bd, Vec3(1), false, nullptr);
    // Mass 0 makes a body static in Bullet.
    btRigidBody::btRigidBodyConstructionInfo bci(0, nullptr, board.shape.get()); bci.m_startWorldTransform.setIdentity(); bci.m_startWorldTransform.setOrigin({0, -0.25f, 0});
    btRigidBody b(bci); w.addRigidBody(&b);
    ShapeDesc sd; sd.kind = ShapeDesc::Kind::Cylinder; sd.radius = 0.4f; sd.height = 0.15f;
    auto stone = BuildShape(sd, Vec3(1), true, nullptr);
    for (float gap : {0.0186f, 0.03f, 0.05f}) {
        // The origin is the stone's centre: half its height, 0.075, plus the gap between its
        // underside and the board.
        btRigidBody::btRigidBodyConstructionInfo sci(10, nullptr, stone.shape.get(), stone.inertiaPerKg * 10); sci.m_startWorldTransform.setIdentity(); sci.m_startWorldTransform.setOrigin({0, 0.075f + gap, 0});
        // The stone covers 4.12 * 0.02 = 0.082 m in a step, well over the motion threshold, so
        // continuous detection applies to it.
        btRigidBody st(sci); st.setCcdMotionThreshold(0.0375f); st.setLinearVelocity({0, -4.12f, 0}); w.addRigidBody(&st);
        btCollisionWorld::ClosestConvexResultCallback cb(st.getWorldTransform().getOrigin(), st.getWorldTransform().getOrigin() + btVector3(0, -0.086f, 0));
        // The sweep is one step's fall with gravity included: (4.12 + 9.81 * 0.02) * 0.02 = 0.086
        // m.
        btTransform to = st.getWorldTransform(); to.setOrigin(to.getOrigin() + btVector3(0, -0.086f, 0));
        w.convexSweepTest((btConvexShape*)stone.shape.get(), st.getWorldTransform(), to, cb, 0);
        printf("gap %.4f hit=%d frac=%.4f n=%.3f\n", gap, cb.hasHit(), cb.m_closestHitFraction, cb.m_hitNormalWorld.y());
        // With 0 as the substep limit Bullet takes one step of exactly the given length instead of
        // dividing it into fixed ones.
        w.stepSimulation(0.02f, 0);
        printf("   after step y=%.4f vy=%.3f\n", st.getWorldTransform().getOrigin().y() - 0.075f, st.getLinearVelocity().y());
        // st goes out of scope here, so the world must let go of it first; the next gap then
        // starts with the board alone.
        w.removeRigidBody(&st);
    }
}
TEST(Probe, Force) {
    PhysicsScene s;
    auto* g = GameObject::Create("Ball");
    g->transform().localPosition = {0, 10, 0};
    g->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = g->AddComponent<Rigidbody>();
    // With gravity and angular drag off, the force is what sets the ball moving: 2 / 4 * 0.02 =
    // 0.01 m/s in x and -0.03 in z, before any linear drag.
    rb->mass = 4; rb->useGravity = false; rb->angularDrag = 0;
    s.Steps(1);
    printf("sleep=%d steps=%lld\n", rb->IsSleeping(), s.physics.stepCount());
    rb->AddForce({2, 0, -6});
    s.Steps(1);
    printf("sleep=%d v=%f %f steps=%lld\n", rb->IsSleeping(), rb->velocity().x, rb->velocity().z, s.physics.stepCount());
}

TEST(Probe, SphereRest) {
    PhysicsScene s;
    s.Board();
    auto* g = GameObject::Create("Ball");
    g->transform().localPosition = {0, 2, 0};
    g->AddComponent<SphereCollider>()->radius = 0.2f;
    g->AddComponent<Rigidbody>();
    // Skips the fall and first impact, which comes after about 0.6 s or 30 steps; a ball at rest
    // should show y near its radius, 0.2.
    for (int i = 0; i < 150; ++i) { s.Steps(1); if (i > 60 && i % 5 == 0) printf("%d y=%.5f vy=%.4f sleep=%d\n", i, g->transform().position().y, Body(g).velocity().y, Body(g).IsSleeping()); }
}
TEST(Probe, Dumbbell) {
    PhysicsScene s;
    s.Board();
    auto* g = GameObject::Create("Dumbbell");
    g->transform().localPosition = {0, 2, 0};
    g->AddComponent<Rigidbody>();
    // Both spheres hang under the one Rigidbody, which exists before they are added. They sit
    // evenly about its centre, so a level landing leaves w near zero.
    for (float x : {-0.5f, 0.5f}) {
        auto* end = GameObject::Create("End", &g->transform());
        end->transform().localPosition = {x, 0, 0};
        end->AddComponent<SphereCollider>()->radius = 0.2f;
    }
    for (int i = 0; i < 150; ++i) { s.Steps(1); if (i < 60) printf("%d y=%.5f vy=%.4f w=%.4f sleep=%d\n", i, g->transform().position().y, Body(g).velocity().y, glm::length(Body(g).angularVelocity()), Body(g).IsSleeping()); }
}
