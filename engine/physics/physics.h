#pragma once
// Physics: Bullet world, rigid bodies, colliders, contacts, triggers, ray casts. Add one PhysicsWorld to an
// Engine (engine.AddSubsystem<PhysicsWorld>()) and call RegisterPhysicsTypes() once for prefab loading.
#include <cstdint>
#include <vector>

#include "engine/core/ray.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace eng {

/// Queries on the current engine's PhysicsWorld. Without a world (a set-up mistake) casts hit nothing and
/// log an error, and gravity reads the default.
namespace Physics {
/// Objects on this layer are skipped by casts that use the default mask.
constexpr uint32_t IgnoreRaycastLayer = 2;
/// Every layer but IgnoreRaycastLayer.
constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

/// Nearest hit along the ray (unlimited length by default). Triggers count; a collider that contains the
/// ray's origin is not hit.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             uint32_t layerMask = DefaultRaycastLayers);
/// Every collider along the ray (one hit each), nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   uint32_t layerMask = DefaultRaycastLayers);
/// m/s^2; default (0, -9.81, 0).
Vec3 gravity();
void SetGravity(const Vec3& g);
}  // namespace Physics

/// Registers Rigidbody and every collider type by name for prefab files. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace eng
