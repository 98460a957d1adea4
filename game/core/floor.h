#pragma once
// The trigger volume below the board that tells which stones have fallen off, the bounds of the world
// around it, and the marker of the board surface.
#include <vector>

#include "engine/core/core.h"
#include "game/core/die_al_event.h"

class Floor : public eng::ComponentT<Floor> {
    SF_COMPONENT(Floor)
  public:
    /// Raised with the stone's scene object on every entry of a stone into any floor volume, and once
    /// when a living stone leaves the world's bounds.
    static inline OnDieAlEvent onDieAl;

    /// How far below a floor volume's bottom the world ends (world units). A stone there passed the
    /// volume without entering it (knocked off too fast, or through whatever stops fallen stones).
    static constexpr float kDepthBelow = 20.0f;
    /// How far above a floor volume's top the world ends: a stone up there would take minutes to fall.
    static constexpr float kHeightAbove = 1000.0f;
    /// Half the size of the world (every axis) in a scene without a floor volume.
    static constexpr float kWorldLimit = 10000.0f;

    /// Whether `position` lies within the world: above kDepthBelow under some floor volume's bottom,
    /// below kHeightAbove over its top, and within its footprint (x and z of its box); without a floor
    /// volume, within kWorldLimit of the origin on every axis. A stone outside is dead as if it had
    /// entered the floor.
    static bool InsideWorld(const eng::Vec3& position);
    /// Forgets every registered volume (test fixtures; volumes register when enabled).
    static void ResetProcessState() {
        volumes_.clear();
        ++generation_;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(eng::Collider& other) override;

  private:
    static inline std::vector<eng::HandleId> volumes_;
    /// Counts the changes of volumes_, so that the cached bounds know when to look again.
    static inline long long generation_ = 0;
};

/// Marks the board surface (and whatever else stones lie on) so contacts with it are not hits.
class PlayGround : public eng::ComponentT<PlayGround> {
    SF_COMPONENT(PlayGround)
};
