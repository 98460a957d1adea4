// Bodies and colliders joining and leaving the world with their objects; compounds; prefabs and clones.
#include "physics_test_support.h"

using namespace eng;
using namespace physics_test;

namespace {
// Casts a ray straight down from y = 5 and compares the name of the object it reports. When the
// ray hits nothing, && stops before hit.gameObject is read, so a miss answers false like a wrong
// name does.
bool HitsAt(float x, float z, const std::string& name) {
    RaycastHit hit;
    return Physics::Raycast(Ray({x, 5, z}, {0, -1, 0}), hit) && hit.gameObject->name == name;
}
}  // namespace

TEST(World, DeactivatingRemovesAtOnceAndReactivatingRestoresAtTheTransformsPose) {
    PhysicsScene s;
    s.Board();
    auto* g = s.Stone({0, 1, 0}, "Stone");
    s.Steps(10);
    // The count is taken while the stone is in the world, so the later checks compare against it
    // and need no fixed number.
    const int withStone = s.physics.objectCount();
    ASSERT_TRUE(HitsAt(0, 0, "Stone"));
    // No step runs between this call and the two checks below, so the removal has to happen inside
    // SetActive itself.
    g->SetActive(false);
    EXPECT_EQ(s.physics.objectCount(), withStone - 1);
    EXPECT_FALSE(HitsAt(0, 0, "Stone"));
    // Moved while away; it comes back there, at rest, and falls from there.
    g->transform().SetPosition({2, 2, 2});
    // Were the stone still simulated during these steps, it would fall away from the pose just
    // given to it.
    s.Steps(20);
    g->SetActive(true);
    EXPECT_TRUE(HitsAt(2, 2, "Stone")) << "back in the world before the next step";
    EXPECT_EQ(s.physics.objectCount(), withStone);
    // The stone was dropped from y = 1 before it was switched off; the speed it had then must not
    // come back with it.
    EXPECT_EQ(Body(g).velocity(), Vec3(0));
    s.Seconds(2);
    EXPECT_NEAR(g->transform().position().x, 2, 0.02f);
    EXPECT_NEAR(g->transform().position().z, 2, 0.02f);
    EXPECT_NEAR(g->transform().position().y, kStoneHeight / 2, 1e-3f);
}

TEST(World, DestroyRemovesAtOnce) {
    PhysicsScene s;
    s.Board();
    auto* a = s.StoneAt(0, 0, "A");
    auto* b = s.StoneAt(2, 0, "B");
    s.Steps(2);
    const int n = s.physics.objectCount();
    // The count is read again without a step, so the body must leave at the call for the deferred
    // Destroy as well as for DestroyImmediate.
    Destroy(a);
    EXPECT_FALSE(HitsAt(0, 0, "A")) << "gone for physics before the end of the frame";
    EXPECT_EQ(s.physics.objectCount(), n - 1);
    DestroyImmediate(b);
    EXPECT_EQ(s.physics.objectCount(), n - 2);
    // These steps let the deferred destruction finish. Only the board may be left, so a second
    // removal of the same stone would show up in the count.
    s.Steps(5);
    EXPECT_EQ(s.physics.objectCount(), 1);
}

TEST(World, RemovingTheBoardWakesWhatRestsOnIt) {
    PhysicsScene s;
    auto* board = s.Board();
    auto* g = s.StoneAt(0, 0);
    s.Seconds(1);
    // The stone has to be asleep here, or the fall below would not show that losing its support
    // woke it.
    ASSERT_TRUE(Body(g).IsSleeping());
    board->SetActive(false);
    s.Seconds(0.5f);
    // The stone rested at kStoneHeight / 2, so a centre below -0.5 means it dropped through the
    // place the board had held.
    EXPECT_LT(g->transform().position().y, -0.5f);
}

