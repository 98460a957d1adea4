// The loading service: which overlays it registers, showing and hiding by kind, the refusal of an
// unknown kind, and the service's registration as Instance.
#include "loading_test_support.h"

namespace loadingtest {
namespace {

/// An overlay of `type` on its own object under `parent`, with a hidden content object.
template <class T = Loading>
T* Overlay(eng::GameObject* parent, const std::string& name, LoadingType type, bool active = true) {
    // The overlay and its content are separate objects, so hiding switches off only the child and
    // leaves the component's own object as it is.
    eng::GameObject* g = eng::GameObject::Create(name, &parent->transform());
    g->SetActive(active);
    eng::GameObject* root = eng::GameObject::Create(name + "Root", &g->transform());
    root->SetActive(false);
    auto* loading = g->AddComponent<T>();
    // Both fields are filled after AddComponent, so a caller that needs them in place before the
    // manager starts keeps `parent` inactive until the tree is complete.
    loading->loadingType = type;
    loading->gbj_root = eng::Handle<eng::GameObject>(root);
    return loading;
}

TEST_F(LoadingTest, TheServiceRegistersItsTwoOverlaysHidden) {
    LoadingManager* m = StartService();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->dic_loading.size(), 2u);
    // The cast gives null both for a missing entry and for an overlay of another class, so the
    // asserts below cover both.
    auto* common = dynamic_cast<LoadingCommon*>(m->GetLoading(LoadingType::Common));
    auto* scene = dynamic_cast<LoadingScene*>(m->GetLoading(LoadingType::Scene));
    ASSERT_NE(common, nullptr);
    ASSERT_NE(scene, nullptr);
    // None is a legal key, but this service has no overlay for it, and the lookup answers null.
    EXPECT_EQ(m->GetLoading(LoadingType::None), nullptr);
    EXPECT_FALSE(common->IsShown());
    EXPECT_FALSE(scene->IsShown());
    EXPECT_EQ(common->Type(), LoadingType::Common);
    EXPECT_EQ(scene->Type(), LoadingType::Scene);
    // Over every screen and over the popups.
    EXPECT_GT(m->gameObject()->GetComponent<eng::Canvas>()->sortOrder, 1000);
}

TEST_F(LoadingTest, OverlaysShowByKindAndAllHideTogether) {
    LoadingManager* m = StartService();
    Loading* common = m->ShowLoading(LoadingType::Common, nullptr);
    ASSERT_EQ(common, m->GetLoading(LoadingType::Common));
    EXPECT_TRUE(common->IsShown());
    EXPECT_FALSE(m->GetLoading(LoadingType::Scene)->IsShown());

    Loading* scene = m->ShowLoading(LoadingType::Scene, Operation(0.2f));
    ASSERT_EQ(scene, m->GetLoading(LoadingType::Scene));
    EXPECT_TRUE(scene->IsShown());
    // One frame with the load at 0.2, so the overlay is hidden in the middle of following an
    // unfinished operation.
    Frames(1);

    m->HideLoading();
    EXPECT_FALSE(common->IsShown());
    EXPECT_FALSE(scene->IsShown());
    // Hiding also drops the operation. An overlay that kept it would go on following a load nobody
    // is showing.
    EXPECT_EQ(static_cast<LoadingScene*>(scene)->operation_current, nullptr);
}

TEST_F(LoadingTest, HidingOneOverlayLeavesTheOthers) {
    LoadingManager* m = StartService();
    Loading* common = m->ShowLoading(LoadingType::Common);
    Loading* scene = m->ShowLoading(LoadingType::Scene);
    // Given an overlay, HideLoading touches that one alone; without an argument it hides all the
    // registered ones.
    m->HideLoading(scene);
    EXPECT_FALSE(scene->IsShown());
    EXPECT_TRUE(common->IsShown());
    // An overlay the manager does not hold is not its to hide.
    auto* stray = Overlay(eng::GameObject::Create("Elsewhere"), "Stray", LoadingType::Common);
    // Shown directly, past the manager, whose table has another overlay under Common.
    stray->ShowLoading(nullptr);
    m->HideLoading(stray);
    // A null overlay is not the same as no argument: it hides nothing, and the spinner is still up
    // below.
    m->HideLoading(nullptr);
    EXPECT_TRUE(stray->IsShown());
    EXPECT_TRUE(common->IsShown());
}

TEST_F(LoadingTest, AnUnknownKindIsReportedAndShowsNothing) {
    LoadingManager* m = StartService();
    EXPECT_EQ(m->ShowLoading(LoadingType::None, nullptr), nullptr);
    // The message carries the kind's name, None here and Scene further down, so the two refusals
    // can be told apart in the log.
    EXPECT_TRUE(eng::Log::Contains("Dose not exist None loding"));

    // A service that holds only the spinner.
    eng::GameObject* root = eng::GameObject::Create("OnlySpinner");
    // Inactive until both overlay and manager are in place, so the manager starts with the spinner
    // already beneath it.
    root->SetActive(false);
    Overlay<LoadingCommon>(root, "Spinner", LoadingType::Common);
    auto* only = root->AddComponent<LoadingManager>();
    root->SetActive(true);
    // Scene is a proper kind, but this service has no overlay for it. The answer is the same null
    // as for None, and the spinner is not shown in its place.
    EXPECT_EQ(only->ShowLoading(LoadingType::Scene, Operation()), nullptr);
    EXPECT_TRUE(eng::Log::Contains("Dose not exist Scene loding"));
    EXPECT_FALSE(only->GetLoading(LoadingType::Common)->IsShown());
}

TEST_F(LoadingTest, HidingWhenNothingIsShownOnlyKeepsTheRootsHidden) {
    LoadingManager* m = StartService();
    // Drops the lines written while the service started, so the check at the end speaks for
    // HideLoading alone.
    eng::Log::ClearLines();
    m->HideLoading();
    EXPECT_FALSE(m->GetLoading(LoadingType::Common)->IsShown());
    EXPECT_FALSE(m->GetLoading(LoadingType::Scene)->IsShown());
    EXPECT_TRUE(eng::Log::Lines().empty());
}

TEST_F(LoadingTest, RegistrationFindsActiveOverlaysAndTheFirstOfAKindWins) {
    eng::GameObject* root = eng::GameObject::Create("Loadings");
    root->SetActive(false);
    // First and Second share a kind, and only their order under the root tells them apart.
    Loading* first = Overlay(root, "First", LoadingType::Scene);
    Loading* second = Overlay(root, "Second", LoadingType::Scene);
    Loading* asleep = Overlay(root, "Asleep", LoadingType::Common, false);
    eng::GameObject* group = eng::GameObject::Create("Group", &root->transform());
    // Two levels below the root, so the search must go deeper than direct children. It also shows
    // that None can be registered when an overlay carries it.
    Loading* deep = Overlay(group, "Deep", LoadingType::None);
    // The constructor's kind is Common.
    auto* plain = eng::GameObject::Create("Plain", &group->transform())->AddComponent<Loading>();
    EXPECT_EQ(plain->loadingType, LoadingType::Common);
    auto* m = root->AddComponent<LoadingManager>();
    root->SetActive(true);

    // Five overlays give three entries: First for Scene, Deep for None and Plain for Common.
    // Second loses to First, and Asleep is not seen at all.
    EXPECT_EQ(m->dic_loading.size(), 3u);
    EXPECT_EQ(m->GetLoading(LoadingType::Scene), first);
    EXPECT_EQ(m->GetLoading(LoadingType::None), deep);
    EXPECT_EQ(m->GetLoading(LoadingType::Common), plain) << "the overlay on an inactive object is not found";
    EXPECT_NE(m->GetLoading(LoadingType::Common), asleep);

    // The duplicate Second is out of the manager's reach: showing its kind shows First only.
    m->ShowLoading(LoadingType::Scene, nullptr);
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown());
}

