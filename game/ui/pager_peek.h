#pragma once
// Pages that only peek in at a pager's sides show as clean edges: the words of a page (the opacity group
// on its child "Words") fade out as the page leaves the view, so no title or line of text is ever cut
// by the view's edge, whatever the window's width. The page's picture and card still show the way on.
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"

namespace Container::UI {

class UIPagerPeek : public eng::ComponentT<UIPagerPeek> {
    SF_COMPONENT(UIPagerPeek)
  public:
    /// The clipping view the pages scroll in.
    eng::Handle<eng::RectTransform> viewport;
    /// The object whose children are the pages.
    eng::Handle<eng::GameObject> gbj_ContentRoot;
    /// Share of a page's width inside the view from which its words show fully (0..1).
    float shownFrom = 0.97f;
    /// Share below which they are gone.
    float hiddenBelow = 0.85f;

    template <class V>
    void Fields(V& v) {
        v("viewport", viewport);
        v("gbj_ContentRoot", gbj_ContentRoot);
        v("shownFrom", shownFrom);
        v("hiddenBelow", hiddenBelow);
    }

    /// The words' opacity for a page of which `inside` (0..1) of the width lies in the view.
    [[nodiscard]] float WordsAlpha(float inside) const;

    void LateUpdate() override;
};

}  // namespace Container::UI
