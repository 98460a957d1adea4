#pragma once
// The Line match: two to six people on one device flick one stone each along a lane towards a goal line
// placed at a random distance. The flow: the player-count chooser, the goal sliding out, the start popup,
// then for each player in turn the banner naming them, the sideways placement, the flick, two seconds of
// settling, the distances measured again and the ranking refreshed; after the last player the nearest one
// is announced. The back key opens the menu popup at any moment; the match goes on behind it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/camera/follow_camera.h"
#include "game/core/al.h"
#include "game/core/player.h"
#include "game/core/replay_director.h"
#include "game/modes/line/ui_line_top_display.h"
#include "game/ui/popup_info.h"
#include "game/ui/popup_types.h"
#include "game/ui/slide_menu.h"

namespace Line {

/// Where a match stands, for the automation dump, the replays and the tests.
enum class LinePhase {
    Choosing = 0,    ///< the player-count chooser is up
    GoalMoving = 1,  ///< the goal slides out
    StartPopup = 2,  ///< the start popup waits for Start
    Announcing = 3,  ///< the banner names the player whose turn begins
    Aiming = 4,      ///< the move panel is up; the stone waits for its flick
    Flicking = 5,    ///< the stone was touched or shot
    Settling = 6,    ///< the turn's waits, the distances and the ranking
    Over = 7,        ///< the end popup names the winner
};
const char* PhaseName(LinePhase phase);

class LineManager : public eng::ComponentT<LineManager> {
    SF_COMPONENT(LineManager)
  public:
    using PopupButtonType = Container::Popup::PopupButtonType;

    /// Largest and smallest sideways offset of the current stone, and the step of one move.
    static constexpr float MOVE_MAX_VALUE = 4.5f;
    static constexpr float MOVE_MIN_VALUE = -4.5f;
    static constexpr float kMoveStep = 0.5f;
    /// The goal's nearest position; it is drawn from [kGoalMin, fMaxDistance].
    static constexpr float kGoalMin = 15.0f;
    /// The goal's slide: seconds of delay, then seconds of InOutSine.
    static constexpr float kGoalDelay = 1.0f, kGoalSeconds = 3.0f;
    /// Seconds after a flick before the distances are measured, and after the ranking is refreshed.
    static constexpr float kSettleSeconds = 2.0f, kRankSeconds = 1.0f;
    /// The lane keeps its scene length while twice the goal's local z stays within this.
    static constexpr float kMinLaneLength = 10.0f;

    /// Cloned once per player.
    eng::Handle<Player> Player_Origin;
    /// Parent of the created players.
    eng::Handle<eng::GameObject> root_player;
    /// The goal line; its world z is the goal distance.
    eng::Handle<eng::GameObject> trans_goal;
    /// The panel with the two sideways-move buttons.
    eng::Handle<eng::GameObject> gbj_movePanel;
    /// Cloned once per player as that player's stone (kept inactive; a clone wakes at its player's turn).
    eng::Handle<Al> Al_Origin;
    /// The players in turn order.
    std::vector<eng::Handle<Player>> list_player;
    eng::Handle<UILineTopDisplay> obj_uiLineTopDisplay;
    /// The banner that announces the next player.
    eng::Handle<Common::UISlideMenu> obj_uiLineStartMenu;
    eng::Handle<FollowCamera> cam_Line;
    /// Index in list_player of the player whose turn it is.
    int index_currentPlayer = 0;
    /// World z of the goal when the start popup opens.
    float goalDistance = 0;
    /// Sideways offset given to the current stone so far, in [MOVE_MIN_VALUE, MOVE_MAX_VALUE].
    float nCurrentMoveValue = 0;
    /// The lane; it has a mesh renderer whose material tiles a texture once every 10 units.
    eng::Handle<eng::GameObject> transPlayGround;
    int nMinUserNumber = 2;
    int nMaxUserNumber = 6;
    /// Largest goal position (world units).
    float fMaxDistance = 40;

    template <class V>
    void Fields(V& v) {
        v("Player_Origin", Player_Origin);
        v("root_player", root_player);
        v("trans_goal", trans_goal);
        v("gbj_movePanel", gbj_movePanel);
        v("Al_Origin", Al_Origin);
        v("list_player", list_player);
        v("obj_uiLineTopDisplay", obj_uiLineTopDisplay);
        v("obj_uiLineStartMenu", obj_uiLineStartMenu);
        v("cam_Line", cam_Line);
        v("index_currentPlayer", index_currentPlayer);
        v("goalDistance", goalDistance);
        v("nCurrentMoveValue", nCurrentMoveValue);
        v("transPlayGround", transPlayGround);
        v("nMinUserNumber", nMinUserNumber);
        v("nMaxUserNumber", nMaxUserNumber);
        v("fMaxDistance", fMaxDistance);
    }

