// Scene changes: the curtain, the unloading of every screen but the persistent scene, and the
// requests that must not break the screen (a second one while a change runs, an unknown name).
#include "boot_fixture.h"
#include "game/shell/scene_curtain.h"
#include "game/shell/scene_type.h"

namespace shelltest {
namespace {

using Container::SceneManageMent::SceneCurtain;
using Container::SceneManageMent::SceneLoader;
using Container::SceneManageMent::SceneType;

class SceneLoaderTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Plain screens: one object named after the scene.
        for (const char* name : {"ScreenA", "ScreenB", "ScreenC", "ScreenD", "ScreenE", "AlMain"})
            eng::SceneManager::Register(
                name, [name](eng::Scene&) { eng::GameObject::Create(std::string("In") + name); });
    }
    /// Container, then the given screens, all loaded and settled.
    SceneLoader* Start(std::initializer_list<const char*> screens) {
        LoadAndWait("Container");
        for (const char* s : screens) LoadAndWait(s);
        Frames(2);
        return SceneLoader::Instance();
    }
    SceneCurtain* Curtain() { return FindComponent<SceneCurtain>(); }
    eng::Animator* CurtainAnimator() { return Curtain()->gameObject()->GetComponent<eng::Animator>(); }
};

TEST_F(SceneLoaderTest, AChangeUnloadsEveryScreenButContainerAndLoadsTheNewOne) {
    SceneLoader* loader = Start({"ScreenA", "ScreenB"});
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(Loaded(), (std::vector<std::string>{"Container", "ScreenA", "ScreenB"}));
    loader->LoadScene("ScreenC");
    SettleLoader();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "ScreenC"}));
    EXPECT_EQ(Object("InScreenA"), nullptr);
    EXPECT_EQ(Object("InScreenB"), nullptr);
    EXPECT_NE(Object("InScreenC"), nullptr);
    // The service scene and its loader were never touched, and the new screen is not made active.
    EXPECT_EQ(SceneLoader::Instance(), loader);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name, "Container");
}

TEST_F(SceneLoaderTest, WithOnlyContainerTheCurtainClosesTheSceneLoadsAndTheCurtainOpens) {
    SceneLoader* loader = Start({});
    eng::Animator* curtain = CurtainAnimator();
    ASSERT_NE(curtain, nullptr);
    EXPECT_FLOAT_EQ(Curtain()->alpha(), 0.0f);
    EXPECT_FALSE(Curtain()->blocking());

    double loadedAt = -1;
    eng::SceneManager::AddSceneLoaded([&](eng::Scene& s) {
        if (s.name == "ScreenC") loadedAt = engine->clock().time;
    });
    const double t0 = engine->clock().time;
    loader->LoadScene("ScreenC");
    EXPECT_EQ(curtain->currentClip(), "CurtainShow");

    // A real fade: half-way after 0.125 s, closed after 0.25 s, and closed while the screens change.
    Seconds(0.125f);
    EXPECT_NEAR(Curtain()->alpha(), 0.5f, 0.08f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Curtain()->alpha(), 1.0f);
    EXPECT_TRUE(Curtain()->blocking());

    double hideAt = -1;
    ASSERT_TRUE(RunUntil([&] {
        if (hideAt < 0 && curtain->currentClip() == "CurtainHide") hideAt = engine->clock().time;
        return hideAt >= 0;
    }));
    ASSERT_GE(loadedAt, 0);
    // 0.5 s for the curtain, 0.2 s after the (empty) unloading, then the load's own frames.
    EXPECT_GE(loadedAt - t0, 0.7 - 1e-6);
    EXPECT_LE(loadedAt - t0, 0.7 + 6 * kDt);
    EXPECT_NEAR(hideAt - loadedAt, 0.5, 2 * kDt + 1e-6);
    EXPECT_TRUE(Curtain()->blocking());  // still closed when the fade-out begins
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Curtain()->alpha(), 0.0f);
    EXPECT_FALSE(Curtain()->blocking());
    EXPECT_FALSE(loader->IsLoading());
}

TEST_F(SceneLoaderTest, ASecondRequestWhileAChangeRunsIsIgnored) {
    SceneLoader* loader = Start({"ScreenA"});
    loader->LoadScene("ScreenC");
    Frames(3);
    ASSERT_TRUE(loader->IsLoading());
    loader->LoadScene("ScreenD");
    EXPECT_TRUE(eng::Log::Contains(
        "SceneLoader: change to 'ScreenD' ignored: the change to 'ScreenC' is still running"));
    Frames(20);
    loader->LoadScene(SceneType::AlLine);  // by type as well
    SettleLoader();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "ScreenC"}));
    EXPECT_EQ(Object("InScreenD"), nullptr);

    // Once the change is over, the next one is served.
    loader->LoadScene("ScreenD");
    SettleLoader();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "ScreenD"}));
}

