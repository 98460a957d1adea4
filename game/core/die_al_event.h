#pragma once
// The floor's process-wide "a stone fell in" notification.
#include <functional>
#include <vector>

#include "engine/core/core.h"

/// Subscribers are components; each is called with the scene object of the fallen stone, in
/// subscription order. A component is subscribed at most once, and a destroyed one is never called.
class OnDieAlEvent {
  public:
    using OnDieAl = std::function<void(eng::GameObject* targetAl)>;

    /// Subscribes `owner`. A second subscription of the same owner replaces its handler in place.
    void Subscribe(eng::Component* owner, OnDieAl handler);
    void Unsubscribe(eng::Component* owner);
    bool IsSubscribed(const eng::Component* owner) const;
    int SubscriberCount() const { return static_cast<int>(subs_.size()); }
    /// Calls every subscriber that was subscribed when the raise began and still is.
    void Raise(eng::GameObject* targetAl);
    /// Drops every subscription (test fixtures).
    void Clear() { subs_.clear(); }

  private:
    struct Sub {
        eng::HandleId owner;
        OnDieAl handler;
        long long serial;
    };
    std::vector<Sub> subs_;
    long long nextSerial_ = 1;
};
