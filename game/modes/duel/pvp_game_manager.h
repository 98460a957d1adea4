#pragma once
// The duel: two sides on one board, side 1 always a person, side 2 a second person (ePvsP) or the
// computer (ePvsCom). The manager creates both sides, lets its board subclass create the stones, flies
// the match camera in, then alternates turns, side 1 first, until a side has no stone left, and shows
// the result in a popup whose buttons replay the match or return to the lobby. The back key opens a
// menu popup at any time; the match goes on behind it, and the back key or the menu's close button
// closes it again.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/camera/multi_touch_camera.h"
#include "game/core/computer_player.h"
#include "game/core/enum_manager.h"
#include "game/core/player.h"
#include "game/core/replay_director.h"
#include "game/shell/scene_type.h"
#include "game/ui/popup_types.h"
#include "game/ui/slide_menu.h"

namespace Pvp {

/// A side's turn indicator: the picture of the image on its own object is `sp_enable` during the
/// side's turn and `sp_basic` otherwise (sprite names of the UI's sprite library).
class PvpUIMyTurn : public eng::ComponentT<PvpUIMyTurn> {
    SF_COMPONENT(PvpUIMyTurn)
  public:
    std::string sp_basic;
    std::string sp_enable;

    template <class V>
    void Fields(V& v) {
        v("sp_basic", sp_basic);
        v("sp_enable", sp_enable);
    }

    void On();
    void Off();
    /// True while the image shows `sp_enable`.
    [[nodiscard]] bool IsOn() const;
};

/// Where a duel stands, for the automation dump and the screens.
enum class DuelPhase { Intro = 0, Match = 1, Over = 2 };

/// Abstract: each board derives from it (through DerivedComponentT, which supplies the field plumbing).
class PvpGameManager : public eng::Component {
    SF_COMPONENT(PvpGameManager)
  public:
    using PlayerMode = EnumManager::PlayerMode;
    using PopupButtonType = Container::Popup::PopupButtonType;

    /// Seconds between the end of a turn and the next test.
    static constexpr float kTurnPause = 2.5f;
    /// Seconds between the decisive test and the result popup.
    static constexpr float kGameOverDelay = 1.0f;
    /// The intro camera move: distance, yaw, pitch (straight down) and seconds.
    static constexpr float kIntroDistance = 22, kIntroRotX = 0, kIntroRotY = 90, kIntroSeconds = 3;
    /// Seconds the camera takes to turn the board to the other person (1P vs 2P only).
    static constexpr float kViewTurnSeconds = 1.2f;

    eng::Handle<Common::MultiTouchCamera> cameraNavigator;
    /// Template cloned for a human side (kept inactive, so it never plays itself).
    eng::Handle<Player> base_Player;
    /// Template cloned for the computer side (kept inactive).
    eng::Handle<ComputerPlayer> base_Computer;
    /// Element 0: side 1's indicator; element 1: side 2's.
    std::vector<eng::Handle<PvpUIMyTurn>> panel_Player;
    /// The point around which the intro camera move ends.
    eng::Handle<eng::GameObject> cam_Target;
    /// Stone counters; element 0 side 1, element 1 side 2.
    std::vector<eng::Handle<eng::Text>> text_Cnt;
    eng::Handle<Player> obj_Player1;
    eng::Handle<Player> obj_Player2;
    PlayerMode pMode = PlayerMode::ePvsCom;
    /// The banner that says whose turn it is (may be absent): in view from the fly-in to the result,
    /// naming the side that plays or, during the pause after a turn, the side that plays next.
    eng::Handle<Common::UISlideMenu> banner_Turn;
    /// The hint shown on a person's first turn until their first pick (may be absent).
    eng::Handle<eng::GameObject> gbj_FlickHint;
    /// The button back to the framed board, shown while the view is off it (may be absent).
    eng::Handle<eng::GameObject> btn_FrameView;

    template <class V>
    void Fields(V& v) {
        v("cameraNavigator", cameraNavigator);
        v("base_Player", base_Player);
        v("base_Computer", base_Computer);
        v("panel_Player", panel_Player);
        v("cam_Target", cam_Target);
        v("text_Cnt", text_Cnt);
        v("obj_Player1", obj_Player1);
        v("obj_Player2", obj_Player2);
        v("pMode", pMode);
        v("banner_Turn", banner_Turn);
        v("gbj_FlickHint", gbj_FlickHint);
        v("btn_FrameView", btn_FrameView);
    }

