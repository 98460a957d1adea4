#pragma once
// The stage's heads-up display: level number, hearts (always " x 무제한"), shots left and the
// countdown, which reports to its finish action when it runs out.
#include <functional>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/modes/stage/stage_data.h"

namespace Stage {

class UIStageTopDisplay : public eng::ComponentT<UIStageTopDisplay> {
    SF_COMPONENT(UIStageTopDisplay)
  public:
    static constexpr int kStartTime = 60;

    eng::Handle<eng::Text> txt_Lv;
    eng::Handle<eng::Text> txt_Heart;
    eng::Handle<eng::Text> txt_Chs;
    eng::Handle<eng::Text> txt_Time;
    /// Seconds left on the countdown.
    int time = kStartTime;
    /// Told (with false: not cleared) when the countdown runs out.
    std::function<void(bool)> OnFinishGame;

    template <class V>
    void Fields(V& v) {
        v("txt_Lv", txt_Lv);
        v("txt_Heart", txt_Heart);
        v("txt_Chs", txt_Chs);
        v("txt_Time", txt_Time);
        v("time", time);
    }

    void Initialize(const StageData& data, int lifeNumber);
    /// The hearts read " x 무제한" whatever the number.
    void SetLife(int number);
    void UpdateChanceUI(int newChance);
    /// Starts the countdown routine CoTimmer; `finishAction` hears when it runs out.
    void StartTimmer(std::function<void(bool)> finishAction);
    void StopTimmer();
    /// Stops the countdown and sets it back to 60 s without a finish action.
    void ResetTimmer();
    [[nodiscard]] bool IsTimmerRunning() const { return timmer_.IsRunning(); }
    /// Seconds the countdown shows `elapsed` seconds of game time after it started (as CoTimmer counts:
    /// a 2 s grace, then one second a second, never below 0).
    [[nodiscard]] static int SecondsLeftAt(double elapsed);
    /// A replay's countdown: shows `seconds` left without running the routine.
    void ShowTimeLeft(int seconds);

  private:
    eng::Routine CoTimmer();
    void ShowTime();
    eng::RoutineHandle timmer_;
};

}  // namespace Stage
