// The Physics query functions, on the current engine's world.
#include "engine/physics/physics.h"

#include "engine/core/log.h"

namespace eng::Physics {
namespace {
// Logs the missing world under the caller's name and returns null, which callers must handle.
PhysicsWorld* WorldFor(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w) Log::Error(std::string("physics: ") + what + " without a PhysicsWorld in the engine");
    return w;
}
}  // namespace

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    PhysicsWorld* w = WorldFor("Raycast");
    // Without a world, the short circuit returns false and leaves hit untouched.
    return w && w->Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    PhysicsWorld* w = WorldFor("RaycastAll");
    return w ? w->RaycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

// Asks for the world directly, so reading the default logs no error.
Vec3 gravity() {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->gravity() : PhysicsWorldDesc().gravity;
}

// Without a world the new value is dropped, not kept for a later one.
void SetGravity(const Vec3& g) {
    if (PhysicsWorld* w = WorldFor("SetGravity")) w->SetGravity(g);
}

}  // namespace eng::Physics
