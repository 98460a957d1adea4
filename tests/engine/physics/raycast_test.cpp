// Ray casts: nearest hit, layers, triggers, rays from inside, maximum distance, all hits in order.
#include <limits>

#include "physics_test_support.h"

using namespace eng;
using namespace physics_test;

namespace {

// Rays are cast into one small scene, rebuilt for every fixture test, and the object, distance and
// order they report are compared with values worked out from the sizes and positions set there.
// The first test walks a table of cases, the second lists all hits along one ray. The next adds,
// moves and relayers a box between casts without stepping, so queries have to pick up such changes
// by themselves. The last test leaves the fixture out because it needs an engine without a physics
// world.
constexpr float kNone = -1;

/// Board (top at y = 0); stones on layer 0 and on the ignored layer 2; a trigger zone; a box on layer 5;
/// a flat mesh square at y = 1 over x in [8, 10].
struct RayScene : ::testing::Test {
    PhysicsScene s;
    GameObject* near = nullptr;
    void SetUp() override {
        s.Board(30);
        near = s.StoneAt(0, 0, "Near");
        s.StoneAt(2, 0, "Hidden")->layer = 2;
        // The unit cube is centred at (4, 0.5, 0), so it spans x 3.5 to 4.5 and y 0 to 1. That
        // gives distance 4 from y = 5 and 3.5 from x = 0.
        s.Box("Zone", {1, 1, 1}, {4, 0.5f, 0})->GetComponent<Collider>()->isTrigger = true;
        s.Box("Marker", {1, 1, 1}, {-3, 0.5f, 0})->layer = 5;
        s.StoneAt(6, 0, "Far");
        auto* mesh = GameObject::Create("Mesh");
        auto* mc = mesh->AddComponent<MeshCollider>();
        // Counter-clockwise seen from above: the faces look up.
        mc->vertices = {{8, 1, -1}, {10, 1, -1}, {10, 1, 1}, {8, 1, 1}};
        // The edges from vertex 0 to 2 and from 0 to 1 are (2, 0, 2) and (2, 0, 0), with cross
        // product (0, 4, 0), which points up. Swapping two indices would turn a face down, and the
        // ray from above would pass through it.
        mc->indices = {0, 2, 1, 0, 3, 2};
    }
};

struct RayCase {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    // Bit n admits layer n: 1u << 5 leaves only Marker, while ~0u also lets in layer 2.
    uint32_t mask;
    const char* expected;  ///< nullptr: no hit
    // Read only when a hit is expected; it also yields the expected hit point along the ray.
    float distance;
};

}  // namespace

TEST_F(RayScene, NearestHitThroughTheLayerTable) {
    const float top = kStoneHeight;
    // Distances follow from the board's top at y = 0. The 4.8 and 4.9 limits bracket the hit at 5
    // - top, so those two rows need a stone height of at least 0.1 and below 0.2.
    const RayCase cases[] = {
        {"down onto the board",
         {-1.5f, 5, 2},
         {0, -1, 0},
         kInfinity,
         Physics::DefaultRaycastLayers,
         "Board",
         5},
        {"down onto a stone",
         {0, 5, 0},
         {0, -1, 0},
         kInfinity,
         Physics::DefaultRaycastLayers,
         "Near",
         5 - top},
        {"layer 2 is skipped", {2, 5, 0}, {0, -1, 0}, kInfinity, Physics::DefaultRaycastLayers, "Board", 5},
        {"layer 2 when asked for", {2, 5, 0}, {0, -1, 0}, kInfinity, ~0u, "Hidden", 5 - top},
        {"a trigger counts", {4, 5, 0}, {0, -1, 0}, kInfinity, Physics::DefaultRaycastLayers, "Zone", 4},
        {"from inside a stone",
         {0, top / 2, 0},
         {1, 0, 0},
         kInfinity,
         Physics::DefaultRaycastLayers,
         "Zone",
         3.5f},
        {"from inside a box",
         {-3, 0.5f, 0},
         {0, -1, 0},
         kInfinity,
         Physics::DefaultRaycastLayers,
         "Board",
         0.5f},
        {"short of the stone", {0, 5, 0}, {0, -1, 0}, 4.8f, Physics::DefaultRaycastLayers, nullptr, kNone},
        {"just reaching it", {0, 5, 0}, {0, -1, 0}, 4.9f, Physics::DefaultRaycastLayers, "Near", 5 - top},
        {"only layer 5", {-3, 5, 0}, {0, -1, 0}, kInfinity, 1u << 5, "Marker", 4},
        {"all but layer 5", {-3, 5, 0}, {0, -1, 0}, kInfinity, ~(1u << 5), "Board", 5},
        {"a mesh from above", {9, 5, 0}, {0, -1, 0}, kInfinity, Physics::DefaultRaycastLayers, "Mesh", 4},
        {"a mesh from below",
         {9, 0.5f, 0},
         {0, 1, 0},
         kInfinity,
         Physics::DefaultRaycastLayers,
         nullptr,
         kNone},
        {"into the sky", {0, 5, 0}, {0, 1, 0}, kInfinity, Physics::DefaultRaycastLayers, nullptr, kNone},
        {"zero length", {0, 5, 0}, {0, -1, 0}, 0, Physics::DefaultRaycastLayers, nullptr, kNone},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ray ray(c.origin, c.direction);
        RaycastHit hit;
        const bool got = Physics::Raycast(ray, hit, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(got) << "hit " << (got ? hit.gameObject->name : "");
            continue;
        }
        // The lines below dereference the hit, so a miss has to end the test here, and the
        // remaining rows are then not run.
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.gameObject->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        // Uses the table's distance rather than the reported one, so a wrong point cannot hide
        // behind an equally wrong distance.
        EXPECT_NEAR(glm::length(hit.point - ray.GetPoint(c.distance)), 0, 2e-3f);
        EXPECT_EQ(hit.collider->gameObject(), hit.gameObject);
        EXPECT_EQ(hit.transform, &hit.gameObject->transform());
        EXPECT_EQ(hit.rigidbody, hit.gameObject->GetComponent<Rigidbody>());
        EXPECT_NEAR(glm::length(hit.normal), 1, 1e-4f);
        // A ray straight down on the board gives (0, 1, 0) · (0, -1, 0) = -1; a normal pointing
        // away from the ray's origin would give a positive value.
        EXPECT_LT(glm::dot(hit.normal, ray.direction), 0) << "the normal faces the ray";
    }
}

