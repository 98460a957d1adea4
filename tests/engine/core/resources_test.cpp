/*
 * Exercises loading through Resources: JSON into a record, text at once or on a later frame, and
 * prefabs into object trees. Tests that load by path first write the file with Put into a
 * temporary resource folder, which the engine built in SetUp is given, and then ask for it without
 * its extension. Those loads explain a failure through the log, while PrefabFromJson takes the
 * JSON text directly and hands its reason back in a string.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/record_types.h"
#include "test_support.h"

using namespace eng;

namespace {
using sftest::Holder;
using sftest::Record;

struct ResourcesTest : ::testing::Test {
    // Declared before the engine, so that the engine is destroyed first, while both folder objects
    // still exist.
    TempDir data, res;
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        engine = std::make_unique<Engine>(EngineDesc{.dataDir = data.str(), .resourceDir = res.str()});
    }
    // Parent folders are made first because an ofstream does not create them. The stream is a
    // temporary, so it is closed by the end of its statement and the text can be read by the load
    // that follows.
    void Put(const std::string& rel, const std::string& text) {
        auto p = res.path / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
};
}  // namespace

TEST_F(ResourcesTest, RecordKeepsDefaultsForAbsentKeysAndIgnoresExtraOnes) {
    // The JSON has no "limit" and no "title", so the 30 and "none" expected below can only be the
    // record's own defaults. A three-number array fills the Vec3.
    Put("Stage/stage1.json",
        R"({"mapNumber": 2, "coords": [{"x": 1.5, "z": -2}], "unknown": [1,2], "offset": [1,2,3]})");
    auto r = Resources::LoadRecord<Record>("Stage/stage1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mapNumber, 2);
    EXPECT_EQ(r->limit, 30);
    EXPECT_EQ(r->title, "none");
    ASSERT_EQ(r->coords.size(), 1u);
    EXPECT_FLOAT_EQ(r->coords[0].x, 1.5f);
    EXPECT_EQ(r->offset, Vec3(1, 2, 3));
}

TEST_F(ResourcesTest, TypeErrorFailsTheLoadNamingFileAndKey) {
    struct Case {
        const char* json;
        // The path the log must mention; a fault inside an array carries its index, so a bad x in
        // the first element is coords[0].x.
        const char* key;
    } cases[] = {
        {R"({"mapNumber": "two"})", "mapNumber"},
        {R"({"limit": true})", "limit"},
        {R"({"coords": [{"x": "a"}]})", "coords[0].x"},
        {R"({"coords": {}})", "coords"},
        {R"({"flag": 1})", "flag"},
        {R"({"offset": [1, 2]})", "offset"},
    };
    for (auto& c : cases) {
        Put("Stage/bad.json", c.json);
        // Each case reuses the same file name, so lines of the previous case must go or they could
        // satisfy the check for "Stage/bad".
        Log::ClearLines();
        // Muted lines are still recorded, as the Contains checks rely on. The returned state is
        // put back afterwards, so the muting does not spread to later code.
        bool m = Log::SetMuted(true);
        auto r = Resources::LoadRecord<Record>("Stage/bad");
        Log::SetMuted(m);
        EXPECT_FALSE(r) << c.json;
        EXPECT_TRUE(Log::Contains("Stage/bad")) << c.json;
        EXPECT_TRUE(Log::Contains(c.key))
            << c.json << " -> " << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    }
}

TEST_F(ResourcesTest, MissingResourceIsAbsentWithALogLineAndPathsCannotEscape) {
    Log::ClearLines();
    bool m = Log::SetMuted(true);
    EXPECT_FALSE(Resources::LoadText("Stage/stage99"));
    EXPECT_FALSE(Resources::LoadText("../etc/passwd"));
    Log::SetMuted(m);
    EXPECT_TRUE(Log::Contains("Stage/stage99"));
}

TEST_F(ResourcesTest, AsyncLoadDeliversOnALaterFrame) {
    Put("Text/hello.txt", "hi");
    struct User : ComponentT<User> {
        SF_COMPONENT(User)
      public:
        std::optional<std::string> got;
        bool finished = false;
        Routine Co() {
            got = co_await Resources::LoadTextAsync("Text/hello");
            finished = true;
        }
    };
    auto* u = GameObject::Create("u")->AddComponent<User>();
    u->StartCoroutine(u->Co());
    // StartCoroutine has already run Co up to its co_await here, so a false flag shows that the
    // load did not finish within the call.
    EXPECT_FALSE(u->finished);
    engine->RunFrames(2);
    EXPECT_TRUE(u->finished);
    // A failed load would leave the optional empty; value_or turns that into a failed comparison
    // instead of an exception.
    EXPECT_EQ(u->got.value_or(""), "hi");
}

TEST_F(ResourcesTest, PrefabLoadsAsDormantTemplateAndInstantiates) {
    // Components are looked up by the "type" string, so Holder has to be registered before a
    // prefab that names it is loaded. An unregistered type fails the load, as NoSuchThing does
    // below.
    ComponentTypes::Register<Holder>();
    // The target is given by name and refers to a child that appears later in the same JSON, so it
    // can be resolved only once the children are known.
    Put("MapParts/Thing.json", R"({"name": "Thing", "tag": "Al", "components": [{"type": "Holder", "power": 5,
        "target": "Tip"}], "children": [{"name": "Tip", "position": [0, 1, 0]}]})");
    GameObject* tmpl = Resources::LoadPrefab("MapParts/Thing");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Thing"), nullptr) << "templates are not scene objects";
    EXPECT_EQ(Resources::LoadPrefab("MapParts/Thing"), tmpl) << "cached";
    GameObject* g = Instantiate(*tmpl, Vec3(2, 0, 0), Rotation::identity);
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_EQ(g->tag, "Al");
    auto* h = g->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->power, 5);
    ASSERT_NE(h->target.Get(), nullptr);
    EXPECT_EQ(h->target->name, "Tip");
    // Shows that the copy's target is the copy's own child: the root at (2, 0, 0) plus the child's
    // local (0, 1, 0) gives (2, 1, 0), whereas the dormant template was not moved.
    EXPECT_EQ(h->target->transform().position(), Vec3(2, 1, 0));

    Put("MapParts/Bad.json", R"({"name": "Bad", "components": [{"type": "Holder", "power": "x"}]})");
    Put("MapParts/Unknown.json", R"({"name": "U", "components": [{"type": "NoSuchThing"}]})");
    bool m = Log::SetMuted(true);
    EXPECT_EQ(Resources::LoadPrefab("MapParts/Bad"), nullptr);
    EXPECT_EQ(Resources::LoadPrefab("MapParts/Unknown"), nullptr);
    Log::SetMuted(m);
    // Component errors are named by type and field, not by the field alone.
    EXPECT_TRUE(Log::Contains("Holder.power"));
    EXPECT_TRUE(Log::Contains("NoSuchThing"));
}

TEST_F(ResourcesTest, MalformedPrefabsFailWithAReasonInsteadOfThrowing) {
    ComponentTypes::Register<Holder>();
    const char* cases[] = {
        // found by fuzzing: a child whose name is not a string
        R"({"name":"A","components":[{"type":"Holder","target":"B"}],"children":[{"name":[{"type":"Holder"}]}]})",
        R"({"name": 5})",
        R"({"name": "A", "children": {}})",
        R"({"name": "A", "components": [{"type": 3}]})",
        R"({"name": "A", "tag": [], "layer": "x"})",
        R"({"name": "A", "components": [{"type": "Holder", "target": "Nowhere"}]})",
        R"([1, 2])",
    };
    for (const char* text : cases) {
        std::string why;
        bool m = Log::SetMuted(true);
        // The reason comes back through the last argument, so each case starts with a fresh string
        // and must fill it.
        GameObject* g = Resources::PrefabFromJson(text, "case", &why);
        Log::SetMuted(m);
        EXPECT_EQ(g, nullptr) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    // Some cases go wrong only after a valid root name or component, so objects made by then must
    // be gone too. No frame is run before the count, so the cleanup cannot be left to a later one.
    EXPECT_EQ(engine->liveObjectCount(), 0) << "a failed prefab leaves nothing behind";
}

// Each nesting level is a call: a tree 20,000 deep would overflow the stack. The depth is limited with a
// clear reason, and a tree at the limit still loads.
TEST_F(ResourcesTest, APrefabNestedDeeperThanTheLimitFailsInsteadOfOverflowing) {
    // Wraps one leaf in levels - 1 parents, so nested(3) gives two openings, the leaf and two
    // closings, three objects deep. It uses a loop, so building the text does not itself recurse.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 1; i < levels; ++i) {
            open += R"({"name": "N", "children": [)";
            close += "]}";
        }
        return open + R"({"name": "Leaf"})" + close;
    };
    // One level past the limit pins the exact boundary.
    for (int levels : {Resources::kMaxPrefabDepth + 1, 20000}) {
        std::string why;
        EXPECT_EQ(Resources::PrefabFromJson(nested(levels), "deep", &why), nullptr) << levels;
        // The expected text spells out 64, so it has to change together with the limit. Only the
        // first 200 characters are printed on failure.
        EXPECT_NE(why.find("objects nested deeper than 64 levels"), std::string::npos) << why.substr(0, 200);
    }
    EXPECT_EQ(engine->liveObjectCount(), 0);
    std::string why;
    GameObject* g = Resources::PrefabFromJson(nested(Resources::kMaxPrefabDepth), "deep", &why);
    ASSERT_NE(g, nullptr) << why;
    int depth = 1;
    // Counting starts at 1 for the root and follows first children down, which proves that the
    // tree was built in full and not cut short.
    for (Transform* t = &g->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, Resources::kMaxPrefabDepth);
}

// Numbers that no float holds and a rotation of no length are load errors naming the key; a quaternion
// of another length is taken for the rotation it points at.
TEST_F(ResourcesTest, NumbersAFloatCannotHoldAndZeroQuaternionsFailTheLoad) {
    ComponentTypes::Register<Holder>();
    // 1e39 and -1e300 are valid doubles but lie beyond the largest float, about 3.4e38. The
    // expected text starts with the name passed to PrefabFromJson, then the object's name and the
    // key, as in deep/A.position.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "A", "position": [0, 1e39, 0]})", "deep/A.position: the number is too large"},
        {R"({"name": "A", "scale": {"x": -1e300}})", "deep/A.scale.x: the number is too large"},
        {R"({"name": "A", "rotation": {"x": 0, "y": 0, "z": 0, "w": 0}})",
         "deep/A.rotation: a zero quaternion is no rotation"},
        {R"({"name": "A", "components": [{"type": "Holder", "power": 1e39}]})",
         "Holder.power: the number is too large"},
    };
    for (const auto& [text, said] : cases) {
        std::string why;
        EXPECT_EQ(Resources::PrefabFromJson(text, "deep", &why), nullptr) << text;
        EXPECT_NE(why.find(said), std::string::npos) << why;
    }
    std::string why;
    GameObject* g = Resources::PrefabFromJson(
        R"({"name": "A", "rotation": {"x": 0, "y": 0, "z": 0, "w": 2}})", "deep", &why);
    ASSERT_NE(g, nullptr) << why;
    // The quaternion was given with length 2 (w = 2), so a length of 1 shows that it was
    // normalized on loading.
    EXPECT_NEAR(glm::length(glm::vec4(g->transform().localRotation.x, g->transform().localRotation.y,
                                      g->transform().localRotation.z, g->transform().localRotation.w)),
                1.0f, 1e-6f);
}
