// Boot: from the engine opening Intro to the lobby beside the persistent scene, and what stops it.
#include <algorithm>
#include <stdexcept>

#include "boot_fixture.h"
#include "game/core/event_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/firebase_manager.h"
#include "game/services/google_play_manager.h"
#include "game/services/localization_manager.h"
#include "game/services/object_pooling_manager.h"
#include "game/services/sound_player.h"
#include "game/shell/intro_manager.h"
#include "game/shell/loading_manager.h"
#include "game/ui/popup_manager.h"

namespace shelltest {
namespace {

using Container::SceneManageMent::SceneLoader;

/// Index of the first kept log line containing `needle`, or -1.
int LogIndex(std::string_view needle) {
    // SetUp clears the kept lines, so an index counts from the start of the current engine's run,
    // and comparing two indexes tells which message came first.
    const auto& lines = eng::Log::Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(needle) != std::string::npos) return static_cast<int>(i);
    return -1;
}

class BootTest : public ShellTest {};

TEST_F(BootTest, ChecksTheNetworkKeepsTheScreenOnAndLoadsTheServicesBeforeAskingForTheLobby) {
    // Stays -1 if Container never loads, which the check for at least 0 below turns into a
    // failure.
    long long containerLoadedAt = -1;
    // The listener is added before Intro is requested, so the load of Container cannot slip past
    // it.
    eng::SceneManager::AddSceneLoaded([&](eng::Scene& s) {
        if (s.name == "Container") containerLoadedAt = engine->clock().frameCount;
    });
    eng::SceneManager::LoadSceneAsync("Intro");
    // Stops at the first frame in which the loader reports a change running. The loader comes with
    // Container, so Instance() is null in the early frames and has to be tested first.
    ASSERT_TRUE(RunUntil([] {
        auto* l = SceneLoader::Instance();
        return l && l->IsLoading();
    }));
    const long long askedAt = engine->clock().frameCount;

    // The moment the lobby is asked for: the screen stays on, Container is in and every service of it
    // has registered, at least one frame after the scene finished loading.
    EXPECT_EQ(Container::App::SleepTimeout(), Container::App::kSleepNever);
    EXPECT_TRUE(IsLoaded("Container"));
    ASSERT_GE(containerLoadedAt, 0);
    EXPECT_GE(askedAt - containerLoadedAt, 1);
    EXPECT_NE(EventManager::Instance(), nullptr);
    EXPECT_NE(Container::Popup::PopupManager::Instance, nullptr);
    EXPECT_NE(Container::Localization::LocalizationManager::Instance(), nullptr);
    EXPECT_NE(Container::Sound::SoundPlayer::Instance, nullptr);
    EXPECT_NE(Container::ObjectPooling::ObjectPoolingManager::Instance, nullptr);
    EXPECT_NE(Container::Loading::LoadingManager::Instance, nullptr);
    EXPECT_NE(Container::Ads::AdManager::Instance(), nullptr);
    EXPECT_NE(Container::Firebase::FirebaseManager::Instance(), nullptr);
    EXPECT_NE(GooglePlayManager::Instance(), nullptr);
    EXPECT_EQ(SceneLoader::Instance()->targetScene(), "AlPvP_Robby");
    // The run was stopped while the change was still in progress, so the lobby is the target but
    // not yet a loaded scene.
    EXPECT_FALSE(IsLoaded("AlPvP_Robby"));

    const int awake = LogIndex("Intro: screen kept awake");
    const int container = LogIndex("Intro: Container loaded");
    const int lobby = LogIndex("Intro: asking for the lobby");
    // Checking only the first index is enough: a missing line gives -1, and with awake at 0 the
    // test 0 < -1 fails, as it would for a missing lobby line after any container index.
    ASSERT_GE(awake, 0);
    EXPECT_LT(awake, container);
    EXPECT_LT(container, lobby);
    // A desktop has no app store update: boot never asks for one.
    EXPECT_EQ(LogIndex("GooglePlayManager"), -1);

    SettleLoader();
    // The list is compared in load order, so this also shows that Intro has been unloaded.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "AlPvP_Robby"}));
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name, "Container");
}