    /// The running manager, or nullptr.
    static LineManager* Instance();
    [[nodiscard]] int MIN_USER_NUMBER() const { return nMinUserNumber; }
    [[nodiscard]] int MAX_USER_NUMBER() const { return nMaxUserNumber; }

    /// Creates the players Player1..PlayerN (each with one inactive stone) and starts the goal placement.
    void OnFinishSetting(int playerNumber);
    /// Starts the turn of the player at index_currentPlayer (the banner's animation has ended).
    void OnPlayNextPlayer();
    /// Shift the current stone by 0.5 to the left or right, within the offset's limits.
    void MoveLeftAl();
    void MoveRightAl();
    /// Points the camera at the goal, draws its place and slides it there; the start popup follows.
    void SetGoalDistance();
    void ShowStartPopup();
    /// The Start button: the camera returns, every score becomes goalDistance, the first player is named.
    void StartGame();
    /// Measures every player's remaining distance again (a fallen stone keeps its score).
    void UpdateDistance();
    /// |goal world z - stone world z|.
    [[nodiscard]] float CaculateDistance(const Al& al) const;
    /// The end popup naming the first of the ranking.
    void EndGame();
    /// The menu popup (the back key, and the on-screen menu button).
    void ShowMenu();
    void OnClickedMenu(PopupButtonType type);

    [[nodiscard]] LinePhase phase() const { return phase_; }
    /// The current player, or nullptr between matches.
    [[nodiscard]] Player* CurrentPlayer() const;
    /// The current player's stone, or nullptr.
    [[nodiscard]] Al* CurrentAl() const;
    /// The texture scale last given to the lane's material (1, length x 0.1).
    [[nodiscard]] eng::Vec2 laneTextureScale() const { return laneTextureScale_; }
    /// The name of the winner the end popup announced (empty before).
    [[nodiscard]] const std::string& winnerName() const { return winner_; }
    /// Turns played to their end (the distances measured after them).
    [[nodiscard]] int turnsPlayed() const { return turns_; }
    /// Every player's stone, in turn order: what a replay numbers.
    [[nodiscard]] std::vector<Replay::MatchStone> MatchStones() const;
    /// A replay is being watched here (nobody plays; the director gives the recorded shots).
    [[nodiscard]] bool replaying() const { return replay_.Get() != nullptr; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    /// Players Player1..PlayerN, each with one inactive stone at the start place.
    bool MakePlayers(int playerNumber);
    eng::Routine CoPlayTurn();
    /// After a turn: the camera back, every distance measured again, the ranking refreshed.
    void MeasureTurn();
    /// Index in list_player of the first of the ranking (-1 without a ranking).
    [[nodiscard]] int WinnerIndex() const;
    /// Opens the popup once no other popup is open (the menu may be up when the goal arrives); with
    /// `offerReplay` the "watch replay" button comes over it.
    eng::Routine CoShowWhenFree(Container::Popup::PopupInfo info, bool offerReplay = false);
    /// The stone stands at `at` as the move buttons put it (at rest).
    static void PlaceStone(Al& al, const eng::Vec3& at);

    // The replay of a match (line_replay.cpp): the recording's start and end, and a playback.
    void BeginRecording();
    void FinishRecording();
    void StartReplay();
    eng::Routine CoReplay();
    void ReplayOver();
    void ShowBanner();
    void LaneUpdate();
    void SetLaneTextureScale(eng::Vec2 scale);
    /// Moves the current stone by `step` sideways; false when the offset's limit or another stone is in
    /// the way.
    bool MoveAl(float step);
    /// Another player's stone lies where a stone at `at` would stand.
    [[nodiscard]] const Player* StoneAt(const eng::Vec3& at, const Al& moving) const;
    /// Before a stone wakes: its start place, moved sideways to the nearest free one when a stone that
    /// barely left the start lies on it.
    void FreeStartPlace(Al& al);
    void WatchStoneTouch();
    void RegisterDump();

    LinePhase phase_ = LinePhase::Choosing;
    int turns_ = 0;
    /// Where the current stone was woken (its start place, or the free one beside it).
    eng::Vec3 wakeAt_{0, 0, 0};
    /// Physics steps when the scene came up (a replay runs as many before its match as the match did).
    long long loadStep_ = 0;
    eng::Handle<Replay::ReplayDirector> replay_;
    eng::Vec2 laneTextureScale_{1, 1};
    std::string winner_;
    static inline eng::HandleId instance_{};
};

}  // namespace Line
