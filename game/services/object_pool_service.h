#pragma once
// Setting up the object pool: component types for prefab files, and the pool's object as the persistent
// service scene holds it.
#include <string>

#include "engine/core/core.h"

namespace Container::ObjectPooling {

/// Registers ObjectPoolingManager, EffectObject and the particle system the hit effect's template uses
/// under their names. Safe to call again.
void RegisterPoolTypes();

struct ObjectPoolDesc {
    /// Resource path of the hit effect's template (a prefab with an EffectObject): a burst of pale dust
    /// and a few bright sparks.
    std::string hitParticlePrefab = "Effects/Hitparticle";
    /// Copies in the "Hitparticle" ring. A hit makes up to two effects and lives half a second; ten
    /// cover a shot that scatters several stones at once.
    int hitParticleCount = 10;
};

/// Builds the pool into the scene being built (or under `parent`): an "ObjectPoolingManager" object with
/// the "Hitparticle" ring configured. The copies are made when the manager starts. Returns the object.
eng::GameObject* BuildObjectPool(const ObjectPoolDesc& desc = {}, eng::Transform* parent = nullptr);

}  // namespace Container::ObjectPooling