TEST_F(BootTest, WithoutANetworkTheMessageShowsAndNothingElseStarts) {
    struct Case {
        const char* language;
        bool koreanBody;
    } cases[] = {{"Korean", true}, {"English", false}, {"Japanese", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Each language needs a boot from nothing, so the fixture is taken down and set up again
        // inside the test. The platform fields are set after that, because SetUp puts the network
        // back on and the language back to English.
        TearDown();
        SetUp();
        platform.network = false;
        platform.language = c.language;
        LoadAndWait("Intro");
        // Kept from before the wait, so the languages without a text of their own can be compared
        // with what the scene itself says.
        const std::string sceneBody = Get<eng::Text>("Body")->text;
        // Three seconds are 192 frames of 1/64 s, time enough for a boot that wrongly went on to
        // show itself in the checks below.
        Seconds(3);

        auto* intro = FindComponent<IntroManager>();
        ASSERT_NE(intro, nullptr);
        ASSERT_TRUE(intro->obj_NetworkPopup);
        EXPECT_TRUE(intro->obj_NetworkPopup->activeInHierarchy());
        const std::string body = intro->ui_NetworkPopupBody->text;
        EXPECT_EQ(body, c.koreanBody ? std::string("네트워크 연결을 확인 후 재접속 해주세요.") : sceneBody);
        EXPECT_FALSE(IsLoaded("Container"));
        // The loader is part of Container, so with that scene never loaded there is no instance at
        // all.
        EXPECT_EQ(SceneLoader::Instance(), nullptr);
        EXPECT_NE(Container::App::SleepTimeout(), Container::App::kSleepNever);
        EXPECT_FALSE(intro->bootFinished());

        // The message's only way on is to leave.
        EXPECT_FALSE(engine->quitRequested());
        // Checked as not quitting just before, so the request can only come from this tap, which
        // runs two frames: finger down, then up.
        TapOn(*Object("ExitConfirm"));
        EXPECT_TRUE(engine->quitRequested());
    }
}

// A boot scene that has no message object: boot goes on as if the network were there.
TEST_F(BootTest, WithoutANetworkAndWithoutAMessageBootGoesOn) {
    platform.network = false;
    // The component is added bare, with none of its object references filled in, so there is no
    // popup to show when the network check fails.
    eng::SceneManager::Register("BareIntro", [](eng::Scene&) {
        eng::GameObject::Create("IntroManager")->AddComponent<IntroManager>();
    });
    LoadAndWait("BareIntro");
    ASSERT_TRUE(RunUntil([] { return IsLoaded("AlPvP_Robby"); }));
    SettleLoader();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "AlPvP_Robby"}));
    EXPECT_TRUE(eng::Log::Contains("Intro: no network and no message to show"));
}

TEST_F(BootTest, WithContainerAlreadyActiveNothingMoreIsLoaded) {
    LoadAndWait("Container");
    ASSERT_EQ(eng::SceneManager::GetActiveScene().name, "Container");
    int containerLoads = 0;
    // Added after Container has loaded, so the count starts at 0 and any further load of that
    // scene would raise it.
    eng::SceneManager::AddSceneLoaded([&](eng::Scene& s) { containerLoads += s.name == "Container"; });
    LoadAndWait("Intro");
    ASSERT_TRUE(RunUntil([] { return IsLoaded("AlPvP_Robby"); }));
    SettleLoader();
    EXPECT_EQ(containerLoads, 0);
    EXPECT_FALSE(eng::Log::Contains("Intro: Container loaded"));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "AlPvP_Robby"}));
}

// The driver may open Intro beside an already loaded Container that is not the active scene: a second
// persistent scene would register every service twice.
TEST_F(BootTest, AContainerLoadedBesideTheBootSceneIsNotLoadedTwice) {
    // Both arrive in the same frame, Intro first: Intro is the active scene when boot looks.
    eng::SceneManager::LoadSceneAsync("Intro");
    eng::SceneManager::LoadSceneAsync("Container");
    int containerLoads = 0;
    // No frame has run since the two requests, so the load asked for above is counted too. The
    // expected total is therefore 1, and a second load by boot would make it 2.
    eng::SceneManager::AddSceneLoaded([&](eng::Scene& s) { containerLoads += s.name == "Container"; });
    ASSERT_TRUE(RunUntil([] { return IsLoaded("AlPvP_Robby"); }));
    SettleLoader();
    EXPECT_EQ(containerLoads, 1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "AlPvP_Robby"}));
}

TEST_F(BootTest, WithoutASceneLoaderTheBootSceneStays) {
    // A service scene that lacks its loader.
    eng::SceneManager::Register("Container", [](eng::Scene&) {
        // Registered under the same name after SetUp registered the game's scenes, so boot gets
        // this one instead. It holds a service but no SceneLoader, which leaves boot nothing to
        // ask for the lobby.
        eng::GameObject::Create("EventManager")->AddComponent<EventManager>();
    });
    LoadAndWait("Intro");
    Seconds(2);
    EXPECT_TRUE(IsLoaded("Intro"));
    EXPECT_TRUE(IsLoaded("Container"));
    EXPECT_FALSE(IsLoaded("AlPvP_Robby"));
    EXPECT_TRUE(eng::Log::Contains("Intro: no scene loader"));
    EXPECT_FALSE(FindComponent<IntroManager>()->bootFinished());
}

// ---- the app store's update, which boot runs on Android only ----

/// An app store whose answers the test gives, frames after the questions.
struct FakeStore : Container::Store::AppStoreServices {
    using Status = Container::Store::StoreStatus;
    using Info = Container::Store::AppUpdateInfo;
    // Calls in the order boot made them; the test compares the whole list, so an extra or missing
    // step fails.
    std::vector<std::string> calls;
    bool throwOnCreate = false;
    // Both callbacks are empty until boot asks the question. The test waits for one to be filled,
    // then calls it to give the answer in a frame of its own choosing.
    std::function<void(const Status&, const Info&)> infoAnswer;
    std::function<void(const Status&)> flowAnswer;
    Container::Store::AppUpdateOptions flowOptions{};

