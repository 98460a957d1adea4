#include <gtest/gtest.h>

#include <unordered_set>

#include "test_support.h"

using namespace eng;

namespace {
std::vector<std::string>* g_calls = nullptr;

class Probe : public ComponentT<Probe> {
    SF_COMPONENT(Probe)
  public:
    std::string tagName = "p";
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void Rec(const char* what) {
        if (g_calls) g_calls->push_back(tagName + ":" + what);
    }
};

struct LifecycleTest : ::testing::Test, EngineFixture {
    std::vector<std::string> calls;
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentOnAnActiveObject) {
    auto* g = GameObject::Create("a");
    g->AddComponent<Probe>();
    EXPECT_EQ(Take(), (V{"p:Awake", "p:OnEnable"}));
}

TEST_F(LifecycleTest, StartComesBeforeTheFirstUpdateAndFixedUpdateOnlyAfterStart) {
    auto* g = GameObject::Create("a");
    g->AddComponent<Probe>();
    Take();
    engine.RunFrame(0.02f);
    // The first frame's fixed step runs before Start: a component that has not started gets no FixedUpdate.
    EXPECT_EQ(Take(), (V{"p:Start", "p:Update", "p:LateUpdate"}));
    engine.RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivation) {
    auto* g = GameObject::Create("a");
    g->SetActive(false);
    g->AddComponent<Probe>();
    engine.RunFrames(2);
    EXPECT_TRUE(Take().empty());
    g->SetActive(true);
    EXPECT_EQ(Take(), (V{"p:Awake", "p:OnEnable"}));
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(Take(), (V{"p:Start", "p:Update", "p:LateUpdate"}));
    g->SetActive(false);
    EXPECT_EQ(Take(), (V{"p:OnDisable"}));
    g->SetActive(true);
    EXPECT_EQ(Take(), (V{"p:OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartOrUpdate) {
    auto* g = GameObject::Create("a");
    g->SetActive(false);
    auto* p = g->AddComponent<Probe>();
    p->SetEnabled(false);
    g->SetActive(true);
    EXPECT_EQ(Take(), (V{"p:Awake"}));
    engine.RunFrames(3);
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (V{"p:OnEnable"}));
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(Take(), (V{"p:Start", "p:Update", "p:LateUpdate"}));
}

namespace {
// Enables its target from Start, or from the Update of frame `atUpdate` (counted from 1).
class Enabler : public ComponentT<Enabler> {
    SF_COMPONENT(Enabler)
  public:
    Component* target = nullptr;
    bool fromStart = false;
    int atUpdate = -1;
    int updates = 0;
    void Start() override {
        if (fromStart) target->SetEnabled(true);
    }
    void Update() override {
        if (++updates == atUpdate) target->SetEnabled(true);
    }
};
}  // namespace

// The frame skips its search for components due to start while nothing changed since a search found
// none: whatever makes one due later (from a Start earlier in the same search, from an Update after it,
// after many quiet frames) starts it on the next frame.
TEST_F(LifecycleTest, AComponentMadeDueAnywhereInAFrameStartsOnTheNext) {
    for (const bool fromStart : {true, false}) {
        SCOPED_TRACE(fromStart ? "enabled from a Start" : "enabled from an Update");
        auto* g = GameObject::Create("a");
        auto* p = g->AddComponent<Probe>();  // before the enabler in the list of components to start
        p->tagName = "w";
        p->SetEnabled(false);
        auto* e = GameObject::Create("b")->AddComponent<Enabler>();
        e->target = p;
        e->fromStart = fromStart;
        e->atUpdate = fromStart ? -1 : 5;
        Take();
        engine.RunFrame(1 / 60.0f);
        if (fromStart) {
            EXPECT_EQ(Take(), (V{"w:OnEnable"}));
        } else {
            engine.RunFrames(3);  // quiet frames: nothing due
            EXPECT_TRUE(Take().empty());
            engine.RunFrame(1 / 60.0f);  // the fifth Update enables it, after this frame's search
            EXPECT_EQ(Take(), (V{"w:OnEnable"}));
        }
        engine.RunFrame(1 / 60.0f);
        EXPECT_EQ(Take(), (V{"w:Start", "w:Update", "w:LateUpdate"}));
        DestroyImmediate(g);
        DestroyImmediate(e->gameObject());
        Take();
    }
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenParentFirst) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform());
    parent->AddComponent<Probe>()->tagName = "P";
    child->AddComponent<Probe>()->tagName = "C";
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (V{"P:OnDisable", "C:OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"P:OnEnable", "C:OnEnable"}));
}

namespace {
/// On waking, clones a template under another object (as a pager makes its page dots).
class CloneOnAwake : public ComponentT<CloneOnAwake> {
    SF_COMPONENT(CloneOnAwake)
  public:
    Handle<GameObject> templ;
    Handle<GameObject> into;
    Handle<GameObject> made;
    void Awake() override {
        if (!templ || !into) return;
        GameObject* copy = Instantiate(*templ.Get(), &into->transform());
        copy->SetActive(true);
        made = Handle<GameObject>(copy);
    }
};
}  // namespace

TEST_F(LifecycleTest, AnObjectAwakeningAddsUnderAParentNotYetReachedEndsUpActiveWithIt) {
    // root -> [maker, shelf -> template]: activating root wakes maker first, which clones the template
    // under shelf before the pass has reached shelf.
    auto* root = GameObject::Create("root");
    root->SetActive(false);
    auto* maker = GameObject::Create("maker", &root->transform());
    auto* shelf = GameObject::Create("shelf", &root->transform());
    auto* tpl = GameObject::Create("template", &shelf->transform());
    tpl->AddComponent<Probe>()->tagName = "copy";
    auto* c = maker->AddComponent<CloneOnAwake>();
    c->templ = Handle<GameObject>(tpl);
    c->into = Handle<GameObject>(shelf);
    root->SetActive(true);
    ASSERT_TRUE(c->made.IsValid());
    EXPECT_TRUE(c->made->activeInHierarchy()) << "it and all its parents are active";
    EXPECT_TRUE(tpl->activeInHierarchy());
    // The template and its copy each woke once (the copy's probe has the default name: Probe keeps no
    // field list for a clone to copy).
    EXPECT_EQ(Take(), (V{"copy:Awake", "copy:OnEnable", "p:Awake", "p:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredButHandlesReadAbsentAtOnce) {
    auto* g = GameObject::Create("a");
    auto* child = GameObject::Create("b", &g->transform());
    auto* p = g->AddComponent<Probe>();
    Handle<GameObject> hg(g), hc(child);
    Handle<Probe> hp(p);
    Take();
    Destroy(g);
    EXPECT_FALSE(hg.IsValid());
    EXPECT_FALSE(hc.IsValid());  // children go with their parent
    EXPECT_FALSE(hp.IsValid());
    EXPECT_TRUE(Take().empty());  // nothing called yet
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(Take(), (V{"p:OnDisable", "p:OnDestroy"}));
    EXPECT_EQ(engine.liveObjectCount(), 0);
}

TEST_F(LifecycleTest, StaleHandleNeverReachesAReusedSlot) {
    auto* a = GameObject::Create("a");
    Handle<GameObject> old(a);
    DestroyImmediate(a);
    // Create until a slot is reused; the old handle must never see the new object.
    for (int i = 0; i < 50; ++i) {
        auto* b = GameObject::Create("b");
        EXPECT_EQ(old.Get(), nullptr);
        if (Handle<GameObject>(b).id().index == old.id().index) {
            EXPECT_NE(Handle<GameObject>(b).id().generation, old.id().generation);
            return;
        }
    }
    FAIL() << "slot was never reused";
}

TEST_F(LifecycleTest, DestroyingDuringUpdateIsSafe) {
    struct Killer : ComponentT<Killer> {
        SF_COMPONENT(Killer)
      public:
        Handle<GameObject> victim;
        void Update() override {
            if (auto* v = victim.Get()) Destroy(v);
            Destroy(gameObject());
        }
    };
    std::vector<GameObject*> objs;
    for (int i = 0; i < 10; ++i) objs.push_back(GameObject::Create("o" + std::to_string(i)));
    for (int i = 0; i < 10; ++i) objs[i]->AddComponent<Killer>()->victim = objs[(i + 1) % 10];
    engine.RunFrames(3);
    EXPECT_EQ(engine.liveObjectCount(), 0);
}

TEST_F(LifecycleTest, FindByNameAndTagSkipsInactiveAndDestroyed) {
    auto* a = GameObject::Create("Board");
    a->tag = "Ground";
    auto* b = GameObject::Create("Board");
    b->tag = "Ground";
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Board"), b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Ground").size(), 1u);
    Destroy(b);
    EXPECT_EQ(GameObject::Find("Board"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Ground"), nullptr);
}

TEST_F(LifecycleTest, GetComponentInChildrenRespectsInactive) {
    auto* root = GameObject::Create("r");
    auto* c1 = GameObject::Create("c1", &root->transform());
    auto* c2 = GameObject::Create("c2", &c1->transform());
    auto* p = c2->AddComponent<Probe>();
    c1->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
    EXPECT_EQ(c2->GetComponentInParent<Probe>(), p);
    EXPECT_EQ(root->transform().Find("c1/c2"), &c2->transform());
}

// Handles key hash maps (routine owners, clone remaps): ids that differ in slot or in generation alone
// must not fold onto each other.
TEST(HandleIdHash, SlotsAndGenerationsHashApart) {
    std::unordered_set<size_t> seen;
    for (uint32_t index = 1; index <= 64; ++index)
        for (uint32_t gen = 1; gen <= 8; ++gen) seen.insert(std::hash<eng::HandleId>{}({index, gen}));
    EXPECT_EQ(seen.size(), 64u * 8u);
}

namespace {
// Classes with some of the per-frame hooks: the frame loop walks lists of the classes that have each.
class UpdateOnly : public ComponentT<UpdateOnly> {
    SF_COMPONENT(UpdateOnly)
  public:
    void Start() override { Rec("Start"); }
    void Update() override { Rec("Update"); }
    void Rec(const char* what) {
        if (g_calls) g_calls->push_back(std::string("u:") + what);
    }
};
class StartOnly : public ComponentT<StartOnly> {
    SF_COMPONENT(StartOnly)
  public:
    void Start() override {
        if (g_calls) g_calls->push_back("s:Start");
    }
};
// Derived without a ComponentT of its own: whatever it overrides must still run.
class LateToo : public UpdateOnly {
  public:
    void LateUpdate() override { Rec("LateUpdate"); }
};
}  // namespace

TEST_F(LifecycleTest, ClassesWithSomeHooksRunThemInCreationOrderAmongTheOthers) {
    auto* g = GameObject::Create("a");
    g->AddComponent<StartOnly>();
    g->AddComponent<Probe>();
    g->AddComponent<UpdateOnly>();
    auto* late = g->AddComponent<LateToo>();
    Take();
    engine.RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"s:Start", "p:Start", "u:Start", "u:Start", "p:Update", "u:Update", "u:Update",
                         "p:LateUpdate", "u:LateUpdate"}));
    // Gone in the middle of the list, and one added after: the rest keep their order.
    Destroy(late);
    auto* b = GameObject::Create("b");
    b->AddComponent<UpdateOnly>();
    engine.RunFrame(0.02f);
    Take();
    engine.RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"p:FixedUpdate", "p:Update", "u:Update", "u:Update", "p:LateUpdate"}));
    // Disabled ones are passed over, enabled again they run where they stood.
    g->GetComponent<UpdateOnly>()->SetEnabled(false);
    engine.RunFrame(0.02f);
    EXPECT_EQ(Take(), (V{"p:FixedUpdate", "p:Update", "u:Update", "p:LateUpdate"}));
}