TEST_F(LoadingTest, AServiceBuiltByASceneLoadFindsItsOverlays) {
    // As in Container: the whole tree wakes when the load completes, the manager's object first.
    eng::SceneManager::Register("Services", [](eng::Scene&) { BuildLoadingService(); });
    eng::AsyncOp load = eng::SceneManager::LoadSceneAsync("Services");
    ASSERT_TRUE(engine->RunUntil([&] { return load->isDone(); }, 1, kDt));
    // Here the service comes from the builder registered for the scene, not from StartService, so
    // the load itself must have set Instance.
    LoadingManager* m = LoadingManager::Instance;
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->GetLoading(LoadingType::Common), nullptr);
    EXPECT_NE(m->GetLoading(LoadingType::Scene), nullptr);
}

TEST_F(LoadingTest, AnOverlayWithoutContentIsReportedAndSkipsItsOwnSteps) {
    eng::GameObject* root = eng::GameObject::Create("Broken");
    root->SetActive(false);
    auto* common = Overlay<LoadingCommon>(root, "Spinner", LoadingType::Common);
    auto* scene = Overlay<LoadingScene>(root, "Progress", LoadingType::Scene);
    // The spinner gets its icon, so the missing content is the only thing left that can keep it
    // from turning.
    common->rTrm_loading =
        eng::Handle<eng::RectTransform>(common->gameObject()->AddComponent<eng::RectTransform>());
    // The helper has just filled gbj_root, so it is emptied again here, before the manager starts.
    common->gbj_root.Reset();
    scene->gbj_root.Reset();
    auto* m = root->AddComponent<LoadingManager>();
    root->SetActive(true);

    // The manager hands the overlay back all the same.
    EXPECT_EQ(m->ShowLoading(LoadingType::Common, nullptr), common);
    EXPECT_EQ(eng::Log::Count("showLoading: gbj_root is null"), 1);
    EXPECT_FALSE(common->IsSpinning());
    eng::AsyncOp op = Operation(0.5f);
    // The operation is valid, yet the overlay returns false and does not keep it. The content
    // check therefore comes before the overlay takes up the load.
    EXPECT_FALSE(scene->ShowLoading(op));
    EXPECT_EQ(scene->operation_current, nullptr);
    EXPECT_EQ(eng::Log::Count("showLoading: gbj_root is null"), 2);
    // Hiding them is harmless.
    m->HideLoading();
    // A frame runs after hiding, so the overlays' own updates are also tried with no content.
    Frames(1);
}

