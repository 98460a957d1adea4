#include "game/core/replay_director.h"

#include "game/core/al.h"

namespace Replay {

bool ReplayDirector::Begin(const Record& record, const std::vector<MatchStone>& stones,
                           std::string* problem) {
    auto refuse = [&](const std::string& why) {
        eng::Log::Warning("Replay: refused: " + why);
        if (problem) *problem = why;
        return false;
    };
    if (stones.size() != record.stones.size())
        return refuse("the board has " + std::to_string(stones.size()) + " stones, the replay " +
                      std::to_string(record.stones.size()));
    for (size_t i = 0; i < stones.size(); ++i) {
        if (!stones[i].al || stones[i].side != record.stones[i].side)
            return refuse("the board's stones are not the replay's");
    }
    if (PhysicsFingerprint() != record.fingerprint)
        return refuse("this replay was recorded with other physics (the board or the stones differ)");
    if (!StandAt(stones, record.stones) || StateHash(stones) != record.startHash)
        return refuse("the stones do not stand as the replay's began");
    record_ = record;
    stones_ = stones;
    handles_.clear();
    for (const MatchStone& m : stones) handles_.emplace_back(m.al);
    base_ = eng::Engine::Current().clock().fixedStepCount;
    lastRest_ = record.overStep;
    next_ = 0;
    nextPlace_ = 0;
    nextMark_ = 0;
    endTaken_ = diverged_ = false;
    begun_ = true;
    eng::Log::Info("Replay: playing " + std::to_string(record.shots.size()) + " shots");
    return true;
}

long long ReplayDirector::Step() const { return eng::Engine::Current().clock().fixedStepCount - base_; }

int ReplayDirector::currentStone() const { return next_ > 0 ? record_.shots[next_ - 1].stone : -1; }

uint32_t ReplayDirector::StateNow() const {
    std::vector<MatchStone> now = stones_;
    for (size_t i = 0; i < now.size(); ++i) now[i].al = handles_[i].Get();
    return StateHash(now);
}

bool ReplayDirector::endMatches() const { return !diverged_ && endTaken_ && endHash_ == record_.endHash; }

void ReplayDirector::Place(const Placement& p, int shot) {
    Al* al = handles_[record_.shots[shot].stone].Get();
    if (!al) return;
    if (onPlace) {
        onPlace(*al, p, shot);
        return;
    }
    al->transform().SetPosition(p.position);
    if (p.wake) al->gameObject()->SetActive(true);
}

void ReplayDirector::FixedUpdate() {
    if (!begun_) return;
    // What the match did between two steps is done before the later one: the marks (the mode looks at
    // the board), then the next shot's placements, then the shot.
    while (nextMark_ < static_cast<int>(record_.marks.size()) && record_.marks[nextMark_] <= Step()) {
        const int mark = nextMark_++;
        if (onMark && !diverged_) onMark(mark);
    }
    while (next_ < shotCount() && nextPlace_ < record_.shots[next_].placements.size() &&
           record_.shots[next_].placements[nextPlace_].step <= Step())
        Place(record_.shots[next_].placements[nextPlace_++], next_);
    // The end is the board as the result was decided, at the step the recording took it.
    if (!endTaken_ && next_ == shotCount() && Step() >= lastRest_) {
        endTaken_ = true;
        endHash_ = StateNow();
        std::vector<MatchStone> now = stones_;
        for (size_t i = 0; i < now.size(); ++i) now[i].al = handles_[i].Get();
        endStones_ = StoneBits(now);
    }
    // Several shots cannot share a step, but a replay that says so is still played in order.
    while (next_ < shotCount() && record_.shots[next_].step <= Step()) {
        const Shot& shot = record_.shots[next_];
        // Placements at the shot's own step are done first (they were, in the match).
        while (nextPlace_ < shot.placements.size()) Place(shot.placements[nextPlace_++], next_);
        ++next_;
        nextPlace_ = 0;
        Al* al = handles_[shot.stone].Get();
        if (!al) continue;
        // A replay that notes the placements has put the stone there already, step by step.
        if (shot.from && shot.placements.empty()) al->transform().SetPosition(*shot.from);
        // Each shot finds the board as it was recorded, or the replay stops here: it is never played on
        // from a board that has gone its own way.
        if (StateNow() != shot.before) {
            eng::Log::Error("Replay: the board differs from the recording before shot " +
                            std::to_string(next_));
            diverged_ = true;
            next_ = shotCount();
            lastRest_ = Step();
            return;
        }
        al->PlanRest(base_ + shot.restStep);
        al->Shot(shot.vector, [] {});
        if (onShot) onShot(next_ - 1);
    }
}

}  // namespace Replay
