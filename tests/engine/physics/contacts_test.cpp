// Contact-begin callbacks: one per touch, both sides, with the other side, impulse and contact points.
#include "physics_test_support.h"

using namespace eng;
using namespace physics_test;

namespace {

/// A stone sliding at `speed` into a resting one 0.2 apart; runs until both rest.
struct HeadOn {
    PhysicsScene s;
    GameObject* a;
    GameObject* b;
    ContactLog* logA;
    ContactLog* logB;
    float impactSpeed = 0;  ///< A's speed entering the step of the hit
    float bSpeedAfterHit = 0;
    explicit HeadOn(float speed, float bounciness = -1) {
        auto* board = s.Board(80);
        a = s.StoneAt(-1, 0, "A");
        b = s.StoneAt(0, 0, "B");
        if (bounciness >= 0)
            for (auto* g : {board, a, b}) g->GetComponent<Collider>()->bounciness = bounciness;
        logA = a->AddComponent<ContactLog>();
        logB = b->AddComponent<ContactLog>();
        s.Seconds(0.5f);
        Body(a).SetVelocity({speed, 0, 0});
        for (int i = 0; i < 600 && logB->CollisionsWith("A") == 0; ++i) {
            impactSpeed = Body(a).velocity().x;
            s.Steps(1);
        }
        bSpeedAfterHit = Body(b).velocity().x;
        s.Seconds(3);
    }
};

}  // namespace

TEST(Contacts, HeadOnHitGivesEachStoneOneEnterWithAnImpulseThatGrowsWithSpeed) {
    const float speeds[] = {1.5f, 3, 5, 8, 12, 16, 20, 25};
    float previous = 0;
    for (float v : speeds) {
        SCOPED_TRACE("speed " + std::to_string(v));
        HeadOn h(v);
        ASSERT_EQ(h.logA->CollisionsWith("B"), 1);
        ASSERT_EQ(h.logB->CollisionsWith("A"), 1);
        const auto& ea = *h.logA->FirstWith("B");
        const auto& eb = *h.logB->FirstWith("A");
        const float impulse = glm::length(ea.impulse);
        EXPECT_GT(impulse, previous) << "a faster hit must push harder";
        previous = impulse;
        // Equal and opposite; A is pushed back (-x), B forward.
        EXPECT_FLOAT_EQ(glm::length(eb.impulse), impulse);
        EXPECT_LT(ea.impulse.x, 0);
        EXPECT_GT(eb.impulse.x, 0);
        // The impulse is what set B moving: its momentum right after the hit, less a step of friction.
        const float friction = kStoneMass * 0.4f * 9.81f * kStep;
        EXPECT_NEAR(impulse, kStoneMass * glm::length(eb.ownVelocityAfter) + friction, 0.05f * impulse);
        // Seen from each side, the other's velocity is subtracted from its own.
        EXPECT_NEAR(ea.relativeVelocity.x, h.impactSpeed, 1e-4f);
        EXPECT_NEAR(eb.relativeVelocity.x, -h.impactSpeed, 1e-4f);
        ASSERT_FALSE(ea.contacts.empty());
        for (const ContactPoint& cp : ea.contacts) {
            EXPECT_LT(cp.normal.x, -0.9f) << "normals point from B towards A";
            EXPECT_NEAR(cp.point.y, kStoneHeight / 2, kStoneHeight / 2);
        }
        for (const ContactPoint& cp : eb.contacts) EXPECT_GT(cp.normal.x, 0.9f);
        // The struck stone moves on with most of the speed, and the striker stays behind it.
        EXPECT_GT(h.bSpeedAfterHit, 0.5f * h.impactSpeed);
        EXPECT_GT(h.b->transform().position().x - h.a->transform().position().x, 2 * kStoneRadius - 0.01f);
    }
}

TEST(Contacts, LivelyStonesPassOnNearlyAllOfTheirSpeed) {
    for (float v : {3.0f, 10.0f, 20.0f}) {
        SCOPED_TRACE("speed " + std::to_string(v));
        HeadOn h(v, 0.9f);
        EXPECT_GT(h.bSpeedAfterHit, 0.85f * h.impactSpeed);
    }
}

