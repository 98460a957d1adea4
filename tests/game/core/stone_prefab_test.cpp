// Stone templates are edited by people: a value that would break play fails the load naming its key,
// while the tuning record's values outside their ranges are still pulled in by the stone itself.
#include "game/core/stone_prefab.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "play_table.h"
#include "support/temp_dir.h"

namespace {

// Parses the stone file from the source tree anew on each call, so a test can damage its copy
// without touching the file or another case's data.
eng::Json ShippedStone(const char* file) {
    std::ifstream in(std::string(STONEFLICK_SOURCE_DIR "/resources/MapParts/") + file);
    std::stringstream ss;
    ss << in.rdbuf();
    return eng::Json::parse(ss.str());
}
// Returns a reference into node, so assigning through it edits the template in place. The first
// component of the type is taken, and a missing one throws, so that a case cannot go on with a
// template it did not damage.
eng::Json& Component(eng::Json& node, const std::string& type) {
    for (auto& c : node["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type);
}

class StonePrefabTest : public PlayTableTest {
  protected:
    /// The problem StonePrefabProblem finds in `prefab`, or the load error when the JSON itself fails.
    std::string Problem(const eng::Json& prefab) {
        std::string why;
        // A template that fails to load gives no prefab, only the reason; the load: prefix keeps
        // this apart from values that load but are then found unfit. The fixed path heads the
        // messages whichever file is being checked.
        eng::GameObject* g = eng::Resources::PrefabFromJson(prefab.dump(), "MapParts/PlayerAl", &why);
        if (!g) return "load: " + why;
        std::string problem = StonePrefabProblem(*g, "MapParts/PlayerAl");
        eng::DestroyImmediate(g);
        return problem;
    }
};

TEST_F(StonePrefabTest, TheShippedStonesAreFit) {
    for (const char* file : {"PlayerAl.json", "EnemyAl.json", "DuelGoStone.json", "DuelJanggiPiece.json"})
        EXPECT_EQ(Problem(ShippedStone(file)), "") << file;
}

TEST_F(StonePrefabTest, ValuesThatBreakPlayAreNamedWithTheirKey) {
    // The text in said is searched for inside the message, so a case may give just its middle or
    // leave out the limits.
    struct Case {
        const char* name;
        std::function<void(eng::Json&)> damage;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"radius 0", [](eng::Json& j) { Component(j, "CylinderCollider")["radius"] = 0; },
         "MapParts/PlayerAl/PlayerAl.CylinderCollider.radius: 0 is outside 0.01 to 100"},
        {"height beyond a sane size", [](eng::Json& j) { Component(j, "CylinderCollider")["height"] = 5000; },
         "PlayerAl.CylinderCollider.height: 5000 is outside 0.01 to 100"},
        {"negative radius", [](eng::Json& j) { Component(j, "CylinderCollider")["radius"] = -0.4; },
         "CylinderCollider.radius: -0.4 is outside"},
        {"bounce that gains energy", [](eng::Json& j) { Component(j, "CylinderCollider")["bounciness"] = 3; },
         "CylinderCollider.bounciness: 3 is outside 0 to 1"},
        {"scale 0",
         [](eng::Json& j) {
             j["scale"] = {1, 0, 1};
         },
         "MapParts/PlayerAl/PlayerAl.scale.y: 0 is outside"},
        {"a child's scale 0",
         [](eng::Json& j) {
             // Only x is zero here, and the message must name the child Mesh and not the stone
             // above it.
             j["children"][0]["scale"] = {0, 0.1, 0.8};
         },
         "MapParts/PlayerAl/PlayerAl/Mesh.scale.x: 0 is outside 0.001 to 1000"},
        {"far away",
         [](eng::Json& j) {
             j["position"] = {0, 0, 1e6};
         },
         "PlayerAl.position.z: 1e+06 is outside"},
        {"negative angular drag", [](eng::Json& j) { Component(j, "Rigidbody")["angularDrag"] = -5; },
         "PlayerAl.Rigidbody.angularDrag: -5 is outside 0 to 100"},
        {"zero quaternion",
         [](eng::Json& j) {
             // Refused while loading, before StonePrefabProblem sees a prefab, hence the load: in
             // the expected text.
             j["rotation"] = {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 0}};
         },
         "load: MapParts/PlayerAl/PlayerAl.rotation: a zero quaternion is no rotation"},
        {"a number no float holds", [](eng::Json& j) { Component(j, "CylinderCollider")["radius"] = 1e39; },
         "load: MapParts/PlayerAl/PlayerAl: CylinderCollider.radius: the number is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages a fresh copy; on a shared one the earlier faults would stay and could
        // be reported first.
        eng::Json j = ShippedStone("PlayerAl.json");
        c.damage(j);
        const std::string problem = Problem(j);
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
    }
}

// The template is refused as a whole, with the load error in the log; tuning values outside their ranges
// are no load error: the stone clamps them (with a warning) when it wakes.
TEST_F(StonePrefabTest, LoadingRefusesABrokenTemplateAndLeavesTheTuningToTheStone) {
    sftest::TempDir res;
    std::filesystem::create_directories(res.path / "MapParts");
    eng::Json broken = ShippedStone("PlayerAl.json");
    Component(broken, "CylinderCollider")["radius"] = 0;
    // The stream is a temporary that closes with the statement, so the file is complete before
    // LoadStonePrefab looks for it.
    std::ofstream(res.path / "MapParts" / "Broken.json") << broken.dump();
    eng::Json tuned = ShippedStone("PlayerAl.json");
    Component(tuned, "Al")["obj_stat"]["shotPower"] = 1e6;
    Component(tuned, "Al")["obj_stat"]["mass"] = 0;
    std::ofstream(res.path / "MapParts" / "Tuned.json") << tuned.dump();
    engine->SetResourceDir(res.str());
    // The load error and the warnings are expected here, so the log is muted and its former state
    // put back below. Log::Contains still finds lines written while muted.
    const bool muted = eng::Log::SetMuted(true);

    EXPECT_EQ(LoadStonePrefab("MapParts/Broken"), nullptr);
    EXPECT_TRUE(
        eng::Log::Contains("prefab 'MapParts/Broken' could not be loaded: "
                           "MapParts/Broken/PlayerAl.CylinderCollider.radius: 0 is "
                           "outside 0.01 to 100"));

    eng::GameObject* prefab = LoadStonePrefab("MapParts/Tuned");
    ASSERT_NE(prefab, nullptr);
    // The clamping happens on the instance as it wakes, so the values are read from the copy:
    // shotPower 1000000 comes down to the maximum, and mass 0 goes up to the minimum.
    Al* al = eng::Instantiate(*prefab)->GetComponent<Al>();
    eng::Log::SetMuted(muted);
    EXPECT_FLOAT_EQ(al->obj_stat.shotPower, AlStat::kShotPowerMax);
    EXPECT_FLOAT_EQ(al->obj_stat.mass, AlStat::kMassMin);
    EXPECT_TRUE(eng::Log::Contains("shotPower 1000000.000000 is outside"));
}

}  // namespace
