/*
 * Checks how the event bus registers listeners, delivers to them and forgets them. Listeners are
 * components that store each call and can run a hook, which lets a test change the bus in the
 * middle of a delivery. Destroyed listeners are skipped immediately but stay listed until a scene
 * load prunes them. Unlike the fallen-stone event, this bus keeps duplicate registrations and
 * calls late joiners within the running delivery.
 */
#include "game/core/event_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core_fixture.h"

namespace {

struct Received {
    EVENT_TYPE type;
    eng::Component* sender;
    eng::Transform* param;
};

class RecordingListener : public eng::ComponentT<RecordingListener>, public IEventListener {
    SF_COMPONENT(RecordingListener)
  public:
    std::vector<Received> got;
    std::function<void(RecordingListener&, EVENT_TYPE)> onEvent;
    void OnEvent(EVENT_TYPE t, eng::Component* s, eng::Transform* p) override {
        // Stored before the hook runs, so a hook that looks at got already sees the current call;
        // the late-registration test relies on a size of 1 at the first one.
        got.push_back({t, s, p});
        if (onEvent) onEvent(*this, t);
    }
};

// Implements the listener interface without being a component, which is the case the bus has to
// refuse.
class NotAComponent : public IEventListener {
  public:
    int calls = 0;
    void OnEvent(EVENT_TYPE, eng::Component*, eng::Transform*) override { ++calls; }
};

class EventManagerTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        bus = eng::GameObject::Create("Events")->AddComponent<EventManager>();
    }
    RecordingListener* NewListener(const char* name = "L") {
        return eng::GameObject::Create(name)->AddComponent<RecordingListener>();
    }
    EventManager* bus = nullptr;
};

TEST_F(EventManagerTest, RegistersItselfWhenCreatedAndClearsOnlyItsOwnRegistration) {
    EXPECT_EQ(EventManager::Instance(), bus);
    auto* newer = eng::GameObject::Create("Events2")->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance(), newer);
    // Destroys at once, so the effect on the registered instance can be checked without running a
    // frame.
    eng::DestroyImmediate(bus->gameObject());
    EXPECT_EQ(EventManager::Instance(), newer)
        << "destroying the older bus must not unregister the newer one";
    eng::DestroyImmediate(newer->gameObject());
    EXPECT_EQ(EventManager::Instance(), nullptr);
}

TEST_F(EventManagerTest, DeliversInRegistrationOrderWithSenderAndPayload) {
    std::vector<int> order;
    auto* a = NewListener("A");
    auto* b = NewListener("B");
    a->onEvent = [&](RecordingListener&, EVENT_TYPE) { order.push_back(1); };
    b->onEvent = [&](RecordingListener&, EVENT_TYPE) { order.push_back(2); };
    // Registered in the opposite order to creation, so that only registration order explains the
    // expected {2, 1}.
    bus->AddListener(EVENT_TYPE::EVENT_MOVING_START_AL, b);
    bus->AddListener(EVENT_TYPE::EVENT_MOVING_START_AL, a);
    auto* stone = eng::GameObject::Create("Stone");
    bus->PostNotification(EVENT_TYPE::EVENT_MOVING_START_AL, bus, &stone->transform());
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    ASSERT_EQ(a->got.size(), 1u);
    EXPECT_EQ(a->got[0].type, EVENT_TYPE::EVENT_MOVING_START_AL);
    EXPECT_EQ(a->got[0].sender, bus);
    EXPECT_EQ(a->got[0].param, &stone->transform());
}

TEST_F(EventManagerTest, ListenerAddedTwiceIsCalledTwiceAndOtherTypesNotAtAll) {
    auto* a = NewListener();
    bus->AddListener(EVENT_TYPE::EVENT_PICKING_DOWN_AL, a);
    bus->AddListener(EVENT_TYPE::EVENT_PICKING_DOWN_AL, a);
    bus->PostNotification(EVENT_TYPE::EVENT_PICKING_DOWN_AL, nullptr);
    bus->PostNotification(EVENT_TYPE::EVENT_MOVING_END_AL, nullptr);  // no list: nothing happens
    EXPECT_EQ(a->got.size(), 2u);
    EXPECT_EQ(bus->ListenerCount(EVENT_TYPE::EVENT_PICKING_DOWN_AL), 2);
    EXPECT_FALSE(bus->HasList(EVENT_TYPE::EVENT_MOVING_END_AL));
}

TEST_F(EventManagerTest, RemoveEventSilencesEveryOwnersRegistrationOfThatTypeOnly) {
    auto* a = NewListener("A");
    auto* b = NewListener("B");
    for (auto* l : {a, b}) {
        bus->AddListener(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, l);
        bus->AddListener(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF, l);
    }
    bus->RemoveEvent(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON);
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, nullptr);
    EXPECT_TRUE(a->got.empty());
    EXPECT_TRUE(b->got.empty());
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_OFF, nullptr);
    EXPECT_EQ(a->got.size(), 1u);
    EXPECT_EQ(b->got.size(), 1u);
    bus->AddListener(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, b);
    // B already has one call from the OFF event, and this one makes two. A did not register again
    // and is not expected to hear it.
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, nullptr);
    EXPECT_EQ(b->got.size(), 2u) << "registering again after RemoveEvent works";
}

