/*
 * Registers Rigidbody and the five collider types with ComponentTypes, one call for each concrete
 * physics component.
 */
#include "engine/physics/physics.h"

namespace eng {

void RegisterPhysicsTypes() {
    ComponentTypes::Register<Rigidbody>();
    ComponentTypes::Register<BoxCollider>();
    ComponentTypes::Register<SphereCollider>();
    ComponentTypes::Register<CapsuleCollider>();
    ComponentTypes::Register<CylinderCollider>();
    ComponentTypes::Register<MeshCollider>();
}

}  // namespace eng
