/*
 * Forwards each PhysicsWorld call to the Impl it owns, which keeps the Bullet types out of the
 * public header. A fixed step and a quiet step run the same Impl::Step; they differ in the
 * listener passed and in the last flag, which is true for the quiet one. Both advance the world
 * that Save, Restore and the ray casts work on.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"

namespace eng {

PhysicsWorld::PhysicsWorld(const PhysicsWorldDesc& desc) : impl_(std::make_unique<Impl>(desc)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Get() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnFixedStep(float dt) { impl_->Step(dt, nullptr, false); }
void PhysicsWorld::StepQuietly(float dt, ContactListener* listener) { impl_->Step(dt, listener, true); }
PhysicsSnapshot PhysicsWorld::Save() { return impl_->Save(); }
bool PhysicsWorld::Restore(const PhysicsSnapshot& snapshot) { return impl_->Restore(snapshot); }

Vec3 PhysicsWorld::gravity() const { return physics_detail::FromBt(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const Vec3& g) { impl_->SetGravity(g); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return impl_->Raycast(ray, hit, maxDistance, layerMask);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    return impl_->RaycastAll(ray, maxDistance, layerMask);
}

// Not const because Sync first applies waiting additions and removals, so the count matches what
// the next step would see.
int PhysicsWorld::objectCount() {
    impl_->Sync();
    return impl_->world.getNumCollisionObjects();
}
long long PhysicsWorld::stepCount() const { return impl_->steps; }

}  // namespace eng
