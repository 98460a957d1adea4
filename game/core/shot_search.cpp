#include "game/core/shot_search.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/core/al.h"
#include "game/core/floor.h"

namespace ShotSearch {

eng::Vec3 FlickDirection(float yawDegrees, float stoneY, float reach) {
    const float a = yawDegrees * eng::Mathf::Deg2Rad;
    return eng::Vector3::Normalized(eng::Vec3(std::sin(a) * reach, -stoneY, std::cos(a) * reach));
}

int State::OwnLeft() const { return static_cast<int>(std::count(ownAlive.begin(), ownAlive.end(), true)); }
int State::OtherLeft() const {
    return static_cast<int>(std::count(otherAlive.begin(), otherAlive.end(), true));
}

std::vector<Shot> GridCandidates(const Table& table, const State& state, const GridDesc& desc) {
    std::vector<Shot> out;
    for (size_t i = 0; i < table.own.size(); ++i) {
        const Al* al = table.own[i].Get();
        if (!al || !state.ownAlive[i]) continue;
        const float y = al->transform().position().y;
        for (int k = 0; k < desc.yawSteps; ++k) {
            const eng::Vec3 dir =
                FlickDirection(360.0f * static_cast<float>(k) / static_cast<float>(desc.yawSteps), y);
            for (float s : desc.strengths) out.push_back({static_cast<int>(i), dir, s});
        }
    }
    return out;
}

std::vector<Shot> AimedCandidates(const Table& table, const State& state, const std::vector<float>& strengths,
                                  const std::vector<float>& offsetsDegrees) {
    std::vector<Shot> out;
    for (size_t i = 0; i < table.own.size(); ++i) {
        const Al* al = table.own[i].Get();
        if (!al || !state.ownAlive[i]) continue;
        const eng::Vec3 from = al->transform().position();
        for (size_t j = 0; j < table.other.size(); ++j) {
            const Al* target = table.other[j].Get();
            if (!target || !state.otherAlive[j]) continue;
            const eng::Vec3 d = target->transform().position() - from;
            const float yaw = std::atan2(d.x, d.z) * eng::Mathf::Rad2Deg;
            std::vector<float> yaws{yaw};
            for (float o : offsetsDegrees) {
                yaws.push_back(yaw - o);
                yaws.push_back(yaw + o);
            }
            for (float y : yaws)
                for (float s : strengths) out.push_back({static_cast<int>(i), FlickDirection(y, from.y), s});
        }
    }
    return out;
}

Searcher::Searcher(Table table, float maxSeconds)
    : table_(std::move(table)),
      maxSteps_(static_cast<int>(maxSeconds / eng::Engine::Current().clock().fixedDeltaTime + 0.5f)) {}

State Searcher::Capture() const {
    State s;
    if (eng::PhysicsWorld* w = eng::PhysicsWorld::Get()) s.physics = w->Save();
    for (const auto& h : table_.own) {
        const Al* al = h.Get();
        s.ownAlive.push_back(al && !al->IsDie());
    }
    for (const auto& h : table_.other) {
        const Al* al = h.Get();
        s.otherAlive.push_back(al && !al->IsDie());
    }
    return s;
}

bool Searcher::Restore(const State& state) {
    eng::PhysicsWorld* w = eng::PhysicsWorld::Get();
    return w && w->Restore(state.physics);
}

namespace {

/// The stone rules the components would apply, kept here instead of in the components.
struct Rules : eng::ContactListener {
    const Table* table = nullptr;
    State* state = nullptr;
    const eng::GameObject* shooter = nullptr;
    eng::Rigidbody* shooterBody = nullptr;
    const Al* shooterAl = nullptr;
    bool myShoot = true;  ///< the shooter has not had a hard contact yet

