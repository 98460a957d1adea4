/*
 * Delivers events synchronously to listening components, through a map from event type to a shared
 * list of weak handles. Awake makes the component the current bus, and Start hooks scene loads so
 * that entries of destroyed listeners are swept out then. OnDestroy undoes both.
 */
#include "game/core/event_manager.h"

#include <string>

EventManager* EventManager::Instance() {
    // dynamic_cast: a handle left over from an earlier engine context must not pass for a bus.
    return dynamic_cast<EventManager*>(eng::ResolveHandle(instance_));
}

void EventManager::Awake() { instance_ = id(); }

void EventManager::Start() {
    // The callback holds a weak handle instead of this, so a call after the bus is gone does
    // nothing.
    eng::Handle<EventManager> self(this);
    sceneLoadedToken_ = eng::SceneManager::AddSceneLoaded([self](eng::Scene&) {
        if (auto* bus = self.Get()) bus->RemoveRedundancies();
    });
}

void EventManager::OnDestroy() {
    if (sceneLoadedToken_) eng::SceneManager::RemoveSceneLoaded(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
    // A newer bus may have taken over; its registration stays.
    if (instance_ == id()) instance_ = {};
}

void EventManager::AddListener(EVENT_TYPE Event_Type, IEventListener* Listener) {
    // A null Listener casts to null too and ends in the same log line.
    auto* component = dynamic_cast<eng::Component*>(Listener);
    if (!component) {
        eng::Log::Error("EventManager: listener for event " + std::to_string(static_cast<int>(Event_Type)) +
                        " is not a component; ignored");
        return;
    }
    auto& list = Listeners_[Event_Type];
    if (!list) list = std::make_shared<ListenerList>();
    list->push_back(eng::Handle<eng::Component>(component));
}

void EventManager::PostNotification(EVENT_TYPE Event_Type, eng::Component* Sender, eng::Transform* Param) {
    auto it = Listeners_.find(Event_Type);
    if (it == Listeners_.end()) return;
    // If a listener calls RemoveEvent, the remaining entries are still called, while listeners
    // added from then on go into a new list that this loop does not walk.
    std::shared_ptr<ListenerList> list = it->second;
    for (size_t i = 0; i < list->size(); ++i) {
        eng::Component* c = (*list)[i].Get();
        if (!c) continue;
        if (auto* listener = dynamic_cast<IEventListener*>(c)) listener->OnEvent(Event_Type, Sender, Param);
    }
}

void EventManager::RemoveEvent(EVENT_TYPE Event_Type) { Listeners_.erase(Event_Type); }

void EventManager::RemoveRedundancies() {
    ListenerMap kept;
    for (auto& [type, list] : Listeners_) {
        // Walks backwards, so an erase shifts only entries already checked.
        for (size_t i = list->size(); i-- > 0;)
            if (!(*list)[i].IsValid()) list->erase(list->begin() + static_cast<long>(i));
        if (!list->empty()) kept[type] = list;
    }
    Listeners_ = std::move(kept);
}

int EventManager::ListenerCount(EVENT_TYPE Event_Type) const {
    auto it = Listeners_.find(Event_Type);
    return it == Listeners_.end() ? 0 : static_cast<int>(it->second->size());
}
