// The Tweens functions: the general form and the transform properties.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace eng {
namespace Tweens {
namespace {

// Custom goes through here, so creating a tween without a system is logged; the kill and count
// functions ask Find directly and quietly return false or 0.
TweenSystem* System() {
    TweenSystem* s = TweenSystem::Find();
    if (!s) Log::Error("tween.no_system: InstallTweens was not called for this engine; the tween is ignored");
    return s;
}

// A transform property tween: the target is the object, so its destruction ends the tween.
template <class T, class Get, class Set>
Handle<Tween> OnTransform(Transform& t, T to, const TweenDesc& desc, Get get, Set set) {
    // The lambdas keep a handle instead of a reference to the Transform, because they can outlive
    // the object.
    Handle<GameObject> obj(&t.gameObject());
    return To<T>(
        &t.gameObject(),
        [obj, get, to]() -> T {
            GameObject* g = obj.Get();
            // Kill with complete = true runs begin before it looks at the target, so the object
            // can be gone here; the end value then serves as the start.
            return g ? get(g->transform()) : to;
        },
        [obj, set](const T& v) {
            if (GameObject* g = obj.Get()) set(g->transform(), v);
        },
        to, desc);
}

}  // namespace

Handle<Tween> Custom(std::function<void()> begin, std::function<void(float)> apply, const TweenDesc& desc,
                     const Object* target) {
    TweenSystem* s = System();
    // Step calls apply unchecked, so an empty one creates no tween; an empty begin is accepted
    // because it is tested before use.
    if (!s || !apply) return {};
    // Without a target the id is null, so the tween runs until it completes or is killed, and
    // KillTarget cannot find it.
    return s->Create(desc, std::move(begin), std::move(apply), target ? target->id() : HandleId{});
}

Handle<Tween> Float(const Object* target, std::function<float()> get, std::function<void(float)> set,
                    float to, const TweenDesc& desc) {
    return To<float>(
        target, std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, desc);
}

Handle<Tween> Move(Transform& t, const Vec3& to, const TweenDesc& desc) {
    // Each step writes a world position, unlike LocalMove, whose values are relative to the
    // parent.
    return OnTransform(
        t, to, desc, [](Transform& x) { return x.position(); },
        [](Transform& x, const Vec3& v) { x.SetPosition(v); });
}

Handle<Tween> LocalMove(Transform& t, const Vec3& to, const TweenDesc& desc) {
    return OnTransform(
        t, to, desc, [](Transform& x) { return x.localPosition; },
        [](Transform& x, const Vec3& v) { x.localPosition = v; });
}

Handle<Tween> LocalMoveZ(Transform& t, float z, const TweenDesc& desc) {
    return OnTransform(
        t, z, desc, [](Transform& x) { return x.localPosition.z; },
        [](Transform& x, const float& v) { x.localPosition.z = v; });
}

Handle<Tween> Scale(Transform& t, const Vec3& to, const TweenDesc& desc) {
    return OnTransform(
        t, to, desc, [](Transform& x) { return x.localScale; },
        [](Transform& x, const Vec3& v) { x.localScale = v; });
}

Handle<Tween> Scale(Transform& t, float uniform, const TweenDesc& desc) {
    // The number is a target, not a factor: 0.95 eases to (0.95, 0.95, 0.95) whatever the current
    // proportions are.
    return Scale(t, Vec3(uniform), desc);
}

Handle<Tween> Rotate(Transform& t, const Vec3& euler, const TweenDesc& desc) {
    // The angles become a quaternion once, at the call, and Mix takes the shorter way: from no
    // rotation, 270 degrees about one axis turns 90 degrees the other way.
    return OnTransform(
        t, Rotation::Euler(euler), desc, [](Transform& x) { return x.rotation(); },
        [](Transform& x, const Quat& q) { x.SetRotation(q); });
}

Handle<Tween> LocalRotate(Transform& t, const Vec3& euler, const TweenDesc& desc) {
    // The setter normalizes because an interpolated quaternion can drift from unit length, and
    // localRotation is a plain field.
    return OnTransform(
        t, Rotation::Euler(euler), desc, [](Transform& x) { return x.localRotation; },
        [](Transform& x, const Quat& q) { x.localRotation = glm::normalize(q); });
}

bool Kill(const Handle<Tween>& tween, bool complete) {
    Tween* t = tween.Get();
    TweenSystem* s = TweenSystem::Find();
    // The handle of an ended tween gives null, so killing it twice returns false the second time.
    return t && s && s->Kill(*t, complete);
}

int KillTarget(const Object& target, bool complete) {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->KillTarget(target.id(), complete) : 0;
}

int KillAll() {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->KillAll() : 0;
}

int ActiveCount() {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->ActiveCount() : 0;
}

int CountTarget(const Object& target) {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->CountTarget(target.id()) : 0;
}

}  // namespace Tweens
}  // namespace eng
