// Cost of a physics step: 24 stones on a board (12 a side), one flicked into the others, stepped until all
// rest. The same scene runs through the engine (full frames with components) and on bare Bullet (the same
// dynamics world class, shapes and settings, driven directly); the two must end bit-identical, so the
// difference is the cost of our layer alone. Prints microseconds per fixed step for both and the ratio.
//
//   bench_physics_step [runs]      (default 15 runs of each, interleaved; medians are reported)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "bench/figure.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/step_world.h"

using namespace eng;

// Counts C++ allocations, to check that a steady-state step of our layer makes none.
static long long g_allocations = 0;
// Replaces the global allocator for the whole program, so plain and default array new both raise
// the counter. A request for 0 bytes asks malloc for 1, as malloc(0) may return null and would
// then look like a failure.
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both delete forms hand back memory that came from malloc above, so they must change together
// with operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.4f, kHeight = 0.15f, kMass = 10, kShooterDrag = 0.3f;
// Index into StoneSpots: side 0, row 1, i = 2, which is x = -0.75, z = -2.6. The shot along +z
// meets stone 2 first, at the same x and z = -1.2; reordering the spots changes who is shot.
constexpr int kShooter = 8;
constexpr int kMaxSteps = 1000;
// The z part is 16 * 10 / 0.02 = 8000; over one step that gives 8000 * 0.02 / 10 = 16 m/s, and the
// x part 0.8 m/s.
const Vec3 kShot = Vec3(0.05f, 0, 1) * (16 * kMass / kDt);  // a force for one step: about 16 m/s

// Both runs place their stones from this list in this order, which the hash and kShooter depend
// on. Rows lie at z = -1.2, -2.6, 1.2 and 2.6, with x from -3.75 to 3.75; a height of kHeight / 2
// sets each stone's underside at y = 0.
std::vector<Vec3> StoneSpots() {
    std::vector<Vec3> out;
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 6; ++i)
                out.push_back({-3.75f + 1.5f * i, kHeight / 2, (side == 0 ? -1 : 1) * (1.2f + 1.4f * row)});
    return out;
}

struct Result {
    double microsPerStep = 0;
    int steps = 0;
    double allocationsPerStep = 0;
    uint64_t hash = 1469598103934665603ull;
};

// Folds raw bytes into h, so the order of calls matters and even a last-bit difference in a float
// counts. Unsigned overflow simply wraps.
void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

using Clock = std::chrono::steady_clock;

// ---- through the engine ----

/// What a game stone carries besides its body: a component that reacts to hard contacts.
class HitCounter : public ComponentT<HitCounter> {
    SF_COMPONENT(HitCounter)
  public:
    int hard = 0;
    // The comparison adds 1 for an impulse over 30 and 0 otherwise.
    void OnCollisionEnter(const Collision& c) override { hard += c.impulseMagnitude() > 30; }
};

Result RunEngine() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sf-bench-physics";
    EngineDesc desc;
    desc.dataDir = dir.string();
    Engine engine(desc);
    auto& physics = engine.AddSubsystem<PhysicsWorld>();
    auto* board = GameObject::Create("Board");
    // Half the board's 0.5 thickness below zero, so its top is at y = 0, where the stones rest.
    board->transform().localPosition = {0, -0.25f, 0};
    board->AddComponent<BoxCollider>()->size = {10, 0.5f, 10};
    std::vector<Rigidbody*> bodies;
    for (const Vec3& p : StoneSpots()) {
        auto* g = GameObject::Create("Stone");
        g->transform().localPosition = p;
        auto* c = g->AddComponent<CylinderCollider>();
        c->radius = kRadius;
        c->height = kHeight;
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = kMass;
        g->AddComponent<HitCounter>();
        bodies.push_back(rb);
    }
    engine.RunFrame(kDt);  // bodies join the world
    // Drag and shot come after the untimed first frame; RunBare keeps the same order, which the
    // bit-for-bit comparison relies on.
    bodies[kShooter]->drag = kShooterDrag;
    bodies[kShooter]->AddForce(kShot);
    Result r;
    const auto t0 = Clock::now();
    // The first frame has already advanced the step count, so steps are taken as a difference from
    // here.
    const long long first = physics.stepCount();
    const long long allocations = g_allocations;
    do {
        engine.RunFrame(kDt);
    } while (physics.stepCount() - first < kMaxSteps &&
             !std::all_of(bodies.begin(), bodies.end(), [](Rigidbody* b) { return b->IsSleeping(); }));
    const auto t1 = Clock::now();
    r.steps = static_cast<int>(physics.stepCount() - first);
    r.microsPerStep = std::chrono::duration<double, std::micro>(t1 - t0).count() / r.steps;
    r.allocationsPerStep = static_cast<double>(g_allocations - allocations) / r.steps;
    // Hashed after the clock has stopped, in creation order. Only positions are compared, not
    // rotations or velocities.
    for (Rigidbody* b : bodies) {
        const Vec3 p = b->position();
        Mix(r.hash, &p, sizeof p);
    }
    // With an error code, a failed removal does not throw and the result is still returned.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

