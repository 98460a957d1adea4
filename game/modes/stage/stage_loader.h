#pragma once
// Reads a level file (Stage/stage<N>) into a StageData and builds the level in the stage scene: the
// map model under the ground group, one stone per entry under the player's or the target group.
// A level file is input: one that cannot be read, or that names a map or a number of stones the game
// cannot build safely, is refused with the file and the reason in the log.
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "game/modes/stage/stage_data.h"

namespace Stage {

/// Why the last LoadStage gave no level.
struct LoadFailure {
    enum class Kind { None, Missing, Malformed };
    Kind kind = Kind::None;
    std::string reason;  ///< for the log: the file and what is wrong with it
};

/// Limits a level must keep so that building and playing it stays safe.
inline constexpr int kMaxStones = 64;
inline constexpr float kMaxHorizontal = 50;  ///< |x| and |z| of a stone, world units
inline constexpr float kMinHeight = -10, kMaxHeight = 20;

/// "Stage/stage" + number.
std::string LevelPath(int stageNumber);
/// "Map/Map_" + number.
std::string MapPath(int mapNumber);
/// What in `data` a level may not hold (the map must exist under resources, the positions must be
/// finite and near the board, at most kMaxStones stones, no negative Chance); empty when nothing.
std::string CheckStageData(const StageData& data);
/// Reads and checks a level file's text; `where` names it in the reason.
std::optional<StageData> ParseStage(const std::string& text, const std::string& where, std::string* reason);

class StageLoader : public eng::ComponentT<StageLoader> {
    SF_COMPONENT(StageLoader)
  public:
    static constexpr const char* LOAD_PATH = "Stage/stage";

    /// Parents of the map and of the two sides' stones (objects; their transforms take the children).
    eng::Handle<eng::GameObject> root_Ground;
    eng::Handle<eng::GameObject> root_Player;
    eng::Handle<eng::GameObject> root_Enemy;

    template <class V>
    void Fields(V& v) {
        v("root_Ground", root_Ground);
        v("root_Player", root_Player);
        v("root_Enemy", root_Enemy);
    }

    /// The level's record, or absent when its file is missing or cannot be read (logged; the reason is
    /// in lastFailure()).
    eng::Task<std::optional<StageData>> LoadStage(int stageNumber);
    /// Builds the map and every stone. False (logged) when the map or a stone model cannot be made;
    /// whatever was made stays and goes with the scene.
    bool CreateStage(const StageData& stageData);
    /// One stone model at a world position, named after its type; nullptr (logged) when the model is missing.
    eng::GameObject* CreateObject(CreateType _type, const eng::Vec3& position);

    [[nodiscard]] const LoadFailure& lastFailure() const { return failure_; }

  private:
    LoadFailure failure_;
};

}  // namespace Stage
