#pragma once
// A horizontal scroll view turned into a pager: the player drags the pages freely; when the finger lifts
// the view snaps, with a short eased animation, to the nearest page, or to the neighbouring one after a
// quick flick. The page it settles on goes to one listener and to an optional page indicator.
//
// The scroll view's content carries a grid layout whose cells are the pages, left to right; page k
// rests at content x = -(cell width + spacing) * k. The grid's padding is set so that the current page
// sits in the middle of the view.
#include <functional>

#include "engine/core/core.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/ui/pager_curve.h"
#include "game/ui/pager_page_control.h"

namespace Container::UI {

class UIPagingViewController : public eng::ComponentT<UIPagingViewController>,
                               public eng::BeginDragHandler,
                               public eng::EndDragHandler {
    SF_COMPONENT(UIPagingViewController)
  public:
    /// The object whose children are the pages.
    eng::Handle<eng::GameObject> gbj_ContentRoot;
    /// The page indicator; may be absent.
    eng::Handle<UIPageControl> pageControl;
    /// Seconds of the snap animation.
    float animationDuration = 0.3f;
    float key1InTangent = 0;
    float key1OutTangent = 1;
    float key2InTangent = 1;
    float key2OutTangent = 0;

    template <class V>
    void Fields(V& v) {
        v("gbj_ContentRoot", gbj_ContentRoot);
        v("pageControl", pageControl);
        v("animationDuration", animationDuration);
        v("key1InTangent", key1InTangent);
        v("key1OutTangent", key1OutTangent);
        v("key2InTangent", key2InTangent);
        v("key2OutTangent", key2OutTangent);
    }

    /// Pointer movement in one frame (pixels) from which a release turns the page.
    static constexpr float kFlickPixels = 4.0f;

    eng::RectTransform* CachedRectTransform() const;
    eng::ScrollView* CachedScrollRect() const;

    /// Makes `action` the page-moved listener (replacing any earlier one).
    void AddListener(std::function<void(int)> action);
    void RemoveListener();
    /// Shows the page at once.
    void OnInitialize(int pageIndex);
    /// Animates the content to the page over `moveSpeed` seconds; changes neither the page nor the
    /// indicator and calls no listener.
    void movePage(int pageIndex, float moveSpeed);

    /// Centres the pages: the grid's padding from the view's size and the cell's.
    void UpdateView();

    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    // State of the pager (read by its owner and by tests; written by the pager).
    /// A snap animation is running.
    bool isAnimating = false;
    /// Content position at the end of the animation, and at its start.
    eng::Vec2 destPosition{0, 0};
    eng::Vec2 initialPosition{0, 0};
    /// Progress 0 -> 1 over the animation's time.
    TwoKeyCurve animationCurve{};
    /// The page the view rested on after the last drag.
    int prevPageIndex = 0;
    /// The view's own rectangle when the padding was last computed.
    eng::UiRect currentViewRect{};
    /// The one listener.
    std::function<void(int)> onPageMoved;
    /// The page chosen by the last drag.
    int pageIndex = 0;

    [[nodiscard]] int pageCount() const;
    /// The page nearest to where the content is now.
    [[nodiscard]] int NearestPage() const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    eng::RectTransform* Content() const;
    eng::GridLayoutGroup* Grid() const;
    /// Width of one page step (cell width + spacing), canvas units.
    float Step() const;
    void StartAnimation(int page, float duration, float in1, float out1, float in2, float out2);
};

/// Registers the pager's component types under their names, for prefab files. Safe to call again.
void RegisterPagerTypes();

}  // namespace Container::UI
