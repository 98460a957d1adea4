/*
 * Keeps at most one handler per component, keyed by the owner's handle id. Raise walks a copy of
 * the list and checks each entry against the live list, so a removal made by a handler takes
 * effect within the same delivery.
 */
#include "game/core/die_al_event.h"

#include <algorithm>

void OnDieAlEvent::Subscribe(eng::Component* owner, OnDieAl handler) {
    if (!owner || !handler) return;
    for (auto& s : subs_)
        if (s.owner == owner->id()) {
            // The serial stays, so a delivery already running still calls its earlier copy of the
            // handler.
            s.handler = std::move(handler);
            return;
        }
    subs_.push_back({owner->id(), std::move(handler), nextSerial_++});
}

void OnDieAlEvent::Unsubscribe(eng::Component* owner) {
    if (!owner) return;
    subs_.erase(
        std::remove_if(subs_.begin(), subs_.end(), [&](const Sub& s) { return s.owner == owner->id(); }),
        subs_.end());
}

bool OnDieAlEvent::IsSubscribed(const eng::Component* owner) const {
    return owner &&
           std::any_of(subs_.begin(), subs_.end(), [&](const Sub& s) { return s.owner == owner->id(); });
}

void OnDieAlEvent::Raise(eng::GameObject* targetAl) {
    // A snapshot, because handlers may subscribe or unsubscribe (or destroy their owners) meanwhile.
    const std::vector<Sub> snapshot = subs_;
    for (const Sub& s : snapshot) {
        // Matched by serial, not owner: one that unsubscribes and subscribes again meanwhile waits
        // for the next raise.
        bool still =
            std::any_of(subs_.begin(), subs_.end(), [&](const Sub& c) { return c.serial == s.serial; });
        if (!still) continue;
        if (!dynamic_cast<eng::Component*>(eng::ResolveHandle(s.owner))) continue;
        s.handler(targetAl);
    }
}
