/*
 * Checks the event that announces a fallen stone: call order, one handler per owner, and changes
 * to the subscriptions while a raise is running. Handlers made by Recorder append their number and
 * the object they received to one shared list, so the order of calls can be read from it.
 */
#include "game/core/die_al_event.h"

#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"

namespace {

class Probe : public eng::ComponentT<Probe> {
    SF_COMPONENT(Probe)
};

class DieAlEventTest : public CoreTest {
  protected:
    Probe* NewProbe(const char* name) { return eng::GameObject::Create(name)->AddComponent<Probe>(); }
    OnDieAlEvent event;
    std::vector<std::pair<int, eng::GameObject*>> calls;
    OnDieAlEvent::OnDieAl Recorder(int who) {
        return [this, who](eng::GameObject* g) { calls.push_back({who, g}); };
    }
};

TEST_F(DieAlEventTest, SubscribersAreCalledInSubscriptionOrderWithTheFallenObject) {
    auto* a = NewProbe("A");
    auto* b = NewProbe("B");
    // B subscribes first although A was created first, so creation order would give a different
    // result.
    event.Subscribe(b, Recorder(2));
    event.Subscribe(a, Recorder(1));
    auto* stone = eng::GameObject::Create("Stone");
    event.Raise(stone);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::pair<int, eng::GameObject*>{2, stone}));
    EXPECT_EQ(calls[1], (std::pair<int, eng::GameObject*>{1, stone}));
}

TEST_F(DieAlEventTest, AnOwnerIsSubscribedAtMostOnce) {
    auto* a = NewProbe("A");
    event.Subscribe(a, Recorder(1));
    event.Subscribe(a, Recorder(7));
    EXPECT_EQ(event.SubscriberCount(), 1);
    event.Raise(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 7) << "the second subscription replaces the handler";
    event.Unsubscribe(a);
    event.Raise(nullptr);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(event.IsSubscribed(a));
}

TEST_F(DieAlEventTest, DestroyedOwnerIsNeverCalled) {
    auto* a = NewProbe("A");
    auto* b = NewProbe("B");
    event.Subscribe(a, Recorder(1));
    event.Subscribe(b, Recorder(2));
    // No frame runs between the destroy and the raise, so the owner must be passed over at once,
    // without waiting for later clean-up.
    eng::Destroy(a->gameObject());
    event.Raise(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 2);
}

TEST_F(DieAlEventTest, HandlerMayUnsubscribeOthersDuringARaise) {
    auto* a = NewProbe("A");
    auto* b = NewProbe("B");
    auto* c = NewProbe("C");
    event.Subscribe(a, [&](eng::GameObject*) {
        calls.push_back({1, nullptr});
        event.Unsubscribe(b);
        event.Subscribe(c, Recorder(3));  // joins for the next raise
    });
    event.Subscribe(b, Recorder(2));
    event.Raise(nullptr);
    ASSERT_EQ(calls.size(), 1u) << "b left before its turn; c joined after the raise began";
    // A's handler subscribes C again here, but that replaces the existing handler. The raise
    // therefore adds two calls, A and C, for three in total.
    event.Raise(nullptr);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].first, 3);
}

}  // namespace