TEST(World, MovingAStaticColliderWakesWhatRestsOnIt) {
    PhysicsScene s;
    auto* board = s.Board();
    auto* g = s.StoneAt(0, 0);
    s.Seconds(1);
    ASSERT_TRUE(Body(g).IsSleeping());
    // The pose is changed through the localPosition member and not by SetPosition, so the world
    // has to notice the move and wake the sleeping stone.
    board->transform().localPosition.y -= 0.5f;
    s.Seconds(1);
    EXPECT_NEAR(g->transform().position().y, kStoneHeight / 2 - 0.5f, 1e-3f);
}

TEST(World, AWorldAddedLaterTakesInTheObjectsThatExist) {
    TempDir dir;
    Engine engine(DescFor(dir));
    auto* board = GameObject::Create("Board");
    // The box is 0.5 thick and centred at -0.25, which puts its top at y = 0 and the stone's
    // resting centre at kStoneHeight / 2.
    board->transform().localPosition = {0, -0.25f, 0};
    board->AddComponent<BoxCollider>()->size = {10, 0.5f, 10};
    auto* g = GameObject::Create("Stone");
    g->transform().localPosition = {0, 1, 0};
    g->AddComponent<CylinderCollider>()->height = kStoneHeight;
    g->AddComponent<Rigidbody>();
    // Both objects are complete before the world exists, so it has to collect them itself instead
    // of being told as each one is created.
    auto& physics = engine.AddSubsystem<PhysicsWorld>();
    engine.RunFrames(100, kStep);
    EXPECT_EQ(physics.objectCount(), 2);
    EXPECT_NEAR(g->transform().position().y, kStoneHeight / 2, 1e-3f);
}

TEST(World, ComponentOrderDoesNotMatter) {
    PhysicsScene s;
    s.Board();
    auto* g = GameObject::Create("BodyFirst");
    g->transform().localPosition = {0, 1, 0};
    // The body comes first and has no shape yet. The collider added next must join this body and
    // not enter the world as a static one.
    g->AddComponent<Rigidbody>();
    auto* c = g->AddComponent<CylinderCollider>();
    c->radius = kStoneRadius;
    c->height = kStoneHeight;
    s.Seconds(1.5f);
    EXPECT_EQ(s.physics.objectCount(), 2) << "one body, not a body and a static collider";
    EXPECT_NEAR(g->transform().position().y, kStoneHeight / 2, 1e-3f);
    EXPECT_EQ(c->attachedRigidbody(), &Body(g));
}

TEST(World, CollidersOnChildrenMakeOneCompoundBody) {
    PhysicsScene s;
    s.Board();
    // A dumbbell: two blocks on children of one body, 1 unit apart, nothing in between.
    auto* g = GameObject::Create("Dumbbell");
    g->transform().localPosition = {0, 0.5f, 0};
    auto* rb = g->AddComponent<Rigidbody>();
    for (float x : {-0.5f, 0.5f}) {
        auto* end = GameObject::Create("End", &g->transform());
        end->transform().localPosition = {x, 0, 0};
        end->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    }
    // Each block is 0.3 high and level with the parent's origin, so the parent and both children
    // should all settle at y = 0.15.
    s.Seconds(2);
    // Four game objects make two physics objects: the board, and one body that holds both blocks.
    EXPECT_EQ(s.physics.objectCount(), 2);
    // It lies level on both blocks.
    EXPECT_NEAR(g->transform().position().y, 0.15f, 1e-3f);
    for (int i = 0; i < 2; ++i) {
        const Transform* end = g->transform().GetChild(i);
        EXPECT_NEAR(end->position().y, 0.15f, 1e-3f);
        // The colliders sit on the children, so the body has to be found on their parent.
        EXPECT_EQ(end->gameObject().GetComponent<Collider>()->attachedRigidbody(), rb);
    }
    // The blocks are centred at -0.5 and 0.5 and reach 0.15 to each side, which leaves a gap from
    // x = -0.35 to 0.35.
    EXPECT_FALSE(HitsAt(0, 0, "Dumbbell")) << "nothing between the blocks";
    // A hit names the object that carries the collider, not the one that carries the body.
    EXPECT_TRUE(HitsAt(0.5f, 0, "End"));
}

