/*
 * Lets the user pick how many players take part. Start takes the limits from LineManager before it
 * reads the stored count, because the lower limit is also the default. The minus and plus handlers
 * then change, redraw and store the count, and OnClicked_Start passes it to the manager.
 */
#include "game/modes/line/ui_line_select_menu.h"

#include <algorithm>

#include "game/modes/line/line_manager.h"

namespace Line {

void UILineSelectMenu::Start() {
    if (const LineManager* m = LineManager::Instance()) {
        nMinNumber = m->nMinUserNumber;
        nMaxNumber = m->nMaxUserNumber;
    } else {
        eng::Log::Warning("UILineSelectMenu: no LineManager; offering " + std::to_string(nMinNumber) + ".." +
                          std::to_string(nMaxNumber));
    }
    nNumber = eng::Prefs::GetInt(LINE_PLAYER_NUMBER, nMinNumber);
    // A damaged or hand-edited store must not offer a count the match cannot play.
    if (nNumber < nMinNumber || nNumber > nMaxNumber) {
        // std::clamp needs an upper bound no lower than the lower one, which the std::max ensures.
        // With limits 2..6 a stored 9 becomes 6.
        const int pulled = std::clamp(nNumber, nMinNumber, std::max(nMinNumber, nMaxNumber));
        eng::Log::Warning("UILineSelectMenu: stored LinePlayerNumber " + std::to_string(nNumber) +
                          " is outside " + std::to_string(nMinNumber) + ".." + std::to_string(nMaxNumber) +
                          "; using " + std::to_string(pulled));
        // Only the member changes; the store keeps its old value until minus or plus is clicked.
        nNumber = pulled;
    }
    Show();
}

void UILineSelectMenu::Show() {
    if (eng::Text* t = txt_number.Get()) t->text = std::to_string(nNumber);
    if (eng::Button* b = btn_left.Get()) b->interactable = nNumber > nMinNumber;
    if (eng::Button* b = btn_right.Get()) b->interactable = nNumber < nMaxNumber;
    // With a count of 3, markers 0 to 2 show and later ones hide.
    for (size_t i = 0; i < list_marker.size(); ++i)
        if (eng::GameObject* g = list_marker[i].Get()) g->SetActive(static_cast<int>(i) < nNumber);
}

void UILineSelectMenu::OnClicked_Left() {
    if (nNumber <= nMinNumber) return;
    --nNumber;
    Show();
    eng::Prefs::SetInt(LINE_PLAYER_NUMBER, nNumber);
}

void UILineSelectMenu::OnClicked_Right() {
    if (nNumber >= nMaxNumber) return;
    ++nNumber;
    Show();
    eng::Prefs::SetInt(LINE_PLAYER_NUMBER, nNumber);
}

void UILineSelectMenu::OnClicked_Start() {
    gameObject()->SetActive(false);
    if (LineManager* m = LineManager::Instance()) m->OnFinishSetting(nNumber);
}

}  // namespace Line
