#pragma once
// A stone: shot by the flick controller or the computer, reports when it has come to rest, reacts to
// hard contacts and learns from the floor volume that it has fallen off the board.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/core/al_stat.h"

class Al : public eng::ComponentT<Al> {
    SF_COMPONENT(Al)
  public:
    /// Seconds between two rest checks.
    static constexpr float CHECK_MOVE_TIME = 0.1f;
    /// A rest check that moved less than this (world units) reports rest.
    static constexpr float kRestDistance = 0.1f;
    /// Contact impulse (N s) that a hard contact must exceed.
    static constexpr float COLLISTION_MIN_VALUE = 30.0f;
    /// Game seconds after which a shot that has not come to rest reports rest anyway (with a warning),
    /// so that no turn waits for ever. A real shot rests within a few seconds.
    static constexpr float kShotTimeLimit = 20.0f;

    AlStat obj_stat;
    eng::Handle<eng::Rigidbody> obj_rigidbody;
    /// Name of the sound of a hard contact (a sound type name such as "eff_hit").
    std::string clip_hit;
    /// Called once, when the stone shot last has come to rest.
    std::function<void()> OnMoveEnd;
    bool m_bIsEffectPossible = true;
    bool m_bIsDie = false;
    AlType Type = AlType::Black;
    /// Shot and not yet had a hard contact since.
    bool IsMyShoot = false;

    template <class V>
    void Fields(V& v) {
        v("obj_stat", obj_stat);
        v("obj_rigidbody", obj_rigidbody);
        v("clip_hit", clip_hit);
        v("m_bIsEffectPossible", m_bIsEffectPossible);
        v("m_bIsDie", m_bIsDie);
        v("Type", Type);
    }

    /// Pushes the stone by `direction` x shotPower (one step of force) and calls `MoveEnd` once it has
    /// come to rest: at the first CHECK_MOVE_TIME interval in which it moved less than 0.1 units, or
    /// after kShotTimeLimit at the latest.
    void Shot(const eng::Vec3& direction, std::function<void()> MoveEnd);
    /// A replay's shot: the next Shot comes to rest at this fixed step (eng::Clock::fixedStepCount), as
    /// it did when it was recorded, instead of when a look at the stone finds it still.
    void PlanRest(long long fixedStep);
    /// The mesh's material colour; white without a mesh renderer.
    eng::Color GetColor() const;
    /// Tints the mesh; nothing without a mesh renderer.
    void SetColor(const eng::Color& newColor);

    bool IsEffectPossible() const { return m_bIsEffectPossible; }
    void SetIsEffectPossible(bool on) { m_bIsEffectPossible = on; }
    bool IsDie() const { return m_bIsDie; }
    /// The stone left the world's bounds (Floor::InsideWorld): it is dead and held still where it left.
    bool IsOutOfWorld() const { return outOfWorld_; }
    void SetIsDie(bool on) { m_bIsDie = on; }
    void Die() {
        if (!m_bIsDie) m_bIsDie = true;
    }
    AlType GetType() const { return Type; }
    void SetType(AlType t) { Type = t; }

    /// Copies mass and drag of the stat to the rigid body.
    void OnInitialize();
    /// Floor handler: marks this stone dead when `dieAl` is its own object.
    void OnReceive_DieAl(eng::GameObject* dieAl);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void FixedUpdate() override;

  private:
    /// Out of the world: dead as if it had entered the floor, and parked so that it stops falling.
    void LeaveWorld();
    /// The shot is over: the drag goes back and the shot's callback runs.
    void EndShot();
    eng::Routine CoCheckMove();
    eng::Rigidbody* Body() const;

    bool outOfWorld_ = false;
    std::optional<long long> plannedRest_;
};
