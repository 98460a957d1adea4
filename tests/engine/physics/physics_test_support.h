/*
 * Gives each physics test its own engine, stepped by hand, and a way to see what the physics
 * reported. A test makes a PhysicsScene, adds objects through its builders, advances it with Steps
 * or Seconds, and reads the results from transforms, from Body or from a ContactLog added to an
 * object. The log fills up during the steps, so it has to be added before the contact of interest.
 * The constants tie the parts together: the builders size stones by them, and tests work out
 * expected heights, forces and speeds from them.
 */
#pragma once
// A fresh engine with a physics world, and builders for the shapes the game uses: a board, stones, walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "support/temp_dir.h"

namespace physics_test {

constexpr float kStep = 0.02f;
constexpr float kStoneRadius = 0.4f;
constexpr float kStoneHeight = 0.15f;
constexpr float kStoneMass = 10;

using sftest::TempDir;

inline eng::EngineDesc DescFor(const TempDir& d) {
    eng::EngineDesc desc;
    desc.seed = 1;
    desc.dataDir = d.path.string();
    return desc;
}

/// An engine whose frames are single 0.02 s fixed steps, with a PhysicsWorld.
struct PhysicsScene {
    // Must stay above engine: members are built in order and destroyed in reverse, so the
    // directory exists before DescFor reads its path and outlasts the engine.
    TempDir dir;
    eng::Engine engine{DescFor(dir)};
    eng::PhysicsWorld& physics;
    explicit PhysicsScene(const eng::PhysicsWorldDesc& desc = eng::PhysicsWorldDesc())
        : physics(engine.AddSubsystem<eng::PhysicsWorld>(desc)) {}

    void Steps(int n) { engine.RunFrames(n, kStep); }
    // Adds a half before truncating, so a quotient such as 24.9999 for 0.5 s still gives 25 steps.
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    /// A static box whose top face is at y = topY.
    eng::GameObject* Box(const std::string& name, const eng::Vec3& size, const eng::Vec3& center) {
        auto* g = eng::GameObject::Create(name);
        // center is the middle of the box, so the top face is at center.y + size.y / 2; for Board
        // that is -0.25 + 0.25 = 0. No Rigidbody is added; a test that wants a moving box adds its
        // own.
        g->transform().localPosition = center;
        g->AddComponent<eng::BoxCollider>()->size = size;
        return g;
    }
    /// The board: 10 x 10, top face at y = 0.
    eng::GameObject* Board(float width = 10) { return Box("Board", {width, 0.5f, width}, {0, -0.25f, 0}); }

    eng::GameObject* Stone(const eng::Vec3& pos, const std::string& name = "Stone", float mass = kStoneMass) {
        auto* g = eng::GameObject::Create(name);
        g->transform().localPosition = pos;
        auto* c = g->AddComponent<eng::CylinderCollider>();
        c->radius = kStoneRadius;
        c->height = kStoneHeight;
        auto* rb = g->AddComponent<eng::Rigidbody>();
        rb->mass = mass;
        return g;
    }
    /// A stone lying on the board at (x, z).
    eng::GameObject* StoneAt(float x, float z, const std::string& name = "Stone") {
        // pos is the stone's centre, so half its height puts the underside at y = 0, level with
        // the top of Board.
        return Stone({x, kStoneHeight / 2, z}, name);
    }
};

// g must have a Rigidbody; the result is dereferenced unchecked, so this is not for a plain Box or
// Board.
inline eng::Rigidbody& Body(eng::GameObject* g) { return *g->GetComponent<eng::Rigidbody>(); }

}  // namespace physics_test

namespace physics_test {

/// Records what physics reports to its object.
class ContactLog : public eng::ComponentT<ContactLog> {
    SF_COMPONENT(ContactLog)
  public:
    struct Enter {
        // A copy of the name, so lookups still work once the other object is gone; the pointers
        // below are not owned and may dangle by then.
        std::string other;
        eng::Collider* collider = nullptr;
        eng::GameObject* gameObject = nullptr;
        eng::Transform* transform = nullptr;
        eng::Rigidbody* rigidbody = nullptr;
        eng::Vec3 impulse{0};
        eng::Vec3 relativeVelocity{0};
        std::vector<eng::ContactPoint> contacts;
        // Read during the callback; stays zero when the logging object has no Rigidbody.
        eng::Vec3 ownVelocityAfter{0};
    };
    std::vector<Enter> collisions;
    std::vector<std::string> triggers;

    void OnCollisionEnter(const eng::Collision& c) override {
        Enter e;
        e.other = c.gameObject ? c.gameObject->name : "?";
        e.collider = c.collider;
        e.gameObject = c.gameObject;
        e.transform = c.transform;
        e.rigidbody = c.rigidbody;
        e.impulse = c.impulse;
        e.relativeVelocity = c.relativeVelocity;
        e.contacts = c.contacts;
        if (auto* rb = gameObject()->GetComponent<eng::Rigidbody>()) e.ownVelocityAfter = rb->velocity();
        collisions.push_back(e);
    }
    void OnTriggerEnter(eng::Collider& other) override { triggers.push_back(other.gameObject()->name); }

    int CollisionsWith(const std::string& name) const {
        int n = 0;
        for (auto& e : collisions) n += e.other == name;
        return n;
    }
    // The pointer goes into collisions, so another recorded contact may invalidate it; null when
    // there is no match.
    const Enter* FirstWith(const std::string& name) const {
        for (auto& e : collisions)
            if (e.other == name) return &e;
        return nullptr;
    }
    int TriggersWith(const std::string& name) const {
        int n = 0;
        for (auto& t : triggers) n += t == name;
        return n;
    }
};

inline float TiltDegrees(const eng::Quat& q) {
    // The angle between the object's own up axis and the vertical. fabs makes a stone lying upside
    // down count as 0 degrees, so the range is 0 to 90; min keeps a rounding error above 1 from
    // turning acos into NaN.
    eng::Vec3 up = q * eng::Vector3::up;
    return std::acos(std::min(1.0f, std::fabs(up.y))) * eng::Mathf::Rad2Deg;
}

}  // namespace physics_test
