// Trigger volumes: overlaps reported once per entry to both sides, no contact response.
#include "physics_test_support.h"

using namespace eng;
using namespace physics_test;

namespace {

/// The game's layout: a board, a floor trigger volume below it, and a catcher below that.
struct FloorScene {
    PhysicsScene s;
    GameObject* board;
    GameObject* floor;
    ContactLog* floorLog;
    FloorScene() {
        board = s.Board();
        floor = s.Box("Floor", {30, 2, 30}, {0, -3, 0});
        floor->GetComponent<Collider>()->isTrigger = true;
        floorLog = floor->AddComponent<ContactLog>();
        s.Box("Catcher", {30, 1, 30}, {0, -6, 0});
    }
};

}  // namespace

TEST(Triggers, StoneSlidingOffTheEdgeEntersTheFloorOnceAndAgainAfterLeaving) {
    FloorScene f;
    auto* stone = f.s.StoneAt(3.5f, 0, "Stone");
    auto* stoneLog = stone->AddComponent<ContactLog>();
    f.s.Seconds(0.5f);
    Body(stone).SetVelocity({4, 0, 0});
    f.s.Seconds(4);
    // It went over the edge, through the volume without touching it, and rests on the catcher.
    EXPECT_NEAR(stone->transform().position().y, -5.5f + kStoneHeight / 2, 0.01f);
    EXPECT_EQ(f.floorLog->TriggersWith("Stone"), 1);
    EXPECT_EQ(stoneLog->TriggersWith("Floor"), 1);
    EXPECT_EQ(stoneLog->CollisionsWith("Floor"), 0) << "a trigger has no contacts";
    EXPECT_EQ(f.floorLog->collisions.size(), 0u);

    // Lifted out above the volume and dropped again: a second entry.
    stone->transform().SetPosition({8, 1, 0});
    f.s.Seconds(3);
    EXPECT_EQ(f.floorLog->TriggersWith("Stone"), 2);
    EXPECT_EQ(stoneLog->TriggersWith("Floor"), 2);
}

TEST(Triggers, StoneRestingInsideAVolumeDoesNotEnterAgain) {
    PhysicsScene s;
    s.Board();
    auto* zone = s.Box("Zone", {2, 1, 2}, {0, 0.5f, 0});
    zone->GetComponent<Collider>()->isTrigger = true;
    auto* log = zone->AddComponent<ContactLog>();
    s.Stone({0, 0.3f, 0}, "Inside");
    s.Seconds(5);
    EXPECT_EQ(log->TriggersWith("Inside"), 1);
}

TEST(Triggers, TriggersIgnoreEachOtherAndStaticColliders) {
    PhysicsScene s;
    auto* board = s.Board();
    auto* boardLog = board->AddComponent<ContactLog>();
    auto* a = s.Box("ZoneA", {2, 2, 2}, {0, 0, 0});
    auto* b = s.Box("ZoneB", {2, 2, 2}, {0.5f, 0, 0});
    a->GetComponent<Collider>()->isTrigger = true;
    b->GetComponent<Collider>()->isTrigger = true;
    auto* aLog = a->AddComponent<ContactLog>();
    s.Seconds(1);
    EXPECT_TRUE(aLog->triggers.empty());
    EXPECT_TRUE(boardLog->triggers.empty()) << "a static trigger overlapping the static board";
}

TEST(Triggers, KinematicBodyAndATriggerOnAMovingBodyAreNoticed) {
    PhysicsScene s;
    s.Board();
    auto* zone = s.Box("Zone", {1, 1, 1}, {0, 0.5f, 0});
    zone->GetComponent<Collider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    // A kinematic paddle swept through the zone.
    auto* paddle = s.Box("Paddle", {0.3f, 0.3f, 0.3f}, {-3, 0.5f, 0});
    paddle->AddComponent<Rigidbody>()->isKinematic = true;
    // A stone carrying a sensor trigger on a child object, sliding past a static post.
    auto* stone = s.StoneAt(-3, 3, "Stone");
    auto* sensor = GameObject::Create("Sensor", &stone->transform());
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->size = {1.5f, 0.5f, 1.5f};
    sensorBox->isTrigger = true;
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    // The post is within the sensor's reach of the stone's path, but clear of the stone itself.
    s.Box("Post", {0.2f, 1, 0.2f}, {0, 0.5f, 3.6f});
    s.Steps(2);
    EXPECT_EQ(sensorBox->attachedRigidbody(), &Body(stone));
    Body(stone).SetVelocity({6, 0, 0});
    for (int i = 0; i < 120; ++i) {
        paddle->transform().localPosition.x += 0.05f;
        s.Steps(1);
    }
    EXPECT_EQ(zoneLog->TriggersWith("Paddle"), 1);
    EXPECT_EQ(sensorLog->TriggersWith("Post"), 1);
    EXPECT_EQ(sensorLog->TriggersWith("Board"), 1);
    EXPECT_EQ(sensorLog->TriggersWith("Stone"), 0) << "a body's own trigger does not see the body";
    EXPECT_GT(stone->transform().position().x, 0) << "the sensor does not stop the stone";
}