TEST(Contacts, CollisionDescribesTheOtherSide) {
    PhysicsScene s;
    auto* board = s.Board();
    auto* g = s.Stone({0, 1, 0}, "Falling");
    // No bounce, so the landing is one contact.
    board->GetComponent<Collider>()->bounciness = 0;
    g->GetComponent<Collider>()->bounciness = 0;
    auto* log = g->AddComponent<ContactLog>();
    auto* boardLog = board->AddComponent<ContactLog>();
    s.Seconds(1.5f);
    ASSERT_EQ(log->CollisionsWith("Board"), 1);
    const auto& e = *log->FirstWith("Board");
    EXPECT_EQ(e.gameObject, board);
    EXPECT_EQ(e.collider, board->GetComponent<BoxCollider>());
    EXPECT_EQ(e.transform, &board->transform());
    EXPECT_EQ(e.rigidbody, nullptr) << "the board is static";
    EXPECT_LT(e.relativeVelocity.y, -3) << "falling about 4.4 m/s onto a board at rest";
    EXPECT_GT(e.impulse.y, 0) << "the board pushes the stone up";
    ASSERT_FALSE(e.contacts.empty());
    for (const ContactPoint& cp : e.contacts) {
        EXPECT_NEAR(cp.normal.y, 1, 1e-3);
        EXPECT_NEAR(cp.point.y, 0, 0.02f);
        // Met this step: at most a step's fall apart at its start.
        EXPECT_LE(cp.separation, 4.5f * kStep);
    }
    ASSERT_EQ(boardLog->CollisionsWith("Falling"), 1);
    const auto& be = *boardLog->FirstWith("Falling");
    EXPECT_EQ(be.rigidbody, &Body(g));
    EXPECT_LT(be.impulse.y, 0);
    EXPECT_GT(be.relativeVelocity.y, 3);
}

TEST(Contacts, RestingAndSlidingContactsBeginOnlyOnce) {
    PhysicsScene s;
    auto* board = s.Board();
    auto* boardLog = board->AddComponent<ContactLog>();
    auto* resting = s.Stone({-2, kStoneHeight / 2 + 0.01f, 2}, "Resting");
    auto* slider = s.Stone({-3, kStoneHeight / 2 + 0.01f, -2}, "Slider");
    // Two stones laid against each other, touching all along.
    auto* left = s.Stone({1, kStoneHeight / 2, 2}, "Left");
    auto* right = s.Stone({1 + 2 * kStoneRadius, kStoneHeight / 2, 2}, "Right");
    auto* leftLog = left->AddComponent<ContactLog>();
    s.Seconds(0.5f);
    Body(slider).SetVelocity({4, 0, 0});
    s.Seconds(4);
    EXPECT_EQ(boardLog->CollisionsWith("Resting"), 1);
    EXPECT_EQ(boardLog->CollisionsWith("Slider"), 1);
    EXPECT_EQ(leftLog->CollisionsWith("Right"), 1);
    EXPECT_GT(slider->transform().position().x, -1.5f) << "the slider did slide";
    (void)resting;
    (void)right;
}

TEST(Contacts, StaticAndKinematicObjectsDoNotCollideWithEachOther) {
    PhysicsScene s;
    auto* board = s.Board();
    auto* boardLog = board->AddComponent<ContactLog>();
    auto* wall = s.Box("Wall", {0.2f, 1, 4}, {0, 0.5f, 0});  // overlaps the board
    auto* paddle = s.Box("Paddle", {1, 0.5f, 1}, {-3, 0.25f, 0});
    auto* rb = paddle->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* paddleLog = paddle->AddComponent<ContactLog>();
    auto* stone = s.StoneAt(-1.5f, 0, "Stone");
    s.Steps(5);
    // The kinematic paddle sweeps through the wall and the board, and pushes the stone on its way.
    for (int i = 0; i < 250; ++i) {
        paddle->transform().localPosition.x += 0.01f;
        s.Steps(1);
    }
    EXPECT_EQ(boardLog->CollisionsWith("Wall"), 0);
    EXPECT_EQ(boardLog->CollisionsWith("Paddle"), 0);
    EXPECT_EQ(paddleLog->CollisionsWith("Wall"), 0);
    EXPECT_GE(paddleLog->CollisionsWith("Stone"), 1);
    ASSERT_NE(paddleLog->FirstWith("Stone"), nullptr);
    EXPECT_EQ(paddleLog->FirstWith("Stone")->rigidbody, &Body(stone));
    // Pushed from x = -1.5 up against the wall (x = -0.1), where the wall holds it.
    EXPECT_GT(stone->transform().position().x, -0.6f) << "the paddle pushed the stone";
    (void)wall;
}

