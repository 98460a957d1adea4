// Ray casts against the Bullet world.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"

namespace eng {

using physics_detail::BodyRec;
using physics_detail::ColliderRec;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// A hit while Bullet is still reporting: fraction is a share of the cast segment, not a distance,
// and a null part means nothing was hit yet.
struct RayHitRecord {
    ColliderRec* part = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 1, 0};
};

/// The collider a ray hit stands for, when its object's layer is in the mask.
ColliderRec* Accept(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, uint32_t mask) {
    const BodyRec* b = physics_detail::RecOf(o);
    if (!b) return nullptr;
    // For a compound, Bullet puts the child's index in m_triangleIndex. For a single mesh the same
    // field is a triangle number, which would pick a wrong part, so -1 is passed instead.
    ColliderRec* r = physics_detail::PartOf(b, b->compound && info ? info->m_triangleIndex : -1);
    if (!r) return nullptr;
    const int layer = r->collider->gameObject()->layer;
    // The range test must come before the shift, since shifting by a negative count or by 32 and
    // more is undefined. Layer 3 tests bit 8 of the mask.
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return nullptr;
    return r;
}

btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Normalizing a near-zero vector would divide by almost nothing, so such a normal becomes
    // straight up.
    return n.fuzzyZero() ? btVector3(0, 1, 0) : n.normalized();
}

struct Common : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    explicit Common(uint32_t m) : mask(m) {
        // A ray from inside a closed mesh does not hit its inner faces.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Layers are a per-collider matter (compound children can differ), so filtering is per hit.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
};

struct Closest : Common {
    RayHitRecord best;
    using Common::Common;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* part = Accept(r.m_collisionObject, r.m_localShapeInfo, mask);
        // Returning the unchanged fraction leaves the ray at its present length, so a collider
        // outside the mask cannot hide one behind it.
        if (!part) return m_closestHitFraction;
        // Of equal fractions the lower serial wins, whatever order Bullet reports them in: at
        // 0.25, serial 4 replaces serial 7, and serial 7 arriving after 4 is dropped.
        if (best.part && (r.m_hitFraction > best.fraction ||
                          (r.m_hitFraction == best.fraction && part->serial > best.part->serial)))
            return m_closestHitFraction;
        best = {part, r.m_hitFraction, WorldNormal(r, normalInWorldSpace)};
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct All : Common {
    std::vector<RayHitRecord> hits;
    using Common::Common;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* part = Accept(r.m_collisionObject, r.m_localShapeInfo, mask);
        if (!part) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.push_back({part, r.m_hitFraction, WorldNormal(r, normalInWorldSpace)});
        // m_closestHitFraction is left at its starting value of 1, so a near hit does not cut off
        // the farther ones.
        return m_closestHitFraction;  // keep going: every hit counts
    }
};

/// How far along the ray there can be anything: Bullet wants a finite segment, and a short one keeps
/// the hit fraction precise. False when the ray misses the world's bounds.
bool SegmentLength(btBroadphaseInterface& bp, const Ray& ray, float maxDistance, float& length) {
    // Clips the ray against the broadphase bounds one axis at a time, narrowing the range tNear to
    // tFar. With padded x bounds of -5 and 5, a ray from x = -10 along +x enters at 5 and leaves
    // at 15, so a maxDistance of 100 shrinks to 15.
    btVector3 lo, hi;
    bp.getBroadphaseAabb(lo, hi);
    lo -= btVector3(1, 1, 1);
    hi += btVector3(1, 1, 1);
    float tNear = 0, tFar = maxDistance;
    for (int a = 0; a < 3; ++a) {
        const float o = ray.origin[a], d = ray.direction[a];
        // A ray parallel to this axis would divide by about zero; it either misses the slab
        // altogether or is not limited by it.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[a] || o > hi[a]) return false;
            continue;
        }
        float t0 = (lo[a] - o) / d, t1 = (hi[a] - o) / d;
        // A negative direction meets the high side first, so the two are put in order.
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    // The near end is not trimmed: the segment still starts at the ray's origin, which lets ToHit
    // turn a fraction into a distance by one multiplication.
    length = tFar;
    return length > 0;
}

// `length` must be the one the segment was cast with: a fraction of 0.25 on a length of 16 is a
// distance of 4.
RaycastHit ToHit(const Ray& ray, const RayHitRecord& h, float length) {
    RaycastHit out;
    out.distance = h.fraction * length;
    out.point = ray.GetPoint(out.distance);
    out.normal = FromBt(h.normal);
    out.collider = h.part->collider;
    out.gameObject = out.collider->gameObject();
    out.transform = &out.gameObject->transform();
    out.rigidbody = out.collider->attachedRigidbody();
    return out;
}

}  // namespace

bool PhysicsWorld::Impl::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    // Comes before SegmentLength, because it applies waiting body changes and the segment is cut
    // to the bounds the broadphase then has.
    Sync();
    FollowTransforms(false);
    float length = 0;
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    // On every false return `hit` keeps its old contents.
    if (!(maxDistance > 0) || !SegmentLength(broadphase, ray, maxDistance, length)) return false;
    Closest cb(layerMask);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
    world.rayTest(from, to, cb);
    if (!cb.best.part) return false;
    hit = ToHit(ray, cb.best, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::Impl::RaycastAll(const Ray& ray, float maxDistance,
                                                       uint32_t layerMask) {
    std::vector<RaycastHit> out;
    Sync();
    FollowTransforms(false);
    float length = 0;
    if (!(maxDistance > 0) || !SegmentLength(broadphase, ray, maxDistance, length)) return out;
    All cb(layerMask);
    world.rayTest(ToBt(ray.origin), ToBt(ray.GetPoint(length)), cb);
    auto& hits = cb.hits;
    // One hit per collider (a mesh reports each triangle), nearest first, ties in registration order.
    std::sort(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
        if (a.part->serial != b.part->serial) return a.part->serial < b.part->serial;
        return a.fraction < b.fraction;
    });
    // unique drops neighbours only, so it needs the sort by serial, and it keeps the first of each
    // group, which is the nearest. Serial and fraction pairs (2, 0.5), (1, 0.7), (2, 0.3) become
    // (1, 0.7), (2, 0.3), and the next sort puts serial 2 in front.
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RayHitRecord& a, const RayHitRecord& b) { return a.part == b.part; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.part->serial < b.part->serial;
    });
    out.reserve(hits.size());
    for (const RayHitRecord& h : hits) out.push_back(ToHit(ray, h, length));
    return out;
}

}  // namespace eng
