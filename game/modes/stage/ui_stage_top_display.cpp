/*
 * Writes the stage's numbers into its labels and counts `time` down, either live through CoTimmer
 * or, for a replay, through SecondsLeftAt and ShowTimeLeft, which set the same `time` without
 * running the routine.
 */
#include "game/modes/stage/ui_stage_top_display.h"

#include <algorithm>
#include <cmath>

#include "game/modes/stage/stage_texts.h"

namespace Stage {

namespace {
void SetText(const eng::Handle<eng::Text>& h, const std::string& s) {
    if (eng::Text* t = h.Get()) t->text = s;
}
}  // namespace

void UIStageTopDisplay::Initialize(const StageData& data, int lifeNumber) {
    SetText(txt_Lv, std::to_string(data.Level));
    SetText(txt_Chs, std::to_string(data.Chance));
    ShowTime();
    SetLife(lifeNumber);
}

void UIStageTopDisplay::SetLife(int) { SetText(txt_Heart, Texts::Get(Texts::Hearts)); }

void UIStageTopDisplay::UpdateChanceUI(int newChance) { SetText(txt_Chs, std::to_string(newChance)); }

void UIStageTopDisplay::ShowTime() { SetText(txt_Time, Texts::Get(Texts::Seconds, std::to_string(time))); }

void UIStageTopDisplay::StartTimmer(std::function<void(bool)> finishAction) {
    OnFinishGame = std::move(finishAction);
    timmer_ = StartCoroutine(CoTimmer(), "CoTimmer");
}

void UIStageTopDisplay::StopTimmer() { StopCoroutine("CoTimmer"); }

int UIStageTopDisplay::SecondsLeftAt(double elapsed) {
    // Two seconds of grace come off first: 2.9 s gives 0 ticks and shows 60, 3.0 s gives 1 and
    // shows 59, and from 62 s on it shows 0.
    const int ticks = static_cast<int>(std::floor(elapsed)) - 2;
    return std::clamp(kStartTime - std::max(0, ticks), 0, kStartTime);
}

void UIStageTopDisplay::ShowTimeLeft(int seconds) {
    if (seconds == time) return;
    time = seconds;
    ShowTime();
}

void UIStageTopDisplay::ResetTimmer() {
    StopTimmer();
    time = kStartTime;
    ShowTime();
    OnFinishGame = nullptr;
}

eng::Routine UIStageTopDisplay::CoTimmer() {
    co_await eng::Wait::Seconds{2};
    for (;;) {
        if (time <= 0) {
            if (OnFinishGame) {
                // Runs from a copy, since the action may call ResetTimmer, which clears
                // OnFinishGame while it would still be running.
                auto finish = OnFinishGame;
                finish(false);
            }
            co_return;
        }
        co_await eng::Wait::Seconds{1};
        --time;
        ShowTime();
    }
}

}  // namespace Stage
