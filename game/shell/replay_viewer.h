#pragma once
// Watching replays: the "watch replay" button that a match's result popup gets beside its own buttons,
// opening a replay's scene for playback, the viewer's controls over it (0.5x / 1x / 2x, pause, a step
// of a tenth of a second, the way out), and the message when a replay cannot be played. The camera
// stays the player's: it pans and zooms as in a match.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/core/replay_director.h"
#include "game/ui/popup_info.h"

namespace Container::Shell {

/// Over the result popup now open: the "watch replay" button for the match just recorded (nothing when
/// none was recorded). It goes when the popup closes.
void OfferReplay();
/// Sets what the replay's scene reads as it starts (the lobby's choices it was recorded with) and the
/// playback; the caller opens the scene.
void PrepareReplay(const Replay::Record& record);
/// PrepareReplay, then opens the replay's scene through the scene loader.
void WatchReplay(const Replay::Record& record);
/// The automation dump's "replay" section: the last replay recorded (its share code, file, shots) and
/// the playback (shots given, over, exact).
void RegisterReplayDump();
/// A director on `host` that takes `stones` for the playback of `record`; null, and the replay refused,
/// when `problem` says why it cannot be played already or the stones are not the replay's.
Replay::ReplayDirector* BeginPlayback(eng::GameObject& host, const Replay::Record& record,
                                      const std::vector<Replay::MatchStone>& stones, std::string problem);
/// The end of the playback that `director` ran: exact when the stones stand as recorded to the last bit
/// and `turns` and `result` are the record's. Logged, and noted as the playback's end with `resultText`.
bool FinishPlayback(const Replay::ReplayDirector& director, int turns, int result,
                    const std::string& resultText);
/// The popup that closes a playback: "Replay over" over the mode's result text `content`, with a line
/// saying it ended otherwise than recorded when it was not `exact`.
Container::Popup::PopupInfo ReplayOverPopup(std::string content, bool exact,
                                            std::vector<Container::Popup::PopupButtonType> buttons,
                                            Container::Popup::PopupListener listener);
/// The viewer's controls over the playback that `director` runs; `low` sets them at the screen's foot,
/// for a mode whose stone waits just above where they stand otherwise (Line's start place).
void ShowReplayViewer(Replay::ReplayDirector& director, bool low = false);
/// A replay that cannot be played here: the reason in a popup, then the lobby. `why` (logged, and kept as
/// the playback's end) is technical; the popup says it in the player's language, "not of this board".
void RefuseReplay(const std::string& why);
/// The same for a replay that could not be read: the popup names its problem.
void RefuseReplay(const Replay::Decoded& decoded);

class ReplayViewer : public eng::ComponentT<ReplayViewer> {
    SF_COMPONENT(ReplayViewer)
  public:
    static constexpr float kSpeeds[] = {0.5f, 1.0f, 2.0f};
    /// Fixed steps one press of the step button plays (a tenth of a second).
    static constexpr int kStepSteps = 5;

    eng::Handle<Replay::ReplayDirector> director;
    eng::Handle<eng::Text> txt_Progress;
    eng::Handle<eng::Text> txt_Pause;
    std::vector<eng::Handle<eng::Toggle>> toggle_Speed;

    template <class V>
    void Fields(V& v) {
        v("director", director);
        v("txt_Progress", txt_Progress);
        v("txt_Pause", txt_Pause);
        v("toggle_Speed", toggle_Speed);
    }

    void SetSpeed(float speed);
    [[nodiscard]] float speed() const { return speed_; }
    void TogglePause();
    [[nodiscard]] bool paused() const { return paused_; }
    /// Plays kStepSteps fixed steps and holds again (pauses first if playing).
    void StepOnce();
    /// Back to the lobby.
    void Exit();

    void Update() override;
    void OnDestroy() override;

  private:
    float speed_ = 1;
    bool paused_ = false;
    long long stepUntil_ = -1;
};

/// The "watch replay" button's keeper: hides it once the popup it stands over has closed.
class ReplayOffer : public eng::ComponentT<ReplayOffer> {
    SF_COMPONENT(ReplayOffer)
  public:
    eng::Handle<eng::GameObject> button;
    template <class V>
    void Fields(V& v) {
        v("button", button);
    }
    void Update() override;
};

}  // namespace Container::Shell
