#include "game/core/floor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/core/al.h"

void Floor::OnEnable() { volumes_.push_back(id()); }

void Floor::OnDisable() { std::erase(volumes_, id()); }

void Floor::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* g = other.gameObject();
    if (g && g->GetComponent<Al>()) onDieAl.Raise(g);
}

bool Floor::InsideWorld(const eng::Vec3& p) {
    bool anyVolume = false;
    for (eng::HandleId id : volumes_) {
        // dynamic_cast: an id left from an earlier engine context may name something else now.
        auto* floor = dynamic_cast<Floor*>(eng::ResolveHandle(id));
        if (!floor || !floor->isActiveAndEnabled()) continue;
        auto* box = floor->gameObject()->GetComponent<eng::BoxCollider>();
        if (!box) continue;
        anyVolume = true;
        // The box's world bounds, from its eight corners (a floor volume is seldom turned, but may be).
        // One matrix for the eight corners (TransformPoint would build it for each).
        const eng::Mat4 toWorld = floor->transform().localToWorldMatrix();
        eng::Vec3 lo(INFINITY), hi(-INFINITY);
        for (int c = 0; c < 8; ++c) {
            const eng::Vec3 corner(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f);
            const eng::Vec3 w(toWorld * eng::Vec4(box->center + corner * box->size, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        if (p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z && p.y >= lo.y - kDepthBelow &&
            p.y <= hi.y + kHeightAbove)
            return true;
    }
    if (anyVolume) return false;
    return std::fabs(p.x) <= kWorldLimit && std::fabs(p.y) <= kWorldLimit && std::fabs(p.z) <= kWorldLimit;
}
