#pragma once
// Joins the lobby's map pager to the chosen map: the pager opens on the map chosen last, and every page
// it settles on becomes the map.
#include "engine/core/core.h"
#include "game/shell/ui_play_mode.h"
#include "game/ui/pager_page_control.h"
#include "game/ui/pager_view_controller.h"

namespace Pvp {

class UIGameMode : public eng::ComponentT<UIGameMode> {
    SF_COMPONENT(UIGameMode)
  public:
    /// The paged list of map cards; may be absent.
    eng::Handle<Container::UI::UIPagingViewController> viewController;
    /// The page dots.
    eng::Handle<Container::UI::UIPageControl> pageController;
    eng::Handle<UIPlayMode> uiPlayMode;

    template <class V>
    void Fields(V& v) {
        v("viewController", viewController);
        v("pageController", pageController);
        v("uiPlayMode", uiPlayMode);
    }

    void Start() override;
    /// Shows the current map on the dots, the options and the pager.
    void SetMap();
    /// The pager settled on a page: page index and map value are the same number.
    void OnViewUpdate(int pageIndex);
    void OnDestroy() override;
};

}  // namespace Pvp
