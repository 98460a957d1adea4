#pragma once
// The game's publish/subscribe bus: listeners by event type, delivered synchronously in registration order.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "game/core/event_type.h"

/// One service object in the persistent scene, reached through Instance().
class EventManager : public eng::ComponentT<EventManager> {
    SF_COMPONENT(EventManager)
  public:
    /// A registered listener: the listening component, held weakly.
    using ListenerList = std::vector<eng::Handle<eng::Component>>;
    /// Lists are shared so that a delivery in progress keeps walking its list even if RemoveEvent or
    /// RemoveRedundancies replaces the map under it.
    using ListenerMap = std::map<EVENT_TYPE, std::shared_ptr<ListenerList>>;

    /// The registered bus, or nullptr.
    static EventManager* Instance();

    /// Appends `Listener` to the list of `Event_Type` (no duplicate check). The listener must be a
    /// component; anything else is refused with a log line.
    void AddListener(EVENT_TYPE Event_Type, IEventListener* Listener);
    /// Calls OnEvent of every live listener of the type, in list order. The length is re-read before
    /// every step, so a listener added during the delivery is called in it too. Destroyed listeners are
    /// skipped but stay listed until RemoveRedundancies.
    void PostNotification(EVENT_TYPE Event_Type, eng::Component* Sender, eng::Transform* Param = nullptr);
    /// Drops the whole list of the type: no listener of any owner receives it until someone registers again.
    void RemoveEvent(EVENT_TYPE Event_Type);
    /// Removes destroyed listeners; types left without listeners disappear from the map.
    void RemoveRedundancies();

    const ListenerMap& Listeners() const { return Listeners_; }
    /// Entries listed for the type, destroyed ones included (0 when the type has no list).
    int ListenerCount(EVENT_TYPE Event_Type) const;
    bool HasList(EVENT_TYPE Event_Type) const { return Listeners_.count(Event_Type) > 0; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ListenerMap Listeners_;
    int sceneLoadedToken_ = 0;
    static inline eng::HandleId instance_{};
};
