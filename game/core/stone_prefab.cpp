/*
 * Walks a stone template's object tree and refuses the template when a value lies outside the
 * range play can stand. One Checker goes depth first from the root, building the key on the way
 * down, and keeps the first problem it meets; later checks then do nothing. LoadStonePrefab logs
 * that problem and returns null in place of the prefab.
 */
#include "game/core/stone_prefab.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/physics.h"

namespace {

// `%g` keeps messages short (0.01 prints as "0.01"), and 32 characters hold any double in this
// form.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

/// Why `v` is unfit for a value that must lie in [lo, hi]; empty when it lies there.
std::string OutOf(float v, float lo, float hi) {
    // Both ends are allowed; NaN and infinity are not. 150 against 0 to 100 gives "150 is outside
    // 0 to 100".
    if (std::isfinite(v) && v >= lo && v <= hi) return {};
    return Num(v) + " is outside " + Num(lo) + " to " + Num(hi);
}

struct Checker {
    std::string problem;

    void Check(const std::string& key, float v, float lo, float hi) {
        // The first problem stays, so a later one cannot overwrite it.
        if (!problem.empty()) return;
        if (std::string why = OutOf(v, lo, hi); !why.empty()) problem = key + ": " + why;
    }
    void Check(const std::string& key, const eng::Vec3& v, float lo, float hi) {
        static const char* axes[] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i) Check(key + "." + axes[i], v[i], lo, hi);
    }

    void Collider(const std::string& where, const eng::Collider& c) {
        const std::string key = where + "." + c.TypeName();
        Check(key + ".friction", c.friction, 0, StoneLimits::kMaxFriction);
        // Above 1 a bounce gives back more than it took, and the stones never come to rest.
        Check(key + ".bounciness", c.bounciness, 0, 1);
        Check(key + ".center", c.center, -StoneLimits::kMaxSize, StoneLimits::kMaxSize);
        // The size checks follow the described shape's kind, not the collider's class.
        const eng::ShapeDesc shape = c.Describe();
        switch (shape.kind) {
            case eng::ShapeDesc::Kind::Box:
                Check(key + ".size", shape.size, StoneLimits::kMinSize, StoneLimits::kMaxSize);
                break;
            case eng::ShapeDesc::Kind::Sphere:
                Check(key + ".radius", shape.radius, StoneLimits::kMinSize, StoneLimits::kMaxSize);
                break;
            case eng::ShapeDesc::Kind::Capsule:
            case eng::ShapeDesc::Kind::Cylinder:
                Check(key + ".radius", shape.radius, StoneLimits::kMinSize, StoneLimits::kMaxSize);
                Check(key + ".height", shape.height, StoneLimits::kMinSize, StoneLimits::kMaxSize);
                break;
            case eng::ShapeDesc::Kind::Mesh:
                // A mesh has no size check here, though its friction, bounciness and center were
                // checked above.
                break;
        }
    }

    void Node(const eng::GameObject& g, const std::string& parentKey) {
        if (!problem.empty()) return;
        const std::string where = parentKey + "/" + g.name;
        const eng::Transform& t = g.transform();
        Check(where + ".position", t.localPosition, -StoneLimits::kMaxOffset, StoneLimits::kMaxOffset);
        // Scale factors may be negative (a mirror), never near 0 nor huge.
        eng::Vec3 size(std::fabs(t.localScale.x), std::fabs(t.localScale.y), std::fabs(t.localScale.z));
        // A scale of (-2, 1, 1) is checked as 2 and passes, while a 0 on one axis falls below the
        // 0.001 minimum.
        Check(where + ".scale", size, StoneLimits::kMinScale, StoneLimits::kMaxScale);
        for (const auto& c : g.components()) {
            if (!problem.empty()) return;
            if (const auto* collider = dynamic_cast<const eng::Collider*>(c.get()))
                Collider(where, *collider);
            if (const auto* body = dynamic_cast<const eng::Rigidbody*>(c.get()))
                Check(where + ".Rigidbody.angularDrag", body->angularDrag, 0, StoneLimits::kMaxAngularDrag);
        }
        // Children are judged by their own local position and scale; a parent's scale is not
        // multiplied in.
        for (int i = 0; i < t.childCount(); ++i) Node(t.GetChild(i)->gameObject(), where);
    }
};

}  // namespace

// For path "a/b", a root named "b" and an angular drag of 150 the answer is
// "a/b/b.Rigidbody.angularDrag: 150 is outside 0 to 100".
std::string StonePrefabProblem(const eng::GameObject& root, const std::string& path) {
    Checker c;
    c.Node(root, path);
    return c.problem;
}

// Null has two causes: the prefab was not found, which is not logged here, or it failed the check,
// which is.
eng::GameObject* LoadStonePrefab(const std::string& path) {
    eng::GameObject* prefab = eng::Resources::LoadPrefab(path);
    if (!prefab) return nullptr;
    if (std::string problem = StonePrefabProblem(*prefab, path); !problem.empty()) {
        eng::Log::Error("prefab '" + path + "' could not be loaded: " + problem);
        return nullptr;
    }
    return prefab;
}