TEST(World, ContactOfAChildColliderReachesTheChildAndTheBody) {
    PhysicsScene s;
    s.Board();
    auto* g = GameObject::Create("Body");
    g->transform().localPosition = {0, 1, 0};
    g->AddComponent<Rigidbody>();
    auto* child = GameObject::Create("Foot", &g->transform());
    child->AddComponent<BoxCollider>()->size = {0.5f, 0.2f, 0.5f};
    auto* bodyLog = g->AddComponent<ContactLog>();
    auto* childLog = child->AddComponent<ContactLog>();
    s.Seconds(1.5f);
    EXPECT_GE(bodyLog->CollisionsWith("Board"), 1);
    // The two logs are compared with each other and not with a fixed number, because the foot may
    // touch the board more than once while it settles.
    EXPECT_EQ(bodyLog->CollisionsWith("Board"), childLog->CollisionsWith("Board"));
}

TEST(World, MeshOnAMovingBodyCollidesAsItsHullAndSaysSoOnce) {
    PhysicsScene s;
    s.Board();
    auto* g = GameObject::Create("Crate");
    g->transform().localPosition = {0, 1, 0};
    auto* mesh = g->AddComponent<MeshCollider>();
    // Bits 0, 1 and 2 of i choose the signs of x, y and z, giving the corners of a cube with half
    // side 0.25. For example, i = 5 gives (0.25, -0.25, 0.25).
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({i & 1 ? 0.25f : -0.25f, i & 2 ? 0.25f : -0.25f, i & 4 ? 0.25f : -0.25f});
    // The one triangle uses corners 0, 1 and 2, which all lie on the z = -0.25 face. The crate can
    // only stand like a cube if the hull is built from all the vertices.
    mesh->indices = {0, 1, 2};
    g->AddComponent<Rigidbody>();
    // SetMuted returns the previous setting, which is put back after the run. Lines are still
    // counted while muted, and clearing them first keeps earlier messages out of the count.
    const bool muted = Log::SetMuted(true);
    Log::ClearLines();
    s.Seconds(2);
    g->transform().localScale = {1, 1.01f, 1};  // a rebuild says nothing new
    s.Seconds(1);
    Log::SetMuted(muted);
    EXPECT_EQ(Log::Count("convex hull"), 1);
    // The scaled half height is 0.2525. With a tolerance of 0.002, the unscaled 0.25 would fail,
    // so this also shows that the rebuild took place.
    EXPECT_NEAR(g->transform().position().y, 0.25f * 1.01f, 2e-3f);
}

TEST(World, RemovingTheRigidbodyLeavesItsCollidersStatic) {
    PhysicsScene s;
    auto* g = s.Stone({0, 5, 0});
    s.Steps(10);
    const Vec3 at = g->transform().position();
    // Only the body is destroyed. The collider stays on the object and must go on as a static one,
    // which the ray below confirms.
    Destroy(g->GetComponent<Rigidbody>());
    s.Steps(30);
    // No board is added in this test, so a stone that was still simulated would keep falling, and
    // the exact comparison would catch it.
    EXPECT_EQ(g->transform().position(), at) << "no body: it stays put";
    EXPECT_EQ(g->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject, g);
}