TEST_F(SceneLoaderTest, AnUnknownSceneLeavesThePlayerWhereTheyWere) {
    SceneLoader* loader = Start({"ScreenA"});
    loader->LoadScene("NoSuchScene");
    EXPECT_TRUE(eng::Log::Contains("SceneLoader: no scene named 'NoSuchScene'"));
    EXPECT_FALSE(loader->IsLoading());
    Seconds(2);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "ScreenA"}));
    EXPECT_NE(Object("InScreenA"), nullptr);
    EXPECT_FLOAT_EQ(Curtain()->alpha(), 0.0f);
    EXPECT_FALSE(Curtain()->blocking());
}

TEST_F(SceneLoaderTest, ASceneThatVanishesDuringTheChangeBringsTheLastScreenBack) {
    SceneLoader* loader = Start({"ScreenA"});
    loader->LoadScene("ScreenE");
    Frames(1);
    eng::SceneManager::Unregister("ScreenE");
    SettleLoader();
    EXPECT_TRUE(eng::Log::Contains("SceneLoader: 'ScreenE' could not be loaded"));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "ScreenA"}));
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Curtain()->alpha(), 0.0f);
    EXPECT_FALSE(Curtain()->blocking());
}

TEST_F(SceneLoaderTest, WithoutContainerTheChangeLoadsItFirstWithoutACurtain) {
    // A loader outside every scene (made before any scene is loaded) and without a curtain.
    auto* loose = eng::GameObject::Create("LooseLoader")->AddComponent<SceneLoader>();
    ASSERT_EQ(loose->gameObject()->sceneId(), -1);
    LoadAndWait("ScreenA");
    Frames(1);

    double containerAt = -1, screenAGoneAt = -1, screenCAt = -1;
    eng::SceneManager::AddSceneLoaded([&](eng::Scene& s) {
        if (s.name == "Container") containerAt = engine->clock().time;
        if (s.name == "ScreenC") screenCAt = engine->clock().time;
    });
    loose->LoadScene("ScreenC");
    ASSERT_TRUE(RunUntil([&] {
        if (screenAGoneAt < 0 && !IsLoaded("ScreenA")) screenAGoneAt = engine->clock().time;
        return screenCAt >= 0 && !loose->IsLoading();
    }));
    ASSERT_GE(containerAt, 0);
    // The service scene first, then 0.5 s, then the screens of the snapshot go.
    EXPECT_GE(screenAGoneAt - containerAt, 0.5 - 1e-6);
    EXPECT_LT(containerAt, screenCAt);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "ScreenC"}));
    // The curtain of the new Container was never shown on this path.
    EXPECT_EQ(CurtainAnimator()->currentClip(), "CurtainHidden");
    EXPECT_TRUE(loose->IsAlive());
}

TEST_F(SceneLoaderTest, EveryTypeLoadsTheSceneOfItsName) {
    // AlMain is asked for by nobody in the game, but it loads like every other.
    SceneLoader* loader = Start({"ScreenA"});
    loader->LoadScene(SceneType::AlMain);
    SettleLoader();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "AlMain"}));

    using Container::SceneManageMent::SceneName;
    using Container::SceneManageMent::SceneTypeFromName;
    const std::pair<SceneType, const char*> table[] = {
        {SceneType::Intro, "Intro"},
        {SceneType::Container, "Container"},
        {SceneType::AlMain, "AlMain"},
        {SceneType::AlPvP_Robby, "AlPvP_Robby"},
        {SceneType::AlPvP_Baduk_Setting, "AlPvP_Baduk_Setting"},
        {SceneType::AlPvp_Baduk_Game, "AlPvp_Baduk_Game"},
        {SceneType::AlPvp_Janggi_Game, "AlPvp_Janggi_Game"},
        {SceneType::AlStage, "AlStage"},
        {SceneType::AlLine, "AlLine"},
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(static_cast<int>(table[i].first), i);
        EXPECT_EQ(SceneName(table[i].first), table[i].second);
        EXPECT_EQ(SceneTypeFromName(table[i].second), table[i].first);
    }
    EXPECT_EQ(SceneName(static_cast<SceneType>(9)), "");
    EXPECT_FALSE(SceneTypeFromName("Robby").has_value());
    EXPECT_EQ(SceneLoader::SCENE_CONTAINER, "Container");
}

TEST_F(SceneLoaderTest, TheLoaderServesUntilItIsDestroyed) {
    SceneLoader* loader = Start({});
    EXPECT_EQ(SceneLoader::Instance(), loader);
    eng::DestroyImmediate(loader->gameObject());
    EXPECT_EQ(SceneLoader::Instance(), nullptr);
}

}  // namespace
}  // namespace shelltest
