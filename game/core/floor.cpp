#include "game/core/floor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/core/al.h"

void Floor::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* g = other.gameObject();
    if (g && g->GetComponent<Al>()) onDieAl.Raise(g);
}

namespace {
/// A floor volume's world box.
struct Box {
    eng::Vec3 lo, hi;
};
/// The volumes' boxes as of one physics step: every stone asks each step, the boxes stand still.
struct BoxCache {
    const eng::Engine* engine = nullptr;
    double fixedTime = -1;
    long long generation = -1;
    std::vector<Box> boxes;
};
BoxCache& Cache() {
    static BoxCache c;
    return c;
}
}  // namespace

void Floor::OnEnable() {
    volumes_.push_back(id());
    ++generation_;
}

void Floor::OnDisable() {
    std::erase(volumes_, id());
    ++generation_;
}

bool Floor::InsideWorld(const eng::Vec3& p) {
    BoxCache& cache = Cache();
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    const double step = engine ? engine->clock().fixedTime : 0;
    if (cache.engine != engine || cache.fixedTime != step || cache.generation != generation_) {
        cache = {engine, step, generation_, {}};
        for (eng::HandleId id : volumes_) {
            // dynamic_cast: an id left from an earlier engine context may name something else now.
            auto* floor = dynamic_cast<Floor*>(eng::ResolveHandle(id));
            if (!floor || !floor->isActiveAndEnabled()) continue;
            auto* box = floor->gameObject()->GetComponent<eng::BoxCollider>();
            if (!box) continue;
            // The box's world bounds, from its eight corners (a floor volume is seldom turned, but may be).
            const eng::Transform& t = floor->transform();
            Box b{eng::Vec3(INFINITY), eng::Vec3(-INFINITY)};
            for (int c = 0; c < 8; ++c) {
                const eng::Vec3 corner(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f);
                const eng::Vec3 w = t.TransformPoint(box->center + corner * box->size);
                b.lo = glm::min(b.lo, w);
                b.hi = glm::max(b.hi, w);
            }
            cache.boxes.push_back(b);
        }
    }
    for (const Box& b : cache.boxes)
        if (p.x >= b.lo.x && p.x <= b.hi.x && p.z >= b.lo.z && p.z <= b.hi.z && p.y >= b.lo.y - kDepthBelow &&
            p.y <= b.hi.y + kHeightAbove)
            return true;
    if (!cache.boxes.empty()) return false;
    return std::fabs(p.x) <= kWorldLimit && std::fabs(p.y) <= kWorldLimit && std::fabs(p.z) <= kWorldLimit;
}