// ---- bare Bullet: what the engine does for this scene, written out by hand ----

Result RunBare() {
    using namespace physics_detail;
    // The world keeps pointers to these four objects, so they are declared before it and destroyed
    // after it.
    CollisionConfig config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world(&dispatcher, &broadphase, &solver, &config);
    world.Tune();
    world.setGravity(btVector3(0, -9.81f, 0));
    const PhysicsWorldDesc defaults;

    ShapeDesc stoneDesc;
    stoneDesc.kind = ShapeDesc::Kind::Cylinder;
    stoneDesc.radius = kRadius;
    stoneDesc.height = kHeight;
    // One shape serves all the stones; the bodies hold a bare pointer to it, so it has to outlive
    // them.
    BuiltShape stoneShape = BuildShape(stoneDesc, Vec3(1), true, nullptr);
    ShapeDesc boardDesc;
    boardDesc.size = {10, 0.5f, 10};
    BuiltShape boardShape = BuildShape(boardDesc, Vec3(1), false, nullptr);
    // Binding the temporary to a const reference keeps it alive until the function returns.
    const Collider& materials = BoxCollider();  // default friction and bounciness

    // The engine adds the bodies first and the static board after them.
    std::vector<std::unique_ptr<btRigidBody>> stones;
    for (const Vec3& p : StoneSpots()) {
        btRigidBody::btRigidBodyConstructionInfo ci(kMass, nullptr, stoneShape.shape.get(),
                                                    stoneShape.inertiaPerKg * kMass);
        // There is no motion state, so the start transform is what places the body.
        ci.m_startWorldTransform.setIdentity();
        ci.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        ci.m_friction = materials.friction;
        ci.m_restitution = materials.bounciness;
        ci.m_rollingFriction = stoneShape.rollingFriction;
        auto body = std::make_unique<btRigidBody>(ci);
        body->setSleepingThresholds(defaults.sleepLinearVelocity, defaults.sleepAngularVelocity);
        // Bullet considers continuous collision only for motion in a step beyond this threshold.
        // At 16 m/s the shooter covers 0.32 units a step.
        body->setCcdMotionThreshold(kCcdMotionFraction * SmallestHalfExtent(*stoneShape.shape));
        world.addRigidBody(body.get());
        stones.push_back(std::move(body));
    }
    // Mass 0 makes the body static in Bullet, so no inertia is passed.
    btRigidBody::btRigidBodyConstructionInfo bci(0, nullptr, boardShape.shape.get());
    bci.m_startWorldTransform.setIdentity();
    bci.m_startWorldTransform.setOrigin(btVector3(0, -0.25f, 0));
    bci.m_friction = materials.friction;
    bci.m_restitution = materials.bounciness;
    btRigidBody board(bci);
    world.addRigidBody(&board);

    std::vector<int> restSteps(stones.size(), 0);
    std::vector<float> drag(stones.size(), 0);
    const float angularDrag = Rigidbody().angularDrag;
    // Squared once here, to compare with length2() without a square root.
    const float lin2 = defaults.sleepLinearVelocity * defaults.sleepLinearVelocity;
    const float ang2 = defaults.sleepAngularVelocity * defaults.sleepAngularVelocity;
    // One fixed step: shot, then damping, then Bullet's step, then the rest test. Damping follows
    // the shot, so the new speed is already reduced in its first step.
    auto step = [&](bool shot) {
        for (size_t i = 0; i < stones.size(); ++i) {
            btRigidBody* b = stones[i].get();
            if (shot && static_cast<int>(i) == kShooter) {
                // (400, 0, 8000) * 0.02 / 10 = (0.8, 0, 16); the zero vectors add nothing to it.
                const Vec3 dv = (kShot * kDt + Vec3(0)) / kMass + Vec3(0) * kDt + Vec3(0);
                b->setLinearVelocity(b->getLinearVelocity() + btVector3(dv.x, dv.y, dv.z));
                // Setting a velocity does not wake a Bullet body; a sleeping shooter would be
                // passed over by the damping and the solver.
                b->activate(true);
                restSteps[i] = 0;
            }
            if (b->isActive()) {
                // Dividing slows the stone without ever reversing it: 16 / (1 + 0.3 * 0.02) is
                // about 15.9.
                if (drag[i] > 0) b->setLinearVelocity(b->getLinearVelocity() / (1 + drag[i] * kDt));
                b->setAngularVelocity(b->getAngularVelocity() / (1 + angularDrag * kDt));
            }
        }
        // With 0 substeps Bullet advances exactly once by kDt, without accumulating or
        // interpolating time.
        world.stepSimulation(kDt, 0);
        for (size_t i = 0; i < stones.size(); ++i) {
            btRigidBody* b = stones[i].get();
            if (!b->isActive()) continue;
            if (b->getLinearVelocity().length2() < lin2 && b->getAngularVelocity().length2() < ang2) {
                // The slow steps must be consecutive, as one faster step sets the count back to 0.
                if (++restSteps[i] >= defaults.restSteps) {
                    b->setLinearVelocity(btVector3(0, 0, 0));
                    b->setAngularVelocity(btVector3(0, 0, 0));
                    b->setActivationState(ISLAND_SLEEPING);
                    restSteps[i] = 0;
                }
            } else {
                restSteps[i] = 0;
            }
        }
    };
    // Matches the engine's first frame: a step without shot or shooter drag, neither timed nor
    // counted.
    step(false);
    drag[kShooter] = kShooterDrag;
    Result r;
    const auto t0 = Clock::now();
    bool shot = true;
    do {
        step(shot);
        // The force lasts a single step, so later steps run without it.
        shot = false;
        ++r.steps;
    } while (r.steps < kMaxSteps && !std::all_of(stones.begin(), stones.end(), [](const auto& b) {
                 return b->getActivationState() == ISLAND_SLEEPING;
             }));
    const auto t1 = Clock::now();
    r.microsPerStep = std::chrono::duration<double, std::micro>(t1 - t0).count() / r.steps;
    for (auto& b : stones) {
        // Copied into a Vec3 so that the hash sees the same byte layout as in RunEngine.
        const btVector3& o = b->getWorldTransform().getOrigin();
        const Vec3 p(o.x(), o.y(), o.z());
        Mix(r.hash, &p, sizeof p);
    }
    // Stones and board are destroyed before the world, which must not be left pointing at them.
    for (auto& b : stones) world.removeRigidBody(b.get());
    world.removeRigidBody(&board);
    return r;
}

