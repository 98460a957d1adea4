#pragma once
// The page indicator: one toggle per page, copies of a template toggle; the toggles' group keeps one on.
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/toggle.h"

namespace Container::UI {

class UIPageControl : public eng::ComponentT<UIPageControl> {
    SF_COMPONENT(UIPageControl)
  public:
    /// The template every page's toggle is copied from; hidden when the control is created.
    eng::Handle<eng::Toggle> toggle_Base;
    /// The toggles made so far, first page first.
    std::vector<eng::Handle<eng::Toggle>> list_Toggles;

    template <class V>
    void Fields(V& v) {
        v("toggle_Base", toggle_Base);
        v("list_Toggles", list_Toggles);
    }

    /// Makes or destroys toggles until there is one per page.
    void SetNumberOfPages(int number);
    /// Switches the toggle of that page on; an index outside the list does nothing.
    void SetCurrentPage(int index);

    [[nodiscard]] int pageCount() const { return static_cast<int>(list_Toggles.size()); }
    /// The page whose toggle is on, or -1.
    [[nodiscard]] int currentPage() const;

    void Awake() override;
};

}  // namespace Container::UI
