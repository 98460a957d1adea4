#pragma once
// The computer opponent's brain: picks one of its own stones, finds an opponent stone it can hit without
// one of its own stones in the way, and shoots straight at it with a strength that follows the level.
// As "Master" it thinks instead: it plays candidate shots ahead on the physics (MasterBrain) over a few
// frames, within a budget, and shoots the best one.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "game/core/master_brain.h"
#include "game/core/player_info.h"

class Al;

class ComputerAI : public eng::ComponentT<ComputerAI> {
    SF_COMPONENT(ComputerAI)
  public:
    /// Tint of the stone chosen for the turn.
    static constexpr eng::Color kChosenColor{1, 0, 0, 1};
    /// Seconds between choosing the target and the shot.
    static constexpr float kAimSeconds = 2.0f;

    std::shared_ptr<PlayerInfo> mMyInfo;
    std::shared_ptr<PlayerInfo> mOtherInfo;
    eng::Handle<Al> playAl;
    eng::Handle<Al> targetAl;
    /// The target search is pending (it runs in the next Update).
    bool IsSearching = false;
    eng::Color preColor{1, 1, 1, 1};
    int Level = 0;
    /// A play is in progress: from the start of Play until the shot stone has come to rest.
    bool IsPlaying = false;
    /// Plays as Master (the level is then not used).
    bool Master = false;
    /// How long Master may think a turn.
    ShotSearch::Budget budget;
    /// Master's thinking time of each turn so far (milliseconds), and the candidates it played.
    std::vector<double> thinkMillis;
    std::vector<int> thinkShots;

    template <class V>
    void Fields(V& v) {
        v("preColor", preColor);
        v("Level", Level);
        v("Master", Master);
    }

    /// Stores both records and takes the level and the Master choice from GameState (level 3 unless the
    /// lobby set it).
    void OnInitialize(std::shared_ptr<PlayerInfo> myInfo, std::shared_ptr<PlayerInfo> otherInfo);
    /// One turn's play; started by the computer side as its own routine.
    eng::Routine Play();
    /// A uniformly random stone of the own list; nullptr (with a log line) when the list is empty.
    Al* SelectMyAl();
    /// The shot vector from `myAl` at `targetAl`: towards the target's centre, its length the distance
    /// clamped to [Level x 1.3, 15] times a random factor in [Level x 0.25, Level x 0.45].
    eng::Vec3 GetDirection(const Al& myAl, const Al& targetAl) const;
    /// Runs the target search now (normally done by Update while IsSearching is set).
    void SearchTarget();

    void Update() override;

  private:
    static eng::Routine CoPlay(eng::Handle<ComputerAI> self);
    /// Master's turn: think, then the chosen stone shows and shoots as a levelled play does.
    static eng::Routine CoThinkAndPlay(eng::Handle<ComputerAI> self);
    /// Tints the shooter, waits the aim time and shoots `shot` (a vector for Al::Shot).
    static eng::Routine CoAimAndShoot(eng::Handle<ComputerAI> self, eng::Vec3 shot);

    MasterBrain::Board board_;
};
