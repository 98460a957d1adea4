/*
 * Checks what a clone takes from its template. Linker names its copied fields in Fields, and its
 * Awake counts calls in a global and notes whether power was already set. The tests build a
 * template, zero the counter, call Instantiate, then compare the copy's fields, references, active
 * flags and positions with the template's.
 */
#include <gtest/gtest.h>

#include "test_support.h"

using namespace eng;

namespace {
// Shared by all Linkers and kept between tests, so each test zeroes it just before cloning.
int g_awakes = 0;
class Linker : public ComponentT<Linker> {
    SF_COMPONENT(Linker)
  public:
    float power = 1;
    std::vector<int> list;
    Handle<GameObject> inner;  // points into the cloned tree
    Handle<GameObject> outer;  // points outside it
    Handle<Linker> innerComp;
    int runtimeOnly = 0;  // not in the field list: a clone starts with the default
    bool sawFieldsInAwake = false;
    template <class V>
    void Fields(V& v) {
        v("power", power);
        v("list", list);
        v("inner", inner);
        v("outer", outer);
        v("innerComp", innerComp);
    }
    void Awake() override {
        ++g_awakes;
        // A new Linker has power 1, so 7 can be seen here only if the template's value was copied
        // before this call.
        sawFieldsInAwake = power == 7;
    }
};
struct CloneTest : ::testing::Test, EngineFixture {};
}  // namespace

TEST_F(CloneTest, CopiesTreeAndRemapsInnerReferencesOnly) {
    auto* outside = GameObject::Create("outside");
    auto* tmpl = GameObject::Create("tmpl");
    auto* child = GameObject::Create("child", &tmpl->transform());
    auto* hidden = GameObject::Create("hidden", &child->transform());
    hidden->SetActive(false);
    auto* l = tmpl->AddComponent<Linker>();
    auto* lc = child->AddComponent<Linker>();
    l->power = 7;
    l->list = {1, 2, 3};
    l->inner = child;
    l->outer = outside;
    l->innerComp = lc;
    l->runtimeOnly = 99;
    child->transform().localPosition = {1, 2, 3};
    // Adding the two Linkers to active objects has already woken them; without this reset the
    // count below would be 4, not 2.
    g_awakes = 0;

    auto* copy = Instantiate(*tmpl, Vec3(5, 0, 0), Rotation::identity);
    ASSERT_NE(copy, nullptr);
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->power, 7);
    EXPECT_EQ(cl->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cl->runtimeOnly, 0);
    EXPECT_TRUE(cl->sawFieldsInAwake) << "fields must be in place before Awake";
    Transform* cchild = copy->transform().Find("child");
    ASSERT_NE(cchild, nullptr);
    EXPECT_EQ(cl->inner.Get(), &cchild->gameObject());
    EXPECT_EQ(cl->outer.Get(), outside);
    EXPECT_EQ(cl->innerComp.Get(), cchild->gameObject().GetComponent<Linker>());
    EXPECT_NE(cl->innerComp.Get(), lc);
    EXPECT_EQ(g_awakes, 2);  // both active parts awoke inside the call
    // Inactive descendants are copied, inactive.
    Transform* chidden = copy->transform().Find("child/hidden");
    ASSERT_NE(chidden, nullptr);
    EXPECT_FALSE(chidden->gameObject().activeSelf());
    EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 0));
    // The child keeps its local offset under the moved root: (5, 0, 0) + (1, 2, 3) = (6, 2, 3).
    EXPECT_EQ(cchild->position(), Vec3(6, 2, 3));
}

TEST_F(CloneTest, CloneOfAnInactiveTemplateStaysInactiveAndAsleep) {
    auto* tmpl = GameObject::Create("tmpl");
    tmpl->AddComponent<Linker>();
    tmpl->SetActive(false);
    // The template's own Linker woke when it was added, before the object was deactivated.
    g_awakes = 0;
    auto* copy = Instantiate(*tmpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(g_awakes, 0);
    copy->SetActive(true);
    EXPECT_EQ(g_awakes, 1);
}