TEST(World, ColliderChangesAndScaleRebuildTheShape) {
    PhysicsScene s;
    s.Board();
    auto* g = s.StoneAt(0, 0);
    s.Seconds(1);
    // The stone is already resting when its height changes, so the new shape has to lift it: half
    // of 0.3 is 0.15.
    g->GetComponent<CylinderCollider>()->height = 0.3f;
    s.Seconds(1);
    EXPECT_NEAR(g->transform().position().y, 0.15f, 1e-3f) << "a thicker stone stands higher";
    // Scale multiplies the collider's own size: height 0.3 becomes 0.6, so the centre rises to
    // 0.3.
    g->transform().localScale = {2, 2, 2};
    s.Seconds(1);
    EXPECT_NEAR(g->transform().position().y, 0.3f, 1e-3f) << "the shape follows the object's scale";
    RaycastHit hit;
    // x = 0.7 is outside the unscaled radius, so hitting the stone here shows that the width grew
    // along with the height.
    ASSERT_TRUE(Physics::Raycast(Ray({0.7f, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject, g) << "scaled radius 0.8";
}

TEST(World, ColliderCentreOffsetsTheShape) {
    PhysicsScene s;
    s.Board();
    auto* post = s.Box("Post", {0.2f, 0.2f, 0.2f}, {0, 0.1f, 0});
    post->GetComponent<Collider>()->center = {2, 0, 0};
    RaycastHit hit;
    // No step runs after the centre is changed, so the query itself has to see the moved shape.
    ASSERT_TRUE(Physics::Raycast(Ray({2, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject, post);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject->name, "Board");
}

TEST(World, StonesFromAPrefabAndTheirClonesCollide) {
    // The prefab names its components by type, so the types are registered before the JSON is
    // read.
    RegisterPhysicsTypes();
    PhysicsScene s;
    s.Board();
    std::string error;
    GameObject* prefab = Resources::PrefabFromJson(R"({
        "name": "Stone",
        "components": [
            {"type": "CylinderCollider", "radius": 0.4, "height": 0.15, "bounciness": 0.9, "friction": 0.2},
            {"type": "Rigidbody", "mass": 12, "drag": 0.5, "freezeRotationY": true}
        ]})",
                                                   "test", &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto* rb = prefab->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 12);
    EXPECT_FLOAT_EQ(rb->drag, 0.5f);
    EXPECT_TRUE(rb->freezeRotationY);
    EXPECT_FLOAT_EQ(prefab->GetComponent<CylinderCollider>()->bounciness, 0.9f);
    // The one object is the board. The prefab's collider and body enter the world only through the
    // copies made below.
    EXPECT_EQ(s.physics.objectCount(), 1) << "a dormant prefab is not in the world";
    // The centres are 1 apart and each radius is 0.4, so the stones start with a gap of 0.2 and
    // the contact counted later comes from the push.
    auto* a = Instantiate(*prefab, Vec3(-1, kStoneHeight / 2, 0), Rotation::identity);
    auto* b = Instantiate(*prefab, Vec3(0, kStoneHeight / 2, 0), Rotation::identity);
    b->name = "B";
    auto* log = a->AddComponent<ContactLog>();
    s.Steps(5);
    EXPECT_FLOAT_EQ(Body(a).mass, 12);
    Body(a).SetVelocity({4, 0, 0});
    s.Seconds(1);
    EXPECT_EQ(log->CollisionsWith("B"), 1);
    // B started at x = 0 and was given no velocity, so it can only have got this far by being
    // struck.
    EXPECT_GT(b->transform().position().x, 0.5f);
    // The type names are what prefab files use.
    for (const char* type : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
                             "CylinderCollider", "MeshCollider"})
        EXPECT_TRUE(ComponentTypes::Has(type)) << type;
}

TEST(World, CapsuleLiesOnItsSide) {
    PhysicsScene s;
    s.Board();
    auto* g = GameObject::Create("Capsule");
    g->transform().localPosition = {0, 1, 0};
    // The quarter turn about z lays the capsule's long axis along x. It then rests on its side,
    // with its centre one radius, 0.25, above the board.
    g->transform().localRotation = Rotation::Euler(0, 0, 90);
    auto* c = g->AddComponent<CapsuleCollider>();
    c->radius = 0.25f;
    c->height = 1.5f;
    g->AddComponent<Rigidbody>();
    s.Seconds(3);
    EXPECT_NEAR(g->transform().position().y, 0.25f, 2e-3f);
    RaycastHit hit;
    // An upright capsule would reach only 0.25 from its centre, so a hit at x = 0.7 shows that it
    // is lying down.
    ASSERT_TRUE(Physics::Raycast(Ray({0.7f, 5, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject, g) << "it reaches 0.75 along x";
}
