#pragma once
// Plays a replay on a board whose stones stand as the replay's match began: each recorded shot is
// given through Al.Shot at its fixed step, and comes to rest at the step it did when it was recorded, so
// the match runs again exactly whatever the frame rate or the speed it is watched at. The mode's scene
// keeps its own look and counters; the director only shoots.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/core/replay_recorder.h"

namespace Replay {

class ReplayDirector : public eng::ComponentT<ReplayDirector> {
    SF_COMPONENT(ReplayDirector)
  public:
    /// Takes the replay and the board's stones (in the order the replay numbers them): checks that the
    /// board is the replay's (the sides' stone counts, the physics) and that every stone stands where
    /// the replay's did, to the bit. False, with the reason for the player in `problem`, when it cannot be
    /// played exactly; nothing is shot then.
    bool Begin(const Record& record, const std::vector<MatchStone>& stones, std::string* problem);

    /// Shots given so far (the one in flight included).
    [[nodiscard]] int shotsGiven() const { return next_; }
    [[nodiscard]] int shotCount() const { return static_cast<int>(record_.shots.size()); }
    /// The stone of the shot in flight or the last one (-1 before the first).
    [[nodiscard]] int currentStone() const;
    /// Every shot given and the replay at the step its result was decided.
    [[nodiscard]] bool finished() const { return begun_ && endTaken_; }
    /// The board matched the recording before every shot and as the last one came to rest.
    [[nodiscard]] bool endMatches() const;
    /// Fixed steps since the replay began.
    [[nodiscard]] long long Step() const;
    /// Steps the whole replay lasts (to its result).
    [[nodiscard]] long long lastStep() const { return lastRest_; }
    const Record& record() const { return record_; }
    /// StoneBits as the replay's result was decided (empty before).
    [[nodiscard]] const std::vector<std::string>& endStones() const { return endStones_; }

    /// Called as each shot is given, with its index (the mode's turn display follows it).
    std::function<void(int)> onShot;
    /// Puts the stone of shot `shot` where `p` says, as the mode did in the match (Line wakes the stone
    /// and slides it sideways). Without it the stone is woken and set at the place.
    std::function<void(Al&, const Placement& p, int shot)> onPlace;
    /// The mode's rule looks at the board, at the step it did in the match (the mark's index).
    std::function<void(int)> onMark;
    /// Marks taken so far.
    [[nodiscard]] int marksTaken() const { return nextMark_; }

    void FixedUpdate() override;

  private:
    [[nodiscard]] uint32_t StateNow() const;
    void Place(const Placement& p, int shot);
    Record record_;
    std::vector<MatchStone> stones_;
    std::vector<eng::Handle<Al>> handles_;
    long long base_ = 0;
    long long lastRest_ = 0;
    int next_ = 0;
    size_t nextPlace_ = 0;  // within the next shot's placements
    int nextMark_ = 0;
    bool begun_ = false;
    bool diverged_ = false;
    bool endTaken_ = false;
    uint32_t endHash_ = 0;
    std::vector<std::string> endStones_;
};

}  // namespace Replay
