/*
 * Finds the popup's buttons for tests that check or press them. Both lookups walk the active
 * buttons of the popup's row in child order, so a test that compares the list also checks the
 * order. Without a manager, popup or row they find nothing.
 */
#include "duel_fixture.h"

#include "game/ui/popup_button.h"

namespace duel {

namespace {
std::vector<Container::Popup::PopupButton*> Buttons() {
    std::vector<Container::Popup::PopupButton*> out;
    PopupManager* m = PopupManager::Instance;
    auto* panel = m ? m->popup.Get() : nullptr;
    eng::RectTransform* row = panel ? panel->root_button.Get() : nullptr;
    if (!row) return out;
    for (int i = 0; i < row->transform().childCount(); ++i)
        if (auto* b =
                row->transform().GetChild(i)->gameObject().GetComponent<Container::Popup::PopupButton>())
            if (b->gameObject()->activeInHierarchy()) out.push_back(b);
    return out;
}
}  // namespace

// The first match in row order, else null.
eng::GameObject* DuelTest::PopupButton(PopupButtonType type) const {
    for (auto* b : Buttons())
        if (b->Type() == type) return b->gameObject();
    return nullptr;
}

std::vector<PopupButtonType> DuelTest::PopupButtons() const {
    std::vector<PopupButtonType> out;
    for (auto* b : Buttons()) out.push_back(b->Type());
    return out;
}

}  // namespace duel