    struct Update : Container::Store::AppUpdateClient {
        // The client is handed over to its caller while the record stays in the store, so the
        // store must outlive every client made from it.
        FakeStore& s;
        explicit Update(FakeStore& store) : s(store) {}
        void RequestAppUpdateInfo(std::function<void(const Status&, const Info&)> done) override {
            s.calls.push_back("info");
            s.infoAnswer = std::move(done);
        }
        void StartUpdateFlow(const Info&, const Container::Store::AppUpdateOptions& o,
                             std::function<void(const Status&)> done) override {
            s.calls.push_back("flow");
            s.flowOptions = o;
            s.flowAnswer = std::move(done);
        }
    };
    std::unique_ptr<Container::Store::AppUpdateClient> CreateUpdateClient() override {
        // Recorded before the throw, so the case that throws still shows that boot tried.
        calls.push_back("create");
        if (throwOnCreate) throw std::runtime_error("store service unavailable");
        return std::make_unique<Update>(*this);
    }
    std::unique_ptr<Container::Store::ReviewClient> CreateReviewClient() override { return nullptr; }
};

TEST_F(BootTest, OnAndroidBootWaitsForTheUpdateAttemptAndAlwaysGoesOn) {
    struct Case {
        const char* name;
        bool throwOnCreate;
        bool infoOk;
        std::vector<std::string> calls;
        const char* logged;
    } cases[] = {
        {"update found", false, true, {"create", "info", "flow"}, nullptr},
        {"update check fails", false, false, {"create", "info"}, "error code 7"},
        {"store throws", true, true, {"create"}, "store service unavailable"},
    };
    // The first case answers both questions. The second fails the check with code 7, and boot must
    // not start the flow. The third throws on creation, so no question is ever asked, and its
    // infoOk value is not used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        platform.kind = eng::PlatformKind::Android;
        FakeStore store;
        store.throwOnCreate = c.throwOnCreate;
        Container::Store::UseAppStoreServices(&store);
        eng::SceneManager::LoadSceneAsync("Intro");

        // While the store has not answered, the lobby is not asked for.
        if (!c.throwOnCreate) {
            // Must be skipped for the throwing store: no client exists there, infoAnswer would
            // stay empty and the wait would run out.
            ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(store.infoAnswer); }));
            Seconds(1);
            EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
            // An update is reported as available even when the status is a failure, so the missing
            // "flow" call in that case comes from the failed status and not from there being
            // nothing to update.
            store.infoAnswer({.ok = c.infoOk, .errorCode = c.infoOk ? 0 : 7}, {.updateAvailable = true});
            if (c.infoOk) {
                ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(store.flowAnswer); }));
                EXPECT_TRUE(store.flowOptions.immediate);
                EXPECT_FALSE(store.flowOptions.allowAssetPackDeletion);
                // Another 32 frames with the flow still open: boot has to wait for the second
                // answer as well as the first.
                Seconds(0.5f);
                EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
                store.flowAnswer({});
            }
        }
        // Common to all three cases: whether the update was answered, refused or threw, the lobby
        // still arrives.
        ASSERT_TRUE(RunUntil([] { return IsLoaded("AlPvP_Robby"); }));
        EXPECT_EQ(store.calls, c.calls);
        if (c.logged) {
            EXPECT_TRUE(eng::Log::Contains(c.logged)) << c.logged;
        }
        // The store is local to this pass of the loop, while the engine lives on until the next
        // TearDown, so it is unhooked before it goes out of scope.
        Container::Store::UseAppStoreServices(nullptr);
    }
}

TEST_F(BootTest, OnADesktopTheUpdateHasNothingToDo) {
    LoadAndWait("Container");
    Frames(1);
    auto* store = GooglePlayManager::Instance();
    ASSERT_NE(store, nullptr);
    bool done = false;
    // UpdateApp is awaited, so it needs a coroutine on a live component to run in; this one does
    // nothing else.
    struct Runner : eng::ComponentT<Runner> {
        SF_COMPONENT(Runner)
      public:
        // The coroutine keeps a reference to the caller's flag, not a copy, so the flag has to
        // stay alive until the routine has finished.
        eng::Routine Co(bool& done) {
            co_await GooglePlayManager::Instance()->UpdateApp();
            done = true;
        }
    };
    auto* runner = eng::GameObject::Create("Runner")->AddComponent<Runner>();
    runner->StartCoroutine(runner->Co(done));
    // Two frames are the whole allowance, so an UpdateApp that waited longer on a desktop would
    // leave the flag false.
    Frames(2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(eng::Log::Contains("GooglePlayManager: no in-app update"));
}

}  // namespace
}  // namespace shelltest
