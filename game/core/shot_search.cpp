/*
 * Builds candidate shots, simulates each from a saved state of the table and ranks the results by
 * the caller's score. Play does the simulation: it restores the state, pushes the stone, then
 * steps the world with Rules as its contact listener, which records brakes and falls. Search plays
 * a whole list in one call, while Planner plays it in slices and keeps just the best. Play leaves
 * the world where the shot ended, so both put it back themselves once their last candidate is
 * played.
 */
#include "game/core/shot_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/core/al.h"
#include "game/core/floor.h"

namespace ShotSearch {

// For yaw 90, height 0.5 and reach 4 the vector is (4, -0.5, 0), and its y is about -0.124 once
// normalized. A longer reach flattens the tilt.
eng::Vec3 FlickDirection(float yawDegrees, float stoneY, float reach) {
    const float a = yawDegrees * eng::Mathf::Deg2Rad;
    return eng::Vector3::Normalized(eng::Vec3(std::sin(a) * reach, -stoneY, std::cos(a) * reach));
}

int State::OwnLeft() const { return static_cast<int>(std::count(ownAlive.begin(), ownAlive.end(), true)); }
int State::OtherLeft() const {
    return static_cast<int>(std::count(otherAlive.begin(), otherAlive.end(), true));
}

// `state` must come from the same table, since its flags are read by the table's indexes. The
// stone's height is taken from the live transform, not from `state`, so the world should still
// stand as it did at the capture.
std::vector<Shot> GridCandidates(const Table& table, const State& state, const GridDesc& desc) {
    std::vector<Shot> out;
    for (size_t i = 0; i < table.own.size(); ++i) {
        const Al* al = table.own[i].Get();
        if (!al || !state.ownAlive[i]) continue;
        const float y = al->transform().position().y;
        for (int k = 0; k < desc.yawSteps; ++k) {
            // Dividing by the step count keeps 360 out, which would repeat 0: 72 steps give 0, 5,
            // ... 355.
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
            // x comes first because yaw 0 is +z and 90 is +x: a target at d = (3, 0, 0) gives 90.
            const float yaw = std::atan2(d.x, d.z) * eng::Mathf::Rad2Deg;
            std::vector<float> yaws{yaw};
            // Offsets {2, 5} around yaw 30 give 30, 28, 32, 25, 35. The straight shot stays first,
            // so it wins a tie against its neighbours.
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

Searcher::Searcher(Table table, float maxSeconds, float restSpeed, int verdictSteps)
    : table_(std::move(table)),
      maxSteps_(static_cast<int>(maxSeconds / eng::Engine::Current().clock().fixedDeltaTime + 0.5f)),
      restSpeed_(restSpeed),
      verdictSteps_(std::max(0, verdictSteps)) {}

// Every handle gets a flag, even one whose stone is gone (it counts as out), so the flags keep the
// table's indexes.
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

// Puts back the physics alone. The alive flags stay in `state`, and Play copies them into its
// outcome.
bool Searcher::Restore(const State& state) {
    eng::PhysicsWorld* w = eng::PhysicsWorld::Get();
    return w && w->Restore(state.physics);
}

namespace {

/// The stone rules the components would apply, kept here instead of in the components.
struct Rules : eng::ContactListener {
    // Play fills these borrowed pointers before the first step, and the callbacks use them
    // unchecked. `state` is the outcome's own `after`, so a fall is recorded straight in the
    // result.
    const Table* table = nullptr;
    State* state = nullptr;
    const eng::GameObject* shooter = nullptr;
    eng::Rigidbody* shooterBody = nullptr;
    const Al* shooterAl = nullptr;
    bool myShoot = true;  ///< the shooter has not had a hard contact yet

    void OnCollision(eng::Collider& self, const eng::Collision& c) override {
        // Once `myShoot` is false no contact changes the drag again, so the shooter brakes at most
        // once per shot.
        if (!myShoot || self.gameObject() != shooter) return;
        // As Al::OnCollisionEnter: a contact with something that is neither the board nor the floor,
        // strictly harder than the threshold, makes a freshly shot stone brake.
        const eng::GameObject* other = c.gameObject;
        if (!other || other == shooter || other->GetComponent<Floor>() || other->GetComponent<PlayGround>())
            return;
        // The negated test also turns away a NaN impulse, which a plain `<=` would let through.
        if (!(c.impulseMagnitude() > Al::COLLISTION_MIN_VALUE)) return;
        myShoot = false;
        shooterBody->drag = shooterAl->obj_stat.stopPower;
    }
    // Flags are only ever cleared here, so entering a second floor volume changes nothing. An
    // object on neither list is ignored.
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

/// Every stone still in play rests (sleeps, or with `restSpeed` > 0 moves slower than it); a fallen one
/// keeps falling (nothing parks it here) and is not waited for.
bool AllResting(const Table& t, const State& s, float restSpeed) {
    const std::vector<bool>* alive[2] = {&s.ownAlive, &s.otherAlive};
    const std::vector<eng::Handle<Al>>* sides[2] = {&t.own, &t.other};
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < sides[k]->size(); ++i) {
            // A stone without a flag counts as in play and has to rest like the others.
            if (i < alive[k]->size() && !(*alive[k])[i]) continue;
            if (const Al* a = (*sides[k])[i].Get())
                if (const eng::Rigidbody* rb = a->obj_rigidbody.Get(); rb && !rb->IsSleeping()) {
                    // With `restSpeed` 0, one body still awake is enough to say no, however slow
                    // it is.
                    if (restSpeed <= 0 || eng::Vector3::Magnitude(rb->velocity()) >= restSpeed) return false;
                    // Spin has a looser limit: at `restSpeed` 0.05 a stone must move slower than
                    // 0.05 and turn slower than 0.2.
                    if (eng::Vector3::Magnitude(rb->angularVelocity()) >= restSpeed * 4) return false;
                }
        }
    return true;
}

}  // namespace

// A shot that cannot be played (no world, a failed restore, a bad index or a stone without a body)
// returns with `steps` 0, `settled` false and `after` equal to `from`.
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
    // The push is given once, before the first step. Its size is strength times `shotPower` for a
    // unit direction, so strength 6 with a power of 10 pushes with 60.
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
    const int verdict = verdictSteps_;
    for (int step = 1; step <= maxSteps_; ++step) {
        world->StepQuietly(dt, &rules);
        out.steps = step;
        // A shot stone that fell off ends its turn there (the game parks it once it leaves the world).
        if (out.restStep < 0 && !out.after.ownAlive[shot.stone]) {
            // This comes before the distance check, which is then skipped, so a fallen shooter's
            // drag is not reset.
            out.restStep = step;
            rules.myShoot = false;
        }
        if (out.restStep < 0 && step % checkSteps == 0) {
            const eng::Vec3 now = al->transform().position();
            // Rest is judged by the distance between two checks, not by speed. Clearing `myShoot`
            // keeps a later knock from another stone from braking the shooter again.
            if (eng::Vector3::Distance(now, remembered) < Al::kRestDistance) {
                out.restStep = step;
                rb->drag = al->obj_stat.drag;
                rules.myShoot = false;
            }
            remembered = now;
        }
        // Equality makes this count happen once. With rest at step 120 and a verdict of 45 it is
        // taken at step 165; with a verdict of 0, in the very step of the rest.
        if (out.restStep >= 0 && step == out.restStep + verdict)
            out.otherLeftAtVerdict = out.after.OtherLeft();
        if (out.restStep >= 0 && step >= out.restStep + verdict &&
            AllResting(table_, out.after, restSpeed_)) {
            out.settled = true;
            break;
        }
    }
    // The step limit came before the verdict was due, so the final count stands in for it.
    if (out.restStep < 0 || out.steps < out.restStep + verdict)
        out.otherLeftAtVerdict = out.after.OtherLeft();
    out.ownLeft = out.after.OwnLeft();
    out.otherLeft = out.after.OtherLeft();
    // With the physics saved next to the flags, `after` is a complete state from which a following
    // shot can be played.
    out.after.physics = world->Save();
    return out;
}

std::vector<Searcher::Scored> Searcher::Search(const State& from, const std::vector<Shot>& candidates,
                                               const Score& score) {
    std::vector<Scored> out;
    out.reserve(candidates.size());
    for (const Shot& s : candidates) {
        Outcome o = Play(from, s);
        // The score runs while the world still stands as this shot left it. Without a score
        // function all get 0 and keep their order. A NaN score would break the ordering that the
        // sort relies on.
        const float v = score ? score(s, o) : 0.0f;
        out.push_back({s, std::move(o), v});
    }
    Restore(from);
    std::stable_sort(out.begin(), out.end(),
                     [](const Scored& a, const Scored& b) { return a.score > b.score; });
    return out;
}

Planner::Planner(Table table, std::vector<Shot> candidates, Searcher::Score score, Budget budget,
                 float maxSecondsPerShot, float restSpeed, int verdictSteps)
    : searcher_(std::move(table), maxSecondsPerShot, restSpeed, verdictSteps),
      candidates_(std::move(candidates)),
      score_(std::move(score)),
      budget_(budget) {
    // With nothing to play the search is done from the start: Slice returns at once and `best_`
    // stays empty.
    done_ = candidates_.empty() || budget_.maxShots <= 0;
}

bool Planner::Slice() {
    if (done_) return true;
    const auto t0 = std::chrono::steady_clock::now();
    ++slices_;
    const State from = searcher_.Capture();
    // Counted once per slice, and at least 1, so that simulated steps cost work even on an empty
    // table.
    const long long stones = std::max(1, from.OwnLeft() + from.OtherLeft());
    auto spent = [&] {
        return millis_ +
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    // At least one candidate is always played: a thinking player always has a shot.
    auto over = [&] {
        // `next_ > 0` spares the first candidate from the work and time limits, but not from the
        // shot limit.
        return next_ >= static_cast<int>(candidates_.size()) || next_ >= budget_.maxShots ||
               (next_ > 0 && (work_ >= budget_.maxWork || spent() >= budget_.maxMillis));
    };
    // At least 1, so a slice budget of 0 still lets one candidate through. The limit is tested
    // between candidates, so the last may overrun it: with 8 stones, a shot of 300 steps costs
    // 2400, and under 2500 another one starts.
    const long long sliceEnd = work_ + std::max(1LL, budget_.sliceWork);
    while (!over() && work_ < sliceEnd) {
        Outcome o = searcher_.Play(from, candidates_[next_]);
        steps_ += o.steps;
        work_ += static_cast<long long>(o.steps) * stones;
        const float v = score_ ? score_(candidates_[next_], o) : 0.0f;
        // Strictly greater, so the earlier candidate keeps a tie. The first is taken whatever its
        // score.
        if (!best_ || v > best_->score) {
            best_ = Searcher::Scored{candidates_[next_], std::move(o), v};
            bestIndex_ = next_;
        }
        ++next_;
    }
    searcher_.Restore(from);
    millis_ = spent();
    done_ = over();
    return done_;
}

// The loop ends because a slice either moves `next_` on or finds a limit reached.
void Planner::Finish() {
    while (!Slice()) {
    }
}

}  // namespace ShotSearch
