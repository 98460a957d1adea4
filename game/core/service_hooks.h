#pragma once
// The game services that the play core calls: the sound service (effect and hit sounds) and the object
// pool (hit particles). Each call is skipped when the service has no instance. The calls go through one
// replaceable table so that the core does not depend on how those services are built, and so that
// tests can watch what the core asked for.
#include <string>

#include "engine/core/math.h"

class CoreServiceHooks {
  public:
    virtual ~CoreServiceHooks() = default;
    /// The `eff_move` effect of a shot.
    virtual void PlayMoveEffect();
    /// A stone's hit clip (named after a sound type, e.g. "eff_hit"): full volume, no delay, no loop,
    /// stoppable.
    virtual void PlayHitClip(const std::string& clipName);
    /// A "Hitparticle" effect from the object pool, at this world pose.
    virtual void SpawnHitParticle(const eng::Vec3& position, const eng::Quat& rotation);

    /// The table in use (the one forwarding to the services, unless replaced).
    static CoreServiceHooks& Get();
    /// Replaces the table; nullptr restores the forwarding one. The caller keeps ownership.
    static void Set(CoreServiceHooks* hooks);
};
