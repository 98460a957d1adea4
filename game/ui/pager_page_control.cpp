/*
 * Keeps a list of indicator toggles as long as the page count and translates between a page index
 * and the toggle that is on. Copies are added and removed only at the list's end, so index i stays
 * page i. SetCurrentPage only switches one toggle on and leaves the others to their group.
 */
#include "game/ui/pager_page_control.h"

namespace Container::UI {

void UIPageControl::Awake() {
    if (eng::Toggle* t = toggle_Base.Get()) t->gameObject()->SetActive(false);
}

void UIPageControl::SetNumberOfPages(int number) {
    eng::Toggle* base = toggle_Base.Get();
    if (number < 0) number = 0;
    if (static_cast<int>(list_Toggles.size()) < number) {
        // Only growing needs the template; shrinking works without one.
        if (!base) {
            eng::Log::Error("UIPageControl: no template toggle to copy");
            return;
        }
        eng::Transform* parent = base->transform().parent();
        while (static_cast<int>(list_Toggles.size()) < number) {
            eng::GameObject* copy = eng::Instantiate(*base->gameObject(), parent);
            copy->name = base->gameObject()->name + " " + std::to_string(list_Toggles.size());
            copy->transform().localScale = base->transform().localScale;
            copy->SetActive(true);
            eng::Toggle* t = copy->GetComponent<eng::Toggle>();
            // Whatever state the template is in, a copy joins the list switched off, since
            // currentPage reports the first toggle it finds on.
            t->SetIsOn(false, false);
            list_Toggles.push_back(eng::Handle<eng::Toggle>(t));
        }
    }
    while (static_cast<int>(list_Toggles.size()) > number) {
        // The entry is popped even when its toggle is already gone, so the loop ends.
        if (eng::Toggle* t = list_Toggles.back().Get()) eng::Destroy(t->gameObject());
        list_Toggles.pop_back();
    }
}

void UIPageControl::SetCurrentPage(int index) {
    if (index < 0 || index >= static_cast<int>(list_Toggles.size())) return;
    if (eng::Toggle* t = list_Toggles[index].Get()) t->SetIsOn(true);
}

int UIPageControl::currentPage() const {
    for (size_t i = 0; i < list_Toggles.size(); ++i)
        if (eng::Toggle* t = list_Toggles[i].Get(); t && t->isOn) return static_cast<int>(i);
    return -1;
}

}  // namespace Container::UI