TEST_F(LoadingTest, TheInstanceIsTheNewestServiceUntilItGoes) {
    eng::GameObject* a = BuildLoadingService();
    LoadingManager* first = LoadingManager::Instance;
    eng::GameObject* b = BuildLoadingService();
    // Both services are alive here. The newer one takes Instance over without the older being
    // destroyed.
    LoadingManager* second = LoadingManager::Instance;
    ASSERT_NE(first, second);
    EXPECT_EQ(second->gameObject(), b);
    eng::Destroy(a);
    Frames(1);
    // The older service goes first and must leave Instance alone. Clearing it without checking who
    // holds it would lose the second service here.
    EXPECT_EQ(LoadingManager::Instance, second);
    eng::Destroy(b);
    Frames(1);
    EXPECT_EQ(LoadingManager::Instance, nullptr);
}

TEST_F(LoadingTest, TheLoadingTypesHaveNamesForPrefabFilesAndLogLines) {
    // Creation by name depends on this registration, so it comes before the loop.
    RegisterLoadingTypes();
    for (const char* name :
         {"Loading", "LoadingCommon", "LoadingScene", "LoadingManager", "LoadingCaption"}) {
        SCOPED_TRACE(name);
        auto c = eng::ComponentTypes::Create(name);
        ASSERT_NE(c, nullptr);
        // The name must survive the round trip: what creates a component is also what the
        // component calls itself.
        EXPECT_STREQ(c->TypeName(), name);
    }
    EXPECT_EQ(ToString(LoadingType::None), "None");
    EXPECT_EQ(ToString(LoadingType::Common), "Common");
    EXPECT_EQ(ToString(LoadingType::Scene), "Scene");
    // The number is fixed as well as the name. A kind inserted ahead of Scene without a number of
    // its own would shift it.
    EXPECT_EQ(static_cast<int>(LoadingType::Scene), 2);
    // A value outside the enum is written as its number, so a log line still tells which one it
    // was.
    EXPECT_EQ(ToString(static_cast<LoadingType>(9)), "9");
}

}  // namespace
}  // namespace loadingtest
