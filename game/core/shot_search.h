#pragma once
// Plays shots ahead on the real physics: from a snapshot of the table, each candidate shot of one of
// the shooter's stones is simulated to rest with the stones' own rules (the shooter brakes after its
// first hard contact and stops being watched once it rests; a stone that enters a floor volume is
// out), scored, and the world is put back. The stage solver stands on it; so can a thinking computer
// or a hint. Shots are the flick controller's shot vectors, so a found shot replays exactly through
// Al::Shot (AlController::Flick).
//
//   ShotSearch::Searcher s({.own = mine, .other = theirs});
//   const auto from = s.Capture();
//   auto best = s.Search(from, ShotSearch::GridCandidates(s.table(), from, {}), score);
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics_snapshot.h"
#include "game/core/al_controller.h"

class Al;

namespace ShotSearch {

/// The flick controller's range of shot strengths (the length of the shot vector).
inline constexpr float kMinStrength = AlController::MIN_DISTANCE * 0.1f;
inline constexpr float kMaxStrength = AlController::MAX_DISTANCE * 1.6f;

/// One shot: which of the shooter's stones (index into Table::own), the unit direction and the
/// strength; the vector given to Al::Shot is direction x strength.
struct Shot {
    int stone = 0;
    eng::Vec3 direction{0, 0, 1};
    float strength = 1;
    [[nodiscard]] eng::Vec3 Vector() const { return direction * strength; }
};

/// The direction a flick along `yawDegrees` (0 = +z, 90 = +x) gives for a stone whose centre is at
/// height `stoneY`: the controller measures from the centre to a point at height 0 `reach` units away,
/// so the shot tilts slightly down.
eng::Vec3 FlickDirection(float yawDegrees, float stoneY, float reach = 4.0f);

/// The stones on the table, in their sides' list order.
struct Table {
    std::vector<eng::Handle<Al>> own;
    std::vector<eng::Handle<Al>> other;
};

/// The table at one moment: the physics and which stones are still in play.
struct State {
    eng::PhysicsSnapshot physics;
    std::vector<bool> ownAlive, otherAlive;
    [[nodiscard]] int OwnLeft() const;
    [[nodiscard]] int OtherLeft() const;
};

/// Where a shot left the table.
struct Outcome {
    State after;
    bool settled = false;  ///< every stone came to rest within the limit
    int restStep = -1;     ///< fixed step at which the shot stone reported rest (-1: never)
    int steps = 0;         ///< fixed steps simulated
    /// Stones of the other side still in play when a match flow looks, `kVerdictSteps` after the rest.
    int otherLeftAtVerdict = 0;
    int ownLeft = 0, otherLeft = 0;  ///< at the end
};

/// Fixed steps after the shot stone's rest at which a flow that waits about a second before its next
/// test has seen the stones that fell (the stage flow tests after 1 s and 0.5 s more; this is less).
inline constexpr int kVerdictSteps = 45;

struct GridDesc {
    int yawSteps = 72;
    std::vector<float> strengths{1.5f, 3, 4.5f, 6, 7.5f, 9, 10.5f, 12, 14, 16};
};
/// Every living own stone x yawSteps directions x strengths, in that order.
std::vector<Shot> GridCandidates(const Table& table, const State& state, const GridDesc& desc);
/// For every living own stone and other stone: straight at it and `offsetsDegrees` to either side,
/// at each strength, in that order.
std::vector<Shot> AimedCandidates(const Table& table, const State& state, const std::vector<float>& strengths,
                                  const std::vector<float>& offsetsDegrees);

class Searcher {
  public:
    /// `maxSeconds`: game seconds a shot is followed at most before it counts as unsettled. `restSpeed`
    /// > 0: a stone slower than that (units/s) counts as resting, which ends a shot long before the
    /// physics puts the stones to sleep; 0 waits for their sleep. `verdictSteps`: fixed steps after the
    /// shot stone's rest at which the verdict is taken (a shot is followed at least that long); 0 for a
    /// flow that waits for everything to fall.
    explicit Searcher(Table table, float maxSeconds = 20, float restSpeed = 0,
                      int verdictSteps = kVerdictSteps);

