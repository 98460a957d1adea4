/*
 * Finds and shows one suggested shot. OnClickedHint captures the stones, gathers candidate shots
 * and builds a Planner; Update advances it by one Slice per frame until it reports the end, then
 * passes the best shot to Show. plan_ is set only while a search is pending and used_ only once a
 * shot was found, so CanHint, which tests both, admits one search at a time and none after a
 * success.
 */
#include "game/modes/stage/stage_hint.h"

#include <cmath>

#include "engine/physics/cylinder_collider.h"
#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/core/player.h"

namespace Stage {

namespace {

// Null if any link is missing, so callers need a single check.
AlController* ControllerOf(const StagePlayer* flow) {
    Player* p = flow ? flow->obj_Player.Get() : nullptr;
    return p ? p->mController.Get() : nullptr;
}

// Dead stones and stones without a rigidbody are passed over, so an empty table counts as resting.
bool Resting(const ShotSearch::Table& t) {
    for (const auto* side : {&t.own, &t.other})
        for (const auto& h : *side)
            if (const Al* a = h.Get(); a && !a->IsDie())
                if (const eng::Rigidbody* rb = a->obj_rigidbody.Get(); rb && !rb->IsSleeping()) return false;
    return true;
}

/// As the level solver ranks shots: a clear first (every target gone by the time the shot loop looks,
/// keeping more stones, sooner), then targets off, own stones kept, and targets left far out towards
/// the rim.
float Score(const ShotSearch::Table& t, const ShotSearch::Outcome& o) {
    // Losing all own stones is ruled out first, so a shot that clears the targets but also loses
    // every own stone still gets the lowest score.
    if (o.ownLeft == 0) return -1e9f;
    if (o.settled && o.otherLeftAtVerdict == 0)
        return 1e9f + static_cast<float>(o.ownLeft) * 1e6f - static_cast<float>(o.steps);
    // With 3 target entries, 1 left and 2 own stones kept, this is 2000 + 200 = 2200. A remaining
    // target at x 3, z 4 adds its distance 5, giving 2205. Targets already gone before the shot
    // add the same amount to every candidate.
    float v = 1000.0f * static_cast<float>(static_cast<int>(o.after.otherAlive.size()) - o.otherLeft) +
              100.0f * static_cast<float>(o.ownLeft);
    for (size_t i = 0; i < t.other.size(); ++i)
        if (o.after.otherAlive[i])
            if (const Al* a = t.other[i].Get()) {
                const eng::Vec3 p = a->transform().position();
                v += std::sqrt(p.x * p.x + p.z * p.z);
            }
    // Half the worth of one target: the 2205 above would drop to 1705.
    if (!o.settled) v -= 500.0f;
    return v;
}

}  // namespace

ShotSearch::Table StageHint::Stones() const {
    ShotSearch::Table t;
    const StagePlayer* flow = obj_StagePlayer.Get();
    // Both sides go through the same steps; a side without a player or its info leaves its list
    // empty.
    for (const auto& [side, into] : {std::pair{flow ? flow->obj_Player.Get() : nullptr, &t.own},
                                     std::pair{flow ? flow->obj_Enemy.Get() : nullptr, &t.other}})
        if (side && side->GetPlayerInfo()) *into = side->GetPlayerInfo()->ListOfMyAl();
    return t;
}

bool StageHint::CanHint() const {
    if (used_ || plan_) return false;
    const AlController* c = ControllerOf(obj_StagePlayer.Get());
    return c && c->IsControlPossible() && !c->IsPicking() && Resting(Stones());
}

void StageHint::OnClickedHint() {
    if (!CanHint()) return;
    // Kept as a member because Show later finds the stone by its index in this same list.
    table_ = Stones();
    const ShotSearch::State from = ShotSearch::Searcher(table_).Capture();
    if (from.OwnLeft() == 0 || from.OtherLeft() == 0) return;
    // Shots a person can flick: aimed at every target, then all round; strengths within a flick's reach.
    std::vector<ShotSearch::Shot> c =
        ShotSearch::AimedCandidates(table_, from, {3, 5.5f, 8, 10.5f, 13, 16}, {2, 5, 9});
    const std::vector<ShotSearch::Shot> g =
        ShotSearch::GridCandidates(table_, from, {.yawSteps = 24, .strengths = {5, 10, 16}});
    c.insert(c.end(), g.begin(), g.end());
    // The scorer captures its own copy, so it does not depend on later changes to table_.
    const ShotSearch::Table t = table_;
    plan_ = std::make_shared<ShotSearch::Planner>(
        table_, std::move(c),
        [t](const ShotSearch::Shot&, const ShotSearch::Outcome& o) { return Score(t, o); }, kBudget, 10.0f,
        0.05f, ShotSearch::kVerdictSteps);
    eng::Log::Info("StageHint: looking for a shot");
}

void StageHint::Show(const ShotSearch::Shot& shot) {
    shot_ = shot;
    // An index outside the list gives null, and then no arrow is drawn.
    const Al* al = shot.stone >= 0 && shot.stone < static_cast<int>(table_.own.size())
                       ? table_.own[static_cast<size_t>(shot.stone)].Get()
                       : nullptr;
    Pvp::FlickAim* arrow = aim.Get();
    if (!al || !arrow) return;
    // The ring and the arrow lie on the surface the stone stands on.
    float half = 0.1f;
    // The collider height is in local units, hence the scale: height 0.4 at scale 0.5 gives 0.1. A
    // stone centred at y 1.0 then has its surface at 0.9.
    if (const auto* cc = al->gameObject()->GetComponent<eng::CylinderCollider>())
        half = cc->height * 0.5f * std::abs(al->transform().lossyScale().y);
    arrow->surfaceY = al->transform().position().y - half;
    arrow->ShowShot(*al, shot.Vector(), kShowSeconds);
}

void StageHint::Update() {
    if (plan_) {
        const AlController* c = ControllerOf(obj_StagePlayer.Get());
        // Tested before Slice, so the search plays no further shots once a pick has begun or the
        // turn has closed.
        if (!c || !c->IsControlPossible() || c->IsPicking()) {
            // The player went ahead: the position has changed, and the hint is kept for later.
            eng::Log::Info("StageHint: the search was cancelled by a pick");
            plan_.reset();
        } else if (plan_->Slice()) {
            const auto& best = plan_->best();
            eng::Log::Info("StageHint: " + std::to_string(plan_->played()) + " shots in " +
                           std::to_string(static_cast<int>(plan_->thinkMillis())) + " ms" +
                           (best ? ", score " + std::to_string(best->score) : std::string(", no shot")));
            // Without a shot used_ stays false, and the button can be pressed again.
            if (best) {
                used_ = true;
                Show(best->shot);
            }
            plan_.reset();
        }
    }
    if (eng::Button* b = button.Get()) {
        // Evaluated after the search step, so a search that ended in this frame already shows in
        // the button.
        const bool on = CanHint();
        if (b->interactable != on) b->interactable = on;
    }
}

}  // namespace Stage
