/*
 * Checks loading and unloading scenes over several frames. SetUp registers two scenes as functions
 * that create their objects; a load is requested by name and returns an operation, which moves on
 * as the engine runs frames. Tests poll that operation or await it in a routine, then look at the
 * scene list, the active scene and the objects found by name.
 */
#include <gtest/gtest.h>

#include "test_support.h"

using namespace eng;

namespace {
struct Marker : ComponentT<Marker> {
    SF_COMPONENT(Marker)
  public:
    // Static, so it outlives a test; SetUp resets it to keep the counts independent.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};
struct SceneTest : ::testing::Test, EngineFixture {
    void SetUp() override {
        Marker::awakes = 0;
        SceneManager::Register("A", [](Scene&) { GameObject::Create("inA")->AddComponent<Marker>(); });
        SceneManager::Register("B", [](Scene&) {
            auto* g = GameObject::Create("inB");
            GameObject::Create("childB", &g->transform());
        });
    }
};
}  // namespace

TEST_F(SceneTest, AsyncLoadReportsProgressAndWakesObjectsOnCompletion) {
    EXPECT_FALSE(SceneManager::IsLoading("A"));
    auto op = SceneManager::LoadSceneAsync("A");
    EXPECT_TRUE(SceneManager::IsLoading("A"));
    EXPECT_FALSE(SceneManager::IsLoading("B"));
    // Below any real progress, so the first comparison holds even at 0.
    float last = -1;
    int frames = 0;
    // The frame cap turns a load that never completes into a failed assertion instead of an
    // endless loop.
    while (!op->isDone() && frames < 20) {
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        EXPECT_EQ(Marker::awakes, 0) << "objects must not wake before the load completes";
        engine.RunFrame(1 / 60.0f);
        ++frames;
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    // A load finished in a single frame would leave no progress to observe.
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(SceneManager::IsLoading("A"));
    EXPECT_EQ(Marker::awakes, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    EXPECT_NE(GameObject::Find("inA"), nullptr);
}

TEST_F(SceneTest, EnumerationActiveSceneAndUnload) {
    auto a = SceneManager::LoadSceneAsync("A");
    auto b = SceneManager::LoadSceneAsync("B");
    std::vector<std::string> loaded;
    // Added after both loads were requested but before a frame has run, and it still hears of
    // both.
    SceneManager::AddSceneLoaded([&](Scene& s) { loaded.push_back(s.name); });
    engine.RunUntil([&] { return a->isDone() && b->isDone(); }, 1);
    // Scenes finish in the order they were requested, which also decides their index and makes A
    // the active one.
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(0).name, "A");
    EXPECT_EQ(SceneManager::GetSceneAt(1).name, "B");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    auto u = SceneManager::UnloadSceneAsync("A");
    engine.RunUntil([&] { return u->isDone(); }, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");  // first remaining becomes active
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("childB"), nullptr);
    // New loose objects go into the active scene.
    auto* g = GameObject::Create("late");
    EXPECT_EQ(g->sceneId(), SceneManager::GetActiveScene().id);
}

TEST_F(SceneTest, UnknownNameLogsAndFails) {
    bool m = Log::SetMuted(true);
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // A failed load must still become done, or code waiting for it would never go on; the failure
    // shows only in succeeded().
    engine.RunUntil([&] { return op->isDone(); }, 1);
    Log::SetMuted(m);
    EXPECT_FALSE(op->succeeded());
    EXPECT_TRUE(Log::Contains("Nowhere"));
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

TEST_F(SceneTest, RoutineCanAwaitALoad) {
    struct Loader : ComponentT<Loader> {
        SF_COMPONENT(Loader)
      public:
        bool done = false;
        Routine Co() {
            co_await SceneManager::LoadSceneAsync("B");
            // Looked up directly after the wait, so the scene's objects must already exist when
            // the routine resumes.
            done = GameObject::Find("inB") != nullptr;
        }
    };
    auto* l = GameObject::Create("loader")->AddComponent<Loader>();
    l->StartCoroutine(l->Co());
    engine.RunFrames(10);
    EXPECT_TRUE(l->done);
}