namespace {

/// On its first contact with a stone: destroys, deactivates or leaves objects as told.
class Wrecker : public ComponentT<Wrecker> {
    SF_COMPONENT(Wrecker)
  public:
    enum class Act { DestroySelf, DestroySelfNow, DeactivateSelf, DestroyOther, DeactivateOther } act;
    int calls = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject->name == "Board") return;
        ++calls;
        switch (act) {
            case Act::DestroySelf:
                Destroy(gameObject());
                break;
            case Act::DestroySelfNow:
                DestroyImmediate(gameObject());
                break;
            case Act::DeactivateSelf:
                gameObject()->SetActive(false);
                break;
            case Act::DestroyOther:
                DestroyImmediate(c.gameObject);
                break;
            case Act::DeactivateOther:
                c.gameObject->SetActive(false);
                break;
        }
    }
};

}  // namespace

TEST(Contacts, CallbackThatDestroysOrDeactivatesMidContactIsSafe) {
    using Act = Wrecker::Act;
    // Calls go to live, active receivers about a live other side: a destroyed side gets no more calls
    // and is reported to nobody after that; an inactive one is still reported, as it did touch.
    struct Case {
        const char* name;
        Act act;
        bool aStays, bStays;
        int aLogEnters, bLogEnters;
    } cases[] = {
        {"destroy self", Act::DestroySelf, false, true, 0, 0},
        {"destroy self now", Act::DestroySelfNow, false, true, 0, 0},
        {"deactivate self", Act::DeactivateSelf, false, true, 0, 1},
        {"destroy other now", Act::DestroyOther, true, false, 0, 0},
        {"deactivate other", Act::DeactivateOther, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.Board();
        auto* a = s.StoneAt(-1, 0, "A");
        auto* b = s.StoneAt(0, 0, "B");
        // A's wrecker runs first; the log after it must not be called once A is gone.
        auto* wrecker = a->AddComponent<Wrecker>();
        wrecker->act = c.act;
        auto* aLog = a->AddComponent<ContactLog>();
        auto* bLog = b->AddComponent<ContactLog>();
        Handle<GameObject> ha(a), hb(b);
        Handle<Wrecker> hw(wrecker);
        s.Seconds(0.5f);
        const int before = s.physics.objectCount();
        Body(a).SetVelocity({6, 0, 0});
        s.Seconds(1);
        EXPECT_EQ(s.physics.objectCount(), before - 1) << "the gone stone left the world at once";
        EXPECT_EQ(c.aStays, ha.IsValid() && ha->activeInHierarchy());
        EXPECT_EQ(c.bStays, hb.IsValid() && hb->activeInHierarchy());
        if (hw.IsValid()) {
            EXPECT_EQ(hw->calls, 1);
        }
        if (ha.IsValid()) {
            EXPECT_EQ(aLog->CollisionsWith("B"), c.aLogEnters);
        }
        if (hb.IsValid()) {
            EXPECT_EQ(bLog->CollisionsWith("A"), c.bLogEnters);
        }
        // The world goes on without it.
        s.Seconds(1);
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 4}, {0, -1, 0}), hit));
    }
}

TEST(Contacts, PairsBeginInRegistrationOrderOfTheirColliders) {
    // Three stones dropped onto the board in the same step: the callbacks follow creation order.
    PhysicsScene s;
    auto* board = s.Board();
    auto* log = board->AddComponent<ContactLog>();
    s.Stone({2, 0.3f, 0}, "First");
    s.Stone({-2, 0.3f, 0}, "Second");
    s.Stone({0, 0.3f, 2}, "Third");
    s.Seconds(1);
    ASSERT_EQ(log->collisions.size(), 3u);
    EXPECT_EQ(log->collisions[0].other, "First");
    EXPECT_EQ(log->collisions[1].other, "Second");
    EXPECT_EQ(log->collisions[2].other, "Third");
}
