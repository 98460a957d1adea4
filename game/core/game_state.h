#pragma once
// Values that outlive a scene change: the computer level, the stones per side of a Go-board duel and the
// stone positions chosen on the placement screen. Process-wide statics; the holder component only
// carries two per-holder flags.
#include <optional>
#include <vector>

#include "engine/core/core.h"

class GameState : public eng::ComponentT<GameState> {
    SF_COMPONENT(GameState)
  public:
    /// The registered holder; when there is none (or it was destroyed with its scene) a new scene
    /// object with a GameState is created in the active scene, registered and returned.
    static GameState* Instance();

    /// Computer level; 3 until the lobby writes it.
    static int ComLevel() { return comLevel; }
    static void SetComLevel(int level) { comLevel = level; }
    /// The computer plays as Master (the thinking opponent) instead of at ComLevel; off until the lobby
    /// sets it.
    static bool ComMaster() { return comMaster; }
    static void SetComMaster(bool on) { comMaster = on; }
    /// Stones per side for a Go-board duel.
    static int TotalAlCnt() { return totalAlCnt; }
    static void SetTotalAlCnt(int count) { totalAlCnt = count; }
    static eng::GameObject* CurAlObj() { return curAlObj.Get(); }
    static void SetCurAlObj(eng::GameObject* obj) { curAlObj = eng::Handle<eng::GameObject>(obj); }

    bool IsComAlInit() const { return isComAlInit; }
    void SetIsComAlInit(bool on) { isComAlInit = on; }
    bool IsCameraNav() const { return isCameraNav; }
    void SetIsCameraNav(bool on) { isCameraNav = on; }

    /// Both rewind the two slot counters; the lists keep their contents.
    static void Init();
    static void ClearArray();
    /// New lists of TotalAlCnt zero vectors for both sides (a negative count gives empty lists).
    static void CreateArray();
    /// Stores `pos` in the next free slot of side 1 (is1ps) or side 2. Refused (log line) when that
    /// side has no list or its list is full.
    static void AddPos(const eng::Vec3& pos, bool is1ps);
    /// Side 1's default positions when nothing was placed: x in [-4, 4], z in [-4, -0.5] (the mirror of
    /// the computer's rectangle), y 2, at least kDefaultSpacing apart on the board (as the computer's).
    static constexpr float kDefaultXMin = -4, kDefaultXMax = 4, kDefaultZFar = -4, kDefaultZNear = -0.5f;
    static constexpr float kDefaultY = 2, kDefaultSpacing = 1.0f;
    /// Draws per position before the last one is taken anyway (five stones never need so many).
    static constexpr int kMaxDefaultDraws = 1000;

    /// Entry `index` of side 1's or side 2's list. Before any list exists, side 1 gets 5 random default
    /// positions (above) and side 2 five zero vectors. Absent (log line) for an index outside the list.
    static std::optional<eng::Vec3> GetPos(int index, bool is1ps);

    static const std::optional<std::vector<eng::Vec3>>& PosList1ps() { return posList_1ps; }
    static const std::optional<std::vector<eng::Vec3>>& PosList2ps() { return posList_2ps; }
    static int Index1ps() { return index_1ps; }
    static int Index2ps() { return index_2ps; }

    /// Back to the values at process start (test fixtures).
    static void ResetProcessState();

    void OnDestroy() override;

  private:
    static inline eng::HandleId instance{};
    static inline int comLevel = 3;
    static inline bool comMaster = false;
    static inline int totalAlCnt = 0;
    static inline std::optional<std::vector<eng::Vec3>> posList_1ps;
    static inline std::optional<std::vector<eng::Vec3>> posList_2ps;
    static inline int index_1ps = 0;
    static inline int index_2ps = 0;
    static inline eng::Handle<eng::GameObject> curAlObj;

    bool isComAlInit = true;
    bool isCameraNav = true;
};