    void OnCollision(eng::Collider& self, const eng::Collision& c) override {
        if (!myShoot || self.gameObject() != shooter) return;
        // As Al::OnCollisionEnter: a contact with something that is neither the board nor the floor,
        // strictly harder than the threshold, makes a freshly shot stone brake.
        const eng::GameObject* other = c.gameObject;
        if (!other || other == shooter || other->GetComponent<Floor>() || other->GetComponent<PlayGround>())
            return;
        if (!(c.impulseMagnitude() > Al::COLLISTION_MIN_VALUE)) return;
        myShoot = false;
        shooterBody->drag = shooterAl->obj_stat.stopPower;
    }
    void OnTrigger(eng::Collider& self, eng::Collider& other) override {
        if (!other.gameObject()->GetComponent<Floor>()) return;
        const eng::GameObject* fell = self.gameObject();
        for (size_t i = 0; i < table->own.size(); ++i)
            if (const Al* a = table->own[i].Get(); a && a->gameObject() == fell) state->ownAlive[i] = false;
        for (size_t i = 0; i < table->other.size(); ++i)
            if (const Al* a = table->other[i].Get(); a && a->gameObject() == fell)
                state->otherAlive[i] = false;
    }
};

bool AllResting(const Table& t) {
    for (const auto* side : {&t.own, &t.other})
        for (const auto& h : *side)
            if (const Al* a = h.Get())
                if (const eng::Rigidbody* rb = a->obj_rigidbody.Get(); rb && !rb->IsSleeping()) return false;
    return true;
}

}  // namespace

Outcome Searcher::Play(const State& from, const Shot& shot) {
    Outcome out;
    out.after = from;
    ++played_;
    eng::PhysicsWorld* world = eng::PhysicsWorld::Get();
    if (!world || !Restore(from) || shot.stone < 0 || shot.stone >= static_cast<int>(table_.own.size()))
        return out;
    Al* al = table_.own[shot.stone].Get();
    eng::Rigidbody* rb = al ? al->obj_rigidbody.Get() : nullptr;
    if (!rb) return out;
    // As Al::Shot.
    rb->drag = al->obj_stat.drag;
    rb->AddForce(shot.Vector() * al->obj_stat.shotPower, eng::ForceMode::Force);

    Rules rules;
    rules.table = &table_;
    rules.state = &out.after;
    rules.shooter = al->gameObject();
    rules.shooterBody = rb;
    rules.shooterAl = al;
    const float dt = eng::Engine::Current().clock().fixedDeltaTime;
    // The rest check looks every CHECK_MOVE_TIME: at 60 frames a second that is every 5 fixed steps.
    const int checkSteps = std::max(1, static_cast<int>(Al::CHECK_MOVE_TIME / dt + 0.5f));
    eng::Vec3 remembered = al->transform().position();
    for (int step = 1; step <= maxSteps_; ++step) {
        world->StepQuietly(dt, &rules);
        out.steps = step;
        if (out.restStep < 0 && step % checkSteps == 0) {
            const eng::Vec3 now = al->transform().position();
            if (eng::Vector3::Distance(now, remembered) < Al::kRestDistance) {
                out.restStep = step;
                rb->drag = al->obj_stat.drag;
                rules.myShoot = false;
            }
            remembered = now;
        }
        if (out.restStep >= 0 && step == out.restStep + kVerdictSteps)
            out.otherLeftAtVerdict = out.after.OtherLeft();
        if (out.restStep >= 0 && step >= out.restStep + kVerdictSteps && AllResting(table_)) {
            out.settled = true;
            break;
        }
    }
    if (out.restStep < 0 || out.steps < out.restStep + kVerdictSteps)
        out.otherLeftAtVerdict = out.after.OtherLeft();
    out.ownLeft = out.after.OwnLeft();
    out.otherLeft = out.after.OtherLeft();
    out.after.physics = world->Save();
    return out;
}

std::vector<Searcher::Scored> Searcher::Search(const State& from, const std::vector<Shot>& candidates,
                                               const Score& score) {
    std::vector<Scored> out;
    out.reserve(candidates.size());
    for (const Shot& s : candidates) {
        Outcome o = Play(from, s);
        const float v = score ? score(s, o) : 0.0f;
        out.push_back({s, std::move(o), v});
    }
    Restore(from);
    std::stable_sort(out.begin(), out.end(),
                     [](const Scored& a, const Scored& b) { return a.score > b.score; });
    return out;
}

}  // namespace ShotSearch
