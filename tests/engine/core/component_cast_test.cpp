// GetComponent answers from a per-class cache after its first question: the answers must stay those a
// dynamic_cast gives, for families of components, interfaces beside Component and several questions
// about one class, whatever order they come in.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

struct Shape : eng::Component {};  // an abstract family, as colliders and graphics are
class Box : public eng::ComponentT<Box, Shape> {
    SF_COMPONENT(Box)
};
class Ball : public eng::ComponentT<Ball, Shape> {
    SF_COMPONENT(Ball)
};
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
// A component that also takes an interface: reached by a cross cast.
class Ear : public eng::ComponentT<Ear>, public Listener {
    SF_COMPONENT(Ear)
};
// A class derived from a concrete component.
class BigBox : public Box {
  public:
    const char* TypeName() const override { return "BigBox"; }
    std::unique_ptr<eng::Component> NewBlank() const override { return std::make_unique<BigBox>(); }
};

TEST(ComponentCast, AnswersAsADynamicCastWouldForEveryClassAndQuestion) {
    EngineFixture f;
    eng::GameObject* g = eng::GameObject::Create("g");
    auto* ear = g->AddComponent<Ear>();
    auto* ball = g->AddComponent<Ball>();
    auto* big = g->AddComponent<BigBox>();
    auto* box = g->AddComponent<Box>();
    // Twice over, so the second round comes from the cache.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(g->GetComponent<Shape>(), ball);
        EXPECT_EQ(g->GetComponent<Box>(), big);
        EXPECT_EQ(g->GetComponent<BigBox>(), big);
        EXPECT_EQ(g->GetComponent<Ball>(), ball);
        EXPECT_EQ(g->GetComponent<Ear>(), ear);
        Listener* l = g->GetComponent<Listener>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l, static_cast<Listener*>(ear));  // the interface's own address, not the component's
        EXPECT_EQ(g->GetComponents<Shape>(), (std::vector<Shape*>{ball, big, box}));
        EXPECT_EQ(g->GetComponents<Box>(), (std::vector<Box*>{big, box}));
        EXPECT_EQ(eng::ComponentCast<BigBox>(box), nullptr);
        EXPECT_EQ(eng::ComponentCast<Listener>(ball), nullptr);
    }
    // A class seen first in the middle of the game gets its own answers.
    eng::GameObject* h = eng::GameObject::Create("h");
    EXPECT_EQ(h->GetComponent<BigBox>(), nullptr);
    auto* big2 = h->AddComponent<BigBox>();
    EXPECT_EQ(h->GetComponent<Shape>(), big2);
    EXPECT_NE(big2->TypeSlot(), box->TypeSlot());
    EXPECT_EQ(big2->TypeSlot(), big->TypeSlot());
}

}  // namespace