// Takes a copy to sort and needs at least one value. An even count gives the upper middle one: of
// 4 values, the third smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and becomes 1 run, so the medians have a value.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    bool muted = Log::SetMuted(true);
    std::vector<double> ours, bare;
    Result lastOurs, lastBare;
    // Interleaved, so both see the same machine state; one warm-up pair first.
    for (int i = -1; i < runs; ++i) {
        lastOurs = RunEngine();
        lastBare = RunBare();
        if (i < 0) continue;
        ours.push_back(lastOurs.microsPerStep);
        bare.push_back(lastBare.microsPerStep);
    }
    Log::SetMuted(muted);
    const double o = Median(ours), b = Median(bare);
    std::printf("physics_step: 24 stones, one flicked, stepped to rest\n");
    std::printf("  steps to rest      engine %d, bare Bullet %d\n", lastOurs.steps, lastBare.steps);
    std::printf("  same final state   %s\n", lastOurs.hash == lastBare.hash ? "yes (bit-identical)" : "NO");
    std::printf("  engine frame       %8.1f us per fixed step (median of %d)\n", o, runs);
    std::printf("  bare Bullet        %8.1f us per fixed step (median of %d)\n", b, runs);
    std::printf("  ratio              %8.3f  (goal: at most 1.25)\n", o / b);
    std::printf("  engine allocations %8.2f per step (contact-begin callbacks copy their contact points)\n",
                lastOurs.allocationsPerStep);
    bench::PrintFigure("physics step, engine frame (24 stones to rest)", o, "us", "<= 1.25 x bare Bullet");
    bench::PrintFigure("physics step, bare Bullet (same scene)", b, "us", "");
    bench::PrintFigure("physics layer cost over bare Bullet", o / b, "x", "<= 1.25");
    // The exit code reports only whether the last pair of runs ended alike; missing the ratio goal
    // does not fail the program.
    return lastOurs.hash == lastBare.hash ? 0 : 1;
}
