#pragma once
// The trigger volume below the board that tells which stones have fallen off, and the marker of the
// board surface.
#include "engine/core/core.h"
#include "game/core/die_al_event.h"

class Floor : public eng::ComponentT<Floor> {
    SF_COMPONENT(Floor)
  public:
    /// Raised with the stone's scene object on every entry of a stone into any floor volume.
    static inline OnDieAlEvent onDieAl;

    void OnTriggerEnter(eng::Collider& other) override;
};

/// Marks the board surface (and whatever else stones lie on) so contacts with it are not hits.
class PlayGround : public eng::ComponentT<PlayGround> {
    SF_COMPONENT(PlayGround)
};