    [[nodiscard]] const Table& table() const { return table_; }
    /// The table as it stands now.
    [[nodiscard]] State Capture() const;
    /// Puts the world back to `state`; false (logged) when the world's bodies changed since.
    bool Restore(const State& state);
    /// Plays `shot` from `from` until every stone rests (or the limit), on the world's real physics and
    /// without telling any component; the world is left where the shot left it.
    Outcome Play(const State& from, const Shot& shot);

    using Score = std::function<float(const Shot&, const Outcome&)>;
    struct Scored {
        Shot shot;
        Outcome outcome;
        float score = 0;
    };
    /// Plays and scores every candidate from `from`; best first (ties keep the candidates' order). The
    /// world is put back to `from`.
    std::vector<Scored> Search(const State& from, const std::vector<Shot>& candidates, const Score& score);

    /// Shots simulated so far.
    [[nodiscard]] long long played() const { return played_; }

  private:
    Table table_;
    int maxSteps_;
    float restSpeed_ = 0;
    int verdictSteps_ = kVerdictSteps;
    long long played_ = 0;
};

/// How long a thinking player may think: a turn never waits for ever, and a frame never freezes for
/// the whole search.
/// Work is counted in stone-steps (fixed steps simulated x stones in play), which follows the physics'
/// cost on any machine and keeps the search's choice the same on all of them.
struct Budget {
    int maxShots = 48;           ///< candidates played at most (the rest are never looked at)
    long long maxWork = 32000;   ///< stone-steps at most over the search
    long long sliceWork = 2500;  ///< stone-steps a slice (one frame) plays up to; at least one candidate
    double maxMillis = 250;      ///< thinking time at most, summed over the slices (wall clock)
};

/// A search spread over frames: each Slice plays the next few candidates from the table as it stands
/// (captured anew, so the real world is put back exactly as the frame left it) and keeps the best.
/// Done when every candidate was played or a limit of the budget was reached. Slices and the search
/// are bounded in work, not time, so a search over resting stones picks the same shot on every
/// machine; the time limit only stops a machine far slower than planned.
class Planner {
  public:
    /// The searcher's settings as Searcher's; by default a duel's: everything that falls counts.
    Planner(Table table, std::vector<Shot> candidates, Searcher::Score score, Budget budget,
            float maxSecondsPerShot = 6, float restSpeed = 0.05f, int verdictSteps = 0);

    /// Plays one slice; true once the search is done (then it does nothing more).
    bool Slice();
    /// Slices until done, in one go (tools and tests).
    void Finish();
    [[nodiscard]] bool done() const { return done_; }
    /// The best candidate so far (ties keep the candidates' order); nothing before the first slice or
    /// without candidates.
    [[nodiscard]] const std::optional<Searcher::Scored>& best() const { return best_; }
    /// Index of best() in the candidates (-1 without one).
    [[nodiscard]] int bestIndex() const { return bestIndex_; }
    [[nodiscard]] int played() const { return next_; }
    [[nodiscard]] int slices() const { return slices_; }
    /// Fixed steps simulated over every candidate played, and the work (stone-steps) they came to.
    [[nodiscard]] long long steps() const { return steps_; }
    [[nodiscard]] long long work() const { return work_; }
    [[nodiscard]] double thinkMillis() const { return millis_; }
    [[nodiscard]] const Searcher& searcher() const { return searcher_; }

  private:
    Searcher searcher_;
    std::vector<Shot> candidates_;
    Searcher::Score score_;
    Budget budget_;
    std::optional<Searcher::Scored> best_;
    int bestIndex_ = -1;
    int next_ = 0;
    int slices_ = 0;
    long long steps_ = 0;
    long long work_ = 0;
    double millis_ = 0;
    bool done_ = false;
};

}  // namespace ShotSearch
