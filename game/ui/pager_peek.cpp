/*
 * Sets the opacity of the pages' words each frame: LateUpdate measures the share of a page's width
 * inside the viewport, and WordsAlpha turns that share into an opacity.
 */
#include "game/ui/pager_peek.h"

#include <algorithm>

#include "engine/ui/opacity_group.h"

namespace Container::UI {

float UIPagerPeek::WordsAlpha(float inside) const {
    // The floor avoids a division by zero when both thresholds are equal. With the defaults a
    // share of 0.91 gives 0.06 / 0.12 = 0.5.
    const float span = std::max(1e-3f, shownFrom - hiddenBelow);
    return std::clamp((inside - hiddenBelow) / span, 0.0f, 1.0f);
}

void UIPagerPeek::LateUpdate() {
    const eng::RectTransform* view = viewport.Get();
    const eng::GameObject* content = gbj_ContentRoot.Get();
    if (!view || !content) return;
    const eng::UiRect v = view->screenRect();
    const eng::Transform& pages = content->transform();
    for (int i = 0; i < pages.childCount(); ++i) {
        eng::Transform* page = pages.GetChild(i);
        eng::Transform* words = page->Find("Words");
        auto* rect = page->gameObject().GetComponent<eng::RectTransform>();
        auto* group = words ? words->gameObject().GetComponent<eng::OpacityGroup>() : nullptr;
        if (!rect || !group) continue;
        const eng::UiRect r = rect->screenRect();
        const float width = r.max.x - r.min.x;
        // Negative for a page wholly outside: view 0..100 and page 120..200 give -20, which counts
        // as 0 below.
        const float overlap = std::min(r.max.x, v.max.x) - std::max(r.min.x, v.min.x);
        group->alpha = width > 0 ? WordsAlpha(std::max(0.0f, overlap) / width) : 1.0f;
    }
}

}  // namespace Container::UI