TEST_F(EventManagerTest, DestroyedListenerIsSkippedUntilTheNextSceneLoadPrunesIt) {
    // The load further down needs a scene to go to; an empty one adds no listeners that would
    // disturb the counts.
    eng::SceneManager::Register("Empty", [](eng::Scene&) {});
    auto* gone = NewListener("Gone");
    auto* kept = NewListener("Kept");
    bus->AddListener(EVENT_TYPE::EVENT_MOVING_START_AL, gone);
    bus->AddListener(EVENT_TYPE::EVENT_MOVING_START_AL, kept);
    // This is the sole registration for the type, so pruning it leaves the list empty and the type
    // itself should go.
    bus->AddListener(EVENT_TYPE::EVENT_MOVING_END_AL, gone);
    // Without this frame the bus would not hear of the scene load, and the pruning checked at the
    // end would not happen.
    Frames(1);  // the bus starts and subscribes to scene loads
    eng::Destroy(gone->gameObject());
    bus->PostNotification(EVENT_TYPE::EVENT_MOVING_START_AL, nullptr);
    EXPECT_EQ(kept->got.size(), 1u);
    EXPECT_TRUE(gone->got.empty()) << "destroyed this frame: no longer called";
    EXPECT_EQ(bus->ListenerCount(EVENT_TYPE::EVENT_MOVING_START_AL), 2) << "stays listed until pruned";
    Frames(1);  // the destroy completes; still no scene load
    EXPECT_EQ(bus->ListenerCount(EVENT_TYPE::EVENT_MOVING_START_AL), 2);

    auto op = eng::SceneManager::LoadSceneAsync("Empty");
    // The load takes several frames, and the bus is read again afterwards, so it has to outlive
    // the scene change.
    ASSERT_TRUE(RunUntil([&] { return op->isDone(); }, 2.0f));
    EXPECT_EQ(bus->ListenerCount(EVENT_TYPE::EVENT_MOVING_START_AL), 1);
    EXPECT_FALSE(bus->HasList(EVENT_TYPE::EVENT_MOVING_END_AL)) << "a type left empty disappears";
}

TEST_F(EventManagerTest, ListenerRegisteringDuringDeliveryIsCalledInTheSameDelivery) {
    auto* first = NewListener("First");
    auto* late = NewListener("Late");
    first->onEvent = [&](RecordingListener&, EVENT_TYPE t) {
        // The size check keeps later calls from adding the listener again, since a duplicate
        // registration would be called twice.
        if (first->got.size() == 1) bus->AddListener(t, late);
    };
    bus->AddListener(EVENT_TYPE::EVENT_MOVING_END_AL, first);
    bus->PostNotification(EVENT_TYPE::EVENT_MOVING_END_AL, nullptr);
    EXPECT_EQ(late->got.size(), 1u);
}

TEST_F(EventManagerTest, RemovingTheTypeDuringItsDeliveryFinishesThatDeliverySafely) {
    auto* a = NewListener("A");
    auto* b = NewListener("B");
    // The first listener drops the list that is being walked, while the second still waits for its
    // turn in it.
    a->onEvent = [&](RecordingListener&, EVENT_TYPE t) { bus->RemoveEvent(t); };
    bus->AddListener(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, a);
    bus->AddListener(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, b);
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, nullptr);
    EXPECT_EQ(b->got.size(), 1u) << "the list being walked stays alive for the walk";
    // The removal counts from the next post on: no list is found and both counts stay at one.
    bus->PostNotification(EVENT_TYPE::EVENT_CAMERA_NAVIGATION_ON, nullptr);
    EXPECT_EQ(a->got.size(), 1u);
    EXPECT_EQ(b->got.size(), 1u);
}

TEST_F(EventManagerTest, ListenerThatIsNotAComponentIsRefusedWithALogLine) {
    NotAComponent loose;
    // SetMuted returns the previous setting, which is put back right after the call. Muting does
    // not keep the line out of the stored log, as it is still found below.
    bool muted = eng::Log::SetMuted(true);
    bus->AddListener(EVENT_TYPE::EVENT_MOVING_START_AL, &loose);
    eng::Log::SetMuted(muted);
    bus->PostNotification(EVENT_TYPE::EVENT_MOVING_START_AL, nullptr);
    EXPECT_EQ(loose.calls, 0);
    EXPECT_TRUE(eng::Log::Contains("is not a component"));
    EXPECT_FALSE(bus->HasList(EVENT_TYPE::EVENT_MOVING_START_AL));
}

}  // namespace
