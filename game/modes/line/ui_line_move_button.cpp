/*
 * Turns a press into one LineManager move; a button type other than eRight counts as left.
 */
#include "game/modes/line/ui_line_move_button.h"

#include "game/modes/line/line_manager.h"

namespace Line {

void UILineMoveButton::OnPointerDown(eng::PointerEventData&) {
    LineManager* m = LineManager::Instance();
    if (!m) return;
    if (buttonType == LineButtonType::eRight)
        m->MoveRightAl();
    else
        m->MoveLeftAl();
}

}  // namespace Line