    /// Creates both sides: side 1 from base_Player ("Player 1"); side 2 from base_Computer ("Computer")
    /// in ePvsCom or from base_Player ("Player 2") in ePvsP.
    virtual void OnCreatePlayer(PlayerMode mode);
    /// Supplied by the board: creates or collects both sides' stones, hands each side its list and fills
    /// both counters. Runs after OnCreatePlayer.
    virtual void OnCreateAl() = 0;
    /// Starts the intro camera move; StartGame runs when it ends.
    virtual void MoveIntroCamera();
    virtual void OnClickedMenu(PopupButtonType menu);
    virtual void OnClickedGameOverPopup(PopupButtonType type);
    /// The scene a replayed match opens: this board's.
    [[nodiscard]] virtual Container::SceneManageMent::SceneType MatchScene() const;

    /// Starts the match routine CoGameProcess.
    void StartGame();
    /// Both counters show the sides' living stones.
    void UpdateUI();
    /// A side has no stone left.
    [[nodiscard]] bool IsGameOver() const;
    /// A computer-against-computer duel has played its turn limit (AutoMatchConfig::turnLimit).
    [[nodiscard]] bool TurnLimitReached() const;
    /// The localized result message (empty without a localization service).
    [[nodiscard]] std::string GetWinner() const;
    /// Shows the result popup.
    void GameOver();
    /// Shows the menu popup (the back key, and the on-screen menu button).
    void ShowMenu();
    /// Seconds of the glide back to the framed board.
    static constexpr float kFrameViewSeconds = 0.4f;
    /// The view is the match's framed one: straight down over the board's centre from the intro distance
    /// (at the yaw of the side that plays). True while a scripted move runs.
    [[nodiscard]] bool IsViewFramed() const;
    /// Glides the camera back to the framed board after a pan or a pinch (the frame button).
    void FrameView();

    /// The match is a replay being watched (Replay::Playback was set as the scene opened).
    [[nodiscard]] bool IsReplay() const { return replay_.IsValid(); }

    [[nodiscard]] DuelPhase phase() const { return phase_; }
    /// Turns begun so far (side 1's first turn is 1).
    [[nodiscard]] int turnCount() const { return turns_; }
    /// 0 or 1 for the side whose turn runs; -1 between turns.
    [[nodiscard]] int currentSide() const { return currentSide_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  protected:
    /// Asks the scene loader for a scene (logged when there is none).
    static void LoadScene(Container::SceneManageMent::SceneType scene);
    /// Localized text of a key; empty without a localization service.
    static std::string GetText(std::string_view key);
    /// In 1P vs 2P, eases the camera to the end of the board where `side` sits (0 or 1).
    void TurnViewTo(int side);
    /// Side `side`'s indicator on or off.
    void SetIndicator(int side, bool on);
    /// The turn banner names `side` (a change of side slides it in afresh), when the screen has one.
    void ShowTurnBanner(int side);
    void HideTurnBanner();
    /// The localization key of the banner for `side`.
    [[nodiscard]] std::string_view TurnKey(int side) const;
    /// A person's first turn: the flick hint, until their first pick.
    void OfferFlickHint(int side);

  private:
    eng::Routine CoGameProcess();
    // The replay's part (duel_replay.cpp): the match is recorded, or a recorded one is played back.
    [[nodiscard]] std::vector<Replay::MatchStone> MatchStones() const;
    void BeginRecordingOrPlayback();
    void FinishRecording();
    /// Physics steps count from the scene's load: a replay repeats those that ran before its match began.
    void NoteSceneLoaded();
    void CatchUpForPlayback();
    /// The result as a side: 0 side 1, 1 side 2, 2 a draw (what GetWinner says).
    [[nodiscard]] int WinnerSide() const;
    eng::Routine CoReplayProcess();
    void ReplayOver();
    void RegisterDump();
    /// Computer-against-computer runs only: hands the outcome to whoever switched them on.
    void ReportAutoMatch(const std::string& scene) const;

    /// After side `side`'s turn: the banner turns to the side that plays next, unless the match is over.
    void AnnounceNext(int side);
    void UpdateFlickHint();

    DuelPhase phase_ = DuelPhase::Intro;
    int bannerSide_ = -1;
    int hintSide_ = -1;
    bool hinted_[2] = {false, false};
    int turns_ = 0;
    int currentSide_ = -1;
    double startedAt_ = 0;
    eng::Handle<Replay::ReplayDirector> replay_;
    long long loadStep_ = 0;
    std::string catchUpProblem_;
};

/// The texts of the last result popup a duel asked for, kept for the automation dump.
struct DuelResult {
    bool shown = false;
    std::string title;
    std::string content;
    std::string scene;
    /// Game time at which it was asked for (seconds).
    double time = 0;
};
const DuelResult& LastDuelResult();
void ResetLastDuelResult();

}  // namespace Pvp
