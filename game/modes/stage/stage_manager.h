#pragma once
// The flow of one level in the stage scene: which level comes next (the stored STAGE_NUMBER), loading
// and building it, the intro camera, the start popup, the countdown and the shot loop side by side, the
// result and the stored progress. After the last level file the player is told that every stage is
// cleared; a level file that cannot be read gets its own popup. Each way out leads to the lobby or to
// a fresh stage scene.
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "game/camera/multi_touch_camera.h"
#include "game/core/replay_director.h"
#include "game/modes/stage/stage_data.h"
#include "game/modes/stage/stage_hint.h"
#include "game/modes/stage/stage_loader.h"
#include "game/modes/stage/stage_player.h"
#include "game/modes/stage/ui_stage_top_display.h"
#include "game/ui/popup_types.h"

namespace Stage {

/// Where a level stands, for the automation dump and tests.
enum class StagePhase { Loading, Intro, Ready, Playing, Over, AllCleared, Broken };
const char* PhaseName(StagePhase phase);

class StageManager : public eng::ComponentT<StageManager> {
    SF_COMPONENT(StageManager)
  public:
    using PopupButtonType = Container::Popup::PopupButtonType;

    static constexpr const char* STAGE_NUMBER = "STAGE_NUMBER";
    static constexpr const char* HEART_NUMBER = "HEART_NUMBER";
    /// Seconds between the intro camera move's start and the start popup.
    static constexpr float kIntroWait = 3.5f;
    /// The intro camera move: distance, yaw, pitch (straight down), seconds.
    static constexpr float kIntroDistance = 22, kIntroRotX = 0, kIntroRotY = 90, kIntroSeconds = 3;

    /// The manager of the open stage scene, or nullptr.
    static StageManager* Instance();

    eng::Handle<StagePlayer> obj_StagePlayer;
    eng::Handle<StageLoader> obj_StageLoader;
    eng::Handle<UIStageTopDisplay> obj_uiDisplay;
    /// The level being played: a default record until the load completes, absent when none was found.
    std::optional<StageData> stageData = StageData();
    int nCurrentStage = 1;
    int nLife = 4;
    eng::Handle<Common::MultiTouchCamera> mCamera;
    /// The level's hint (may be absent): the result says when it was used.
    eng::Handle<StageHint> obj_Hint;

    template <class V>
    void Fields(V& v) {
        v("obj_StagePlayer", obj_StagePlayer);
        v("obj_StageLoader", obj_StageLoader);
        v("obj_uiDisplay", obj_uiDisplay);
        v("nCurrentStage", nCurrentStage);
        v("nLife", nLife);
        v("mCamera", mCamera);
        v("obj_Hint", obj_Hint);
    }

    /// Reads the stored stage number, reports the level-up event and loads that level.
    eng::Task<std::optional<StageData>> LoadStage();
    /// Shows the start popup one frame later (once no other popup is open).
    eng::Routine ShowStartPopup();
    virtual void MoveIntroCamera();
    /// Starts the countdown and the shot loop; both report to GameOver.
    void StartGame();
    /// The level's result. The first call decides (stored progress, the result popup, the end of the
    /// countdown and the shot loop); a later one is logged and ignored.
    void GameOver(bool isClear);
    void OnClickedMenu(PopupButtonType type);
    /// The back key's menu.
    void ShowMenu();

    [[nodiscard]] StagePhase phase() const { return phase_; }
    /// The result GameOver took: absent before it.
    [[nodiscard]] std::optional<bool> result() const { return result_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    eng::Routine CoLevelStart();
    // The replay's part (stage_replay.cpp): a level is recorded from its start to its result, or a
    // recorded one is played back on the same level.
    [[nodiscard]] std::vector<Replay::MatchStone> MatchStones() const;
    void NoteStageBuilt();
    void BeginRecording();
    void FinishRecording(bool isClear);
    void StartReplay();
    eng::Routine CoReplay();
    long long builtStep_ = 0;
    eng::Handle<Replay::ReplayDirector> replay_;
    void ShowInfoPopup(const std::string& title, const std::string& content);
    void RegisterDump();

    StagePhase phase_ = StagePhase::Loading;
    std::optional<bool> result_;
    static inline eng::HandleId instance_{};
};

}  // namespace Stage
