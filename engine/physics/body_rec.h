#pragma once
// Internal: what a world keeps per collider and per Bullet collision object.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/step_world.h"

namespace eng {
class GameObject;
class Rigidbody;
}  // namespace eng

namespace eng::physics_detail {

enum class BodyKind : uint8_t {
    Static,     ///< a collider without a Rigidbody above it
    Dynamic,    ///< a Rigidbody moved by physics
    Kinematic,  ///< a Rigidbody moved by its transform
    Follower,   ///< a trigger collider on a Rigidbody: its own object, carried along with its transform
};

struct BodyRec;

struct ColliderRec {
    Collider* collider = nullptr;
    HandleId handle;          ///< resolved again before each callback
    uint32_t serial = 0;      ///< registration order, never reused in a world: pair keys and callback order
    BodyRec* body = nullptr;  ///< owner; nullptr while waiting to be placed
    // What the shape was built from; a difference rebuilds it.
    ShapeDesc desc;
    Vec3 scale{1, 1, 1};
    bool shapeDirty = true;
    // Pose of the shape in its body's frame.
    Vec3 localPos{0, 0, 0};
    Quat localRot{1, 0, 0, 0};
    bool isTrigger = false;
    PartMaterial material;
    BuiltShape built;
    bool warned = false;
};

struct BodyRec {
    BodyKind kind = BodyKind::Static;
    /// Dynamic and kinematic: the component; follower: the body it rides on (may become nullptr).
    Rigidbody* rb = nullptr;
    /// The object whose transform gives the body's frame.
    GameObject* object = nullptr;
    /// Shapes of the body; a compound child's index is its place here.
    std::vector<ColliderRec*> parts;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> ownShape;  ///< compound or empty shape made for this body
    bool compound = false;
    uint32_t serial = 0;
    bool inWorld = false;
    bool dirty = true;  ///< parts or shapes changed: rebuilt before the next step or query
    bool trigger = false;
    // Pose last taken from or written to the transform; a difference is a move by code.
    Vec3 lastPos{0, 0, 0};
    Quat lastRot{1, 0, 0, 0};
    // Settings the Bullet body was configured with.
    float mass = -1;
    bool useGravity = true;
    bool ccd = false;
    bool freeze[3] = {false, false, false};
    btVector3 gravity{0, 0, 0};
    btVector3 inertiaPerKg{0, 0, 0};
    // Step bookkeeping.
    btVector3 preVelocity{0, 0, 0};
    bool wasActive = false;
    int restSteps = 0;

    bool moving() const { return kind == BodyKind::Dynamic || kind == BodyKind::Kinematic; }
};

inline BodyRec* RecOf(const btCollisionObject* o) {
    return o ? static_cast<BodyRec*>(o->getUserPointer()) : nullptr;
}

/// The collider that contact side `index` (a compound child, or -1) of `body` stands for.
inline ColliderRec* PartOf(const BodyRec* body, int index) {
    if (!body || body->parts.empty()) return nullptr;
    if (!body->compound) return body->parts[0];
    if (index < 0 || index >= static_cast<int>(body->parts.size())) return nullptr;
    return body->parts[static_cast<size_t>(index)];
}

}  // namespace eng::physics_detail
