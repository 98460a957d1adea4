#pragma once
// A pooled effect: bursts its particles where it has just been placed, shows for half a second of game
// time after each hand-out, then switches its own object off. Switching off ends every routine on the
// object, so a copy handed out again within the half second still goes off half a second after its
// first hand-out.
#include <vector>

#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "game/services/object_pooling_manager.h"

class EffectObject : public eng::ComponentT<EffectObject>, public Container::ObjectPooling::IPooledObject {
    SF_COMPONENT(EffectObject)
  public:
    /// Seconds of game time an effect shows after a hand-out.
    static constexpr float LIFE_TIME = 0.5f;

    /// Bursts the particle systems of the object and its children (which should not play on enable:
    /// the pool switches a copy on before it moves it) and starts the effect's life routine.
    void OnObjectSpawn() override;

    void Awake() override;
    /// Clears the particles, so that none left over reappears with the next hand-out.
    void OnDisable() override;

  private:
    eng::Routine CoLife();

    // Found once, so that a hand-out does not search the tree.
    std::vector<eng::Handle<eng::ParticleSystem>> particles_;
};