TEST_F(RayScene, RaycastAllListsEachColliderOnceNearestFirst) {
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.gameObject->name);
        return out;
    };
    // At half a stone's height the ray runs through the stones and both boxes, but stays above the
    // board and below the mesh at y = 1.
    const Ray along({-5, kStoneHeight / 2, 0}, {1, 0, 0});
    auto hits = Physics::RaycastAll(along);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"Marker", "Near", "Zone", "Far"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    EXPECT_NEAR(hits[0].distance, 1.5f, 2e-3f);
    // Seven units from x = -5 end at x = 2, short of the zone's near face at 3.5. Hidden stands at
    // x = 2 but is left out by the default mask.
    EXPECT_EQ(names(Physics::RaycastAll(along, 7)), (std::vector<std::string>{"Marker", "Near"}));
    EXPECT_EQ(names(Physics::RaycastAll(along, kInfinity, ~0u)),
              (std::vector<std::string>{"Marker", "Near", "Hidden", "Zone", "Far"}));
    // A ray along the mesh's plane from above it crosses both its triangles: still one hit.
    EXPECT_EQ(names(Physics::RaycastAll(Ray({9, 5, 0.5f}, {0, -1, 0}))),
              (std::vector<std::string>{"Mesh", "Board"}));
}

TEST_F(RayScene, SeesCollidersAddedOrMovedSinceTheLastStep) {
    RaycastHit hit;
    auto* late = s.Box("Late", {1, 1, 1}, {-6, 0.5f, 5});
    ASSERT_TRUE(Physics::Raycast(Ray({-6, 5, 5}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject, late);
    late->transform().SetPosition({-6, 0.5f, -5});
    ASSERT_TRUE(Physics::Raycast(Ray({-6, 5, -5}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject, late);
    // The old place has to be empty as well, otherwise a stale copy of the box would still answer
    // there.
    ASSERT_TRUE(Physics::Raycast(Ray({-6, 5, 5}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject->name, "Board");
    // A layer change counts at once too.
    late->layer = Physics::IgnoreRaycastLayer;
    ASSERT_TRUE(Physics::Raycast(Ray({-6, 5, -5}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject->name, "Board");
}

TEST_F(RayScene, ChildColliderOfABodyReportsTheBodyAndItsOwnLayer) {
    auto* stone = s.StoneAt(-6, -5, "Carrier");
    auto* cap = GameObject::Create("Cap", &stone->transform());
    cap->transform().localPosition = {0, 0.3f, 0};
    cap->AddComponent<SphereCollider>()->radius = 0.1f;
    s.Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-6, 5, -5}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject, cap);
    EXPECT_EQ(hit.rigidbody, &Body(stone));
    // The sphere's centre is 0.3 above the stone's centre, which rests at half the stone height,
    // and its top is 0.1 higher still.
    EXPECT_NEAR(hit.distance, 5 - kStoneHeight / 2 - 0.3f - 0.1f, 3e-3f);
    // Only the child changes layer, so the ray now passes through the cap and reaches the stone
    // below it.
    cap->layer = Physics::IgnoreRaycastLayer;
    ASSERT_TRUE(Physics::Raycast(Ray({-6, 5, -5}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.gameObject, stone);
}

TEST(Raycast, WithoutAPhysicsWorldHitsNothingAndSaysSo) {
    TempDir dir;
    Engine engine(DescFor(dir));
    // The previous setting is kept and put back at the end, because muting would otherwise carry
    // over into later tests.
    const bool muted = Log::SetMuted(true);
    Log::ClearLines();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit));
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 5, 0}, {0, -1, 0})).empty());
    // Two queries were made above, yet exactly one line with this text is expected.
    EXPECT_EQ(Log::Count("physics: Raycast without a PhysicsWorld"), 1);
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    Log::SetMuted(muted);
}
