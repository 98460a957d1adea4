/*
 * Keeps the events a test has subscribed it to, in arrival order and stamped with the engine
 * clock, so the test can count or inspect them afterwards.
 */
#pragma once
// A bus listener that records what it receives.
#include <vector>

#include "engine/core/core.h"
#include "game/core/event_manager.h"

class EventRecorder : public eng::ComponentT<EventRecorder>, public IEventListener {
    SF_COMPONENT(EventRecorder)
  public:
    struct Entry {
        EVENT_TYPE type;
        eng::Component* sender;
        eng::Transform* param;
        double time;
    };
    std::vector<Entry> got;
    void OnEvent(EVENT_TYPE t, eng::Component* s, eng::Transform* p) override {
        got.push_back({t, s, p, eng::Engine::Current().clock().time});
    }
    void ListenTo(EventManager& bus, std::initializer_list<EVENT_TYPE> types) {
        for (EVENT_TYPE t : types) bus.AddListener(t, this);
    }
    int Count(EVENT_TYPE t) const {
        int n = 0;
        for (auto& e : got) n += e.type == t;
        return n;
    }
    // The pointer leads into got, so a later OnEvent that grows the vector can leave it dangling;
    // it is null if no such event came.
    const Entry* First(EVENT_TYPE t) const {
        for (auto& e : got)
            if (e.type == t) return &e;
        return nullptr;
    }
};
