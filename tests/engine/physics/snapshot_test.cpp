// A restored snapshot steps bit-identically to the world it was taken from, and a quiet step is the
// ordinary step without the callbacks.
#include <cstring>

#include "physics_test_support.h"

using namespace eng;
using namespace physics_test;

namespace {

/// One moment of every stone: pose, velocities and sleep state.
struct Frame {
    std::vector<Vec3> pos, vel, ang;
    std::vector<Quat> rot;
    std::vector<bool> asleep;
    bool operator==(const Frame& o) const {
        auto same = [](const auto& a, const auto& b) {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
        };
        return same(pos, o.pos) && same(vel, o.vel) && same(ang, o.ang) && same(rot, o.rot) &&
               asleep == o.asleep;
    }
};

/// A board with a pack of stones, one of them flicked into the others a few steps in.
struct Pack {
    PhysicsScene s;
    std::vector<GameObject*> stones;
    Pack() {
        s.Board(12);
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 5; ++i)
                stones.push_back(s.StoneAt(-2.0f + 0.95f * i + 0.2f * row, 1.0f + 0.9f * row,
                                           "S" + std::to_string(stones.size())));
        stones.push_back(s.StoneAt(0.3f, -4.0f, "Shooter"));
        stones.push_back(s.StoneAt(-3.5f, -3.5f, "Spare"));
        s.Steps(10);
        Flick(stones[15], Vec3(0.02f, 0, 1), 18);
    }
    void Flick(GameObject* g, const Vec3& dir, float speed) {
        Body(g).AddForce(glm::normalize(dir) * (speed * kStoneMass / kStep));
    }
    Frame Now() const {
        Frame f;
        for (auto* g : stones) {
            Rigidbody& rb = Body(g);
            f.pos.push_back(g->transform().position());
            f.rot.push_back(g->transform().rotation());
            f.vel.push_back(rb.velocity());
            f.ang.push_back(rb.angularVelocity());
            f.asleep.push_back(rb.IsSleeping());
        }
        return f;
    }
    std::vector<Frame> Record(int steps) {
        std::vector<Frame> out;
        for (int i = 0; i < steps; ++i) {
            s.Steps(1);
            out.push_back(Now());
        }
        return out;
    }
};

int FirstDifference(const std::vector<Frame>& a, const std::vector<Frame>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!(a[i] == b[i])) return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

}  // namespace

TEST(PhysicsSnapshot, RestoredWorldContinuesBitIdenticallyForTwoHundredSteps) {
    Pack p;
    p.s.Steps(25);  // the shooter is in the pack: contacts everywhere
    const PhysicsSnapshot saved = p.s.physics.Save();
    EXPECT_EQ(saved.bodyCount(), static_cast<int>(p.stones.size()));
    EXPECT_GT(saved.contactCount(), 10);
    const std::vector<Frame> first = p.Record(200);

    // Somewhere else entirely: another shot, stones scattered, pairs made and dropped.
    p.Flick(p.stones[16], Vec3(1, 0, 1), 20);
    p.Flick(p.stones[2], Vec3(-1, 0, -0.3f), 9);
    p.s.Steps(150);
    ASSERT_TRUE(p.s.physics.Restore(saved));
    const std::vector<Frame> again = p.Record(200);
    EXPECT_EQ(FirstDifference(first, again), -1) << "first step that differs after the restore";

    // Twice from the same snapshot, and from a world that was at rest and asleep when it was restored.
    ASSERT_TRUE(p.s.physics.Restore(saved));
    EXPECT_EQ(FirstDifference(first, p.Record(200)), -1);
    int moving = 0;
    for (bool asleep : first.front().asleep) moving += !asleep;
    EXPECT_GE(moving, 4) << "the snapshot is taken while the pack scatters";
}

TEST(PhysicsSnapshot, SavingLeavesTheWorldAsIfNothingHadHappened) {
    // Two identical worlds; one saves, plays ahead quietly and restores at step 35, the other never
    // stops. They stay equal.
    Pack a, b;
    a.s.Steps(25);
    b.s.Steps(25);
    const PhysicsSnapshot saved = a.s.physics.Save();
    for (int i = 0; i < 60; ++i) a.s.physics.StepQuietly(kStep, nullptr);
    ASSERT_TRUE(a.s.physics.Restore(saved));
    EXPECT_EQ(FirstDifference(a.Record(200), b.Record(200)), -1);
}

TEST(PhysicsSnapshot, AQuietStepIsTheOrdinaryStepWithoutCallbacks) {
    struct Listener : ContactListener {
        std::vector<std::string> hits, triggers;
        void OnCollision(Collider& self, const Collision& c) override {
            hits.push_back(self.gameObject()->name + ">" + c.gameObject->name);
        }
        void OnTrigger(Collider& self, Collider& other) override {
            triggers.push_back(self.gameObject()->name + ">" + other.gameObject()->name);
        }
    };
    // One world at a time: objects are made in the engine that was made last.
    auto run = [](bool quiet, Listener* listener, std::vector<Frame>& frames, int& s0Calls) {
        Pack p;
        p.stones[0]->AddComponent<ContactLog>();
        p.s.Box("Volume", {2, 1, 2}, {0, 0.3f, 1.0f})->GetComponent<BoxCollider>()->isTrigger = true;
        for (int i = 0; i < 80; ++i) {
            if (quiet)
                p.s.physics.StepQuietly(kStep, listener);
            else
                p.s.Steps(1);
            frames.push_back(p.Now());
        }
        const ContactLog* log = p.stones[0]->GetComponent<ContactLog>();
        s0Calls = static_cast<int>(log->collisions.size() + log->triggers.size());
    };
    Listener heard;
    std::vector<Frame> a, b;
    int loudCalls = 0, quietCalls = 0;
    run(false, nullptr, a, loudCalls);
    run(true, &heard, b, quietCalls);
    EXPECT_EQ(FirstDifference(a, b), -1);
    EXPECT_GT(loudCalls, 0);
    EXPECT_EQ(quietCalls, 0) << "a quiet step calls no component";
    int heardForS0 = 0;
    for (const auto& h : heard.hits) heardForS0 += h.rfind("S0>", 0) == 0;
    for (const auto& h : heard.triggers) heardForS0 += h.rfind("S0>", 0) == 0;
    EXPECT_EQ(heardForS0, loudCalls) << ::testing::PrintToString(heard.hits);
    EXPECT_FALSE(heard.triggers.empty());
}

TEST(PhysicsSnapshot, AWorldWithOtherBodiesRefusesTheRestore) {
    Pack p;
    const PhysicsSnapshot saved = p.s.physics.Save();
    p.s.Steps(5);
    GameObject* extra = p.s.StoneAt(4, 4, "Extra");
    p.s.Steps(1);
    const Frame before = p.Now();
    EXPECT_FALSE(p.s.physics.Restore(saved));
    EXPECT_TRUE(p.Now() == before) << "a refused restore touches nothing";
    DestroyImmediate(extra);
    EXPECT_TRUE(p.s.physics.Restore(saved));
    EXPECT_FALSE(p.s.physics.Restore(PhysicsSnapshot()));
}
