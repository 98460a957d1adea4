#pragma once
// AlSandbox: a board, two sides of stones and the duel's turn contract, so that the play core can be
// played and watched on its own. Side 1 is a human Player (or a computer, for measured runs), side 2 a
// ComputerPlayer.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/core/player.h"

struct AlSandboxOptions {
    bool side1Computer = false;  ///< both sides computers (measured runs)
    int stonesPerSide = 6;
    float turnPause = 2.5f;        ///< seconds between two turns, as in a duel
    bool restartWhenOver = false;  ///< deal new stones when a side has lost, instead of stopping
};

/// One finished turn, as the flow saw it.
struct SandboxTurn {
    int side = 0;  ///< 0 or 1
    bool computer = false;
    bool shot = false;              ///< the computer fired (it had a target)
    bool targetKnockedOff = false;  ///< the computer's target fell off during the turn
    int opponentLost = 0;           ///< opponent stones that fell during the turn
    int ownLost = 0;                ///< own stones that fell during the turn
};

/// Runs the duel's turn contract over the two sides: Play, wait for End, Wait, pause, test both sides.
class AlSandboxFlow : public eng::ComponentT<AlSandboxFlow> {
    SF_COMPONENT(AlSandboxFlow)
  public:
    eng::Handle<Player> side1;
    eng::Handle<Player> side2;
    float turnPause = 2.5f;
    bool restartWhenOver = false;
    int stonesPerSide = 6;

    std::vector<SandboxTurn> turns;
    int matchesFinished = 0;
    /// 0 or 1 for the side that won the last match, -1 while none has.
    int lastWinner = -1;
    bool over = false;

    template <class V>
    void Fields(V& v) {
        v("side1", side1);
        v("side2", side2);
        v("turnPause", turnPause);
        v("restartWhenOver", restartWhenOver);
        v("stonesPerSide", stonesPerSide);
    }

    /// Clears both sides' stones and deals `stonesPerSide` new ones to each.
    void DealStones();
    void Start() override;

  private:
    eng::Routine CoGameProcess();
};

/// Builds the sandbox into `scene`.
void BuildAlSandbox(eng::Scene& scene, const AlSandboxOptions& options);
/// Registers the "AlSandbox" scene (human against computer).
void RegisterSandboxScene();
