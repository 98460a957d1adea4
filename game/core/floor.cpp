#include "game/core/floor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
/// What a volume's box is made from: the same values give the same box.
struct VolumeInput {
    const Floor* floor = nullptr;
    const eng::BoxCollider* box = nullptr;
    eng::Vec3 center{0}, size{0};
    eng::Mat4 world{1};
    bool operator==(const VolumeInput& o) const {
        return floor == o.floor && box == o.box && std::memcmp(&center, &o.center, sizeof center) == 0 &&
               std::memcmp(&size, &o.size, sizeof size) == 0 &&
               std::memcmp(&world, &o.world, sizeof world) == 0;
    }
};
/// The volumes' boxes as of one physics step: every stone asks each step, the boxes stand still. A new
/// step looks at what the boxes are made from and makes them again only when that changed.
struct BoxCache {
    const eng::Engine* engine = nullptr;
    double fixedTime = -1;
    long long generation = -1;
    std::vector<VolumeInput> inputs;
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
        static std::vector<VolumeInput> inputs;
        inputs.clear();
        for (eng::HandleId id : volumes_) {
            // dynamic_cast: an id left from an earlier engine context may name something else now.
            auto* floor = dynamic_cast<Floor*>(eng::ResolveHandle(id));
            if (!floor || !floor->isActiveAndEnabled()) continue;
            auto* box = floor->gameObject()->GetComponent<eng::BoxCollider>();
            if (!box) continue;
            inputs.push_back({floor, box, box->center, box->size, floor->transform().localToWorldMatrix()});
        }
        const bool same = cache.engine == engine && cache.generation == generation_ && inputs == cache.inputs;
        cache.engine = engine;
        cache.fixedTime = step;
        cache.generation = generation_;
        if (!same) {
            cache.inputs = inputs;
            cache.boxes.clear();
            for (const VolumeInput& in : inputs) {
                // The box's world bounds, from its eight corners (a floor volume is seldom turned, but may
                // be).
                const eng::Transform& t = in.floor->transform();
                Box b{eng::Vec3(INFINITY), eng::Vec3(-INFINITY)};
                for (int c = 0; c < 8; ++c) {
                    const eng::Vec3 corner(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f);
                    const eng::Vec3 w = t.TransformPoint(in.center + corner * in.size);
                    b.lo = glm::min(b.lo, w);
                    b.hi = glm::max(b.hi, w);
                }
                cache.boxes.push_back(b);
            }
        }
    }
    for (const Box& b : cache.boxes)
        if (p.x >= b.lo.x && p.x <= b.hi.x && p.z >= b.lo.z && p.z <= b.hi.z && p.y >= b.lo.y - kDepthBelow &&
            p.y <= b.hi.y + kHeightAbove)
            return true;
    if (!cache.boxes.empty()) return false;
    return std::fabs(p.x) <= kWorldLimit && std::fabs(p.y) <= kWorldLimit && std::fabs(p.z) <= kWorldLimit;
}
