#include "game/core/al.h"

#include <algorithm>
#include <cstdio>

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/floor.h"
#include "game/core/replay_recorder.h"
#include "game/core/service_hooks.h"

namespace {
float ClampStat(float v, float lo, float hi, const char* name, const std::string& who) {
    if (v >= lo && v <= hi) return v;
    float c = std::clamp(v, lo, hi);
    eng::Log::Warning("Al '" + who + "': " + name + " " + std::to_string(v) + " is outside [" +
                      std::to_string(lo) + ", " + std::to_string(hi) + "]; using " + std::to_string(c));
    return c;
}
}  // namespace

eng::Rigidbody* Al::Body() const { return obj_rigidbody.Get(); }

void Al::Awake() {
    // Out-of-range stats from scene data would break the physics (a zero mass divides by zero); they
    // are pulled into their ranges with a warning.
    const std::string& n = gameObject()->name;
    obj_stat.mass = ClampStat(obj_stat.mass, AlStat::kMassMin, AlStat::kMassMax, "mass", n);
    obj_stat.drag = ClampStat(obj_stat.drag, AlStat::kDragMin, AlStat::kDragMax, "drag", n);
    obj_stat.stopPower =
        ClampStat(obj_stat.stopPower, AlStat::kStopPowerMin, AlStat::kStopPowerMax, "stopPower", n);
    obj_stat.shotPower =
        ClampStat(obj_stat.shotPower, AlStat::kShotPowerMin, AlStat::kShotPowerMax, "shotPower", n);
    obj_stat.accuracy =
        ClampStat(obj_stat.accuracy, AlStat::kAccuracyMin, AlStat::kAccuracyMax, "accuracy", n);
    if (!obj_rigidbody)
        obj_rigidbody = eng::Handle<eng::Rigidbody>(gameObject()->GetComponent<eng::Rigidbody>());
    if (!obj_rigidbody) eng::Log::Warning("Al '" + n + "': no rigid body; the stone cannot be shot");
    OnInitialize();
}

void Al::OnInitialize() {
    if (eng::Rigidbody* rb = Body()) {
        rb->mass = obj_stat.mass;
        rb->drag = obj_stat.drag;
    }
}

void Al::OnEnable() {
    eng::Handle<Al> self(this);
    Floor::onDieAl.Subscribe(this, [self](eng::GameObject* dieAl) {
        if (Al* al = self.Get()) al->OnReceive_DieAl(dieAl);
    });
}

void Al::OnDestroy() { Floor::onDieAl.Unsubscribe(this); }

void Al::OnReceive_DieAl(eng::GameObject* dieAl) {
    if (dieAl == gameObject() && !m_bIsDie) m_bIsDie = true;
}

void Al::Shot(const eng::Vec3& direction, std::function<void()> MoveEnd) {
    OnMoveEnd = std::move(MoveEnd);
    eng::Rigidbody* rb = Body();
    if (rb) {
        rb->drag = obj_stat.drag;
        rb->AddForce(direction * obj_stat.shotPower, eng::ForceMode::Force);
    }
    IsMyShoot = true;
    Replay::NoteShot(*this, direction);
    StartCoroutine(CoCheckMove(), "CoCheckMove");
}

void Al::PlanRest(long long fixedStep) { plannedRest_ = fixedStep; }

eng::Routine Al::CoCheckMove() {
    // A replayed shot comes to rest at the step it did when it was recorded (FixedUpdate), not when a
    // frame of this run happens to look.
    if (plannedRest_) co_return;
    // Counted in the waits themselves: game time that a pause holds still does not count.
    float watched = 0;
    for (;;) {
        const eng::Vec3 remembered = transform().position();
        co_await eng::Wait::Seconds{CHECK_MOVE_TIME};
        watched += CHECK_MOVE_TIME;
        if (eng::Vector3::Distance(transform().position(), remembered) < kRestDistance) break;
        if (watched >= kShotTimeLimit - CHECK_MOVE_TIME / 2) {
            if (OnMoveEnd)
                eng::Log::Warning("Al '" + gameObject()->name + "': the shot has not come to rest after " +
                                  std::to_string(static_cast<int>(kShotTimeLimit)) + " s; its turn ends");
            break;
        }
    }
    EndShot();
}

void Al::EndShot() {
    if (!OnMoveEnd) return;
    Replay::NoteRest(*this);
    // Cleared before the call: the callback may well shoot this stone again.
    auto moveEnd = std::move(OnMoveEnd);
    OnMoveEnd = nullptr;
    IsMyShoot = false;
    if (eng::Rigidbody* rb = Body()) rb->drag = obj_stat.drag;
    moveEnd();
}

void Al::FixedUpdate() {
    if (plannedRest_ && eng::Engine::Current().clock().fixedStepCount >= *plannedRest_) {
        plannedRest_.reset();
        EndShot();
    }
    if (!outOfWorld_ && !Floor::InsideWorld(transform().position())) LeaveWorld();
}

void Al::LeaveWorld() {
    outOfWorld_ = true;
    const eng::Vec3 p = transform().position();
    char where[96];
    std::snprintf(where, sizeof where, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    eng::Log::Info("Al '" + gameObject()->name + "' left the world at " + where + (m_bIsDie ? "" : ": dead"));
    // Held where it left: nothing brings it back, and a body falling for ever would keep a shot from
    // ever coming to rest.
    if (eng::Rigidbody* rb = Body()) {
        rb->SetVelocity(eng::Vec3(0));
        rb->SetAngularVelocity(eng::Vec3(0));
        rb->isKinematic = true;
    }
    // Dead exactly as if it had entered the floor: every side drops it, the stone marks itself.
    if (!m_bIsDie) Floor::onDieAl.Raise(gameObject());
}

void Al::OnCollisionEnter(const eng::Collision& collision) {
    if (!m_bIsEffectPossible) return;
    eng::GameObject* other = collision.gameObject;
    if (!other || other == gameObject() || other->GetComponent<Floor>() || other->GetComponent<PlayGround>())
        return;
    if (!(collision.impulseMagnitude() > COLLISTION_MIN_VALUE)) return;
    if (IsMyShoot)
        if (eng::Rigidbody* rb = Body()) rb->drag = obj_stat.stopPower;
    IsMyShoot = false;
    const eng::Transform& t = other->transform();
    CoreServiceHooks::Get().SpawnHitParticle(t.position(), t.rotation());
    CoreServiceHooks::Get().PlayHitClip(clip_hit);
}

// The stone's colour is its mesh renderer's colour (the tint over its material). The mesh may sit on
// the stone's object or, scaled to the collider, on a child of it.
eng::Color Al::GetColor() const {
    if (auto* mr = gameObject()->GetComponentInChildren<eng::MeshRenderer>(true)) return mr->color;
    return eng::Color(1, 1, 1, 1);
}

void Al::SetColor(const eng::Color& newColor) {
    if (auto* mr = gameObject()->GetComponentInChildren<eng::MeshRenderer>(true)) mr->color = newColor;
}
