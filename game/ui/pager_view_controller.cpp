/*
 * Turns the end of a drag into a snap to one page. OnEndDrag chooses the page from the content's
 * position and the last pointer movement, then starts an animation; LateUpdate moves the content
 * along the curve until its end time, unless a new drag stops it. Update recomputes the grid's
 * padding when the view's size changes. The scroll content, grid and step are looked up on each
 * call and come back as null or 0 when a component is absent.
 */
#include "game/ui/pager_view_controller.h"

#include <cfenv>
#include <cmath>

#include "engine/ui/canvas.h"
#include "game/ui/pager_peek.h"

namespace Container::UI {
namespace {
// Nearest integer, halves to the even one (the default rounding mode of the floating-point unit).
float RoundHalfEven(float v) {
    // nearbyint follows the current rounding mode, so that mode is set for the call and then
    // restored for other floating-point code. 2.5 gives 2, 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(v);
    std::fesetround(saved);
    return r;
}

float CanvasScaleOf(const eng::Component& c) {
    // The search starts at the component's own object and takes the nearest canvas above it. A
    // scale of 0 or less counts as 1, so the caller can divide by the result.
    for (const eng::Transform* t = &c.transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<eng::Canvas>())
            return canvas->scale() > 0 ? canvas->scale() : 1;
    return 1;
}
}  // namespace

eng::RectTransform* UIPagingViewController::CachedRectTransform() const {
    return gameObject()->GetComponent<eng::RectTransform>();
}

eng::ScrollView* UIPagingViewController::CachedScrollRect() const {
    return gameObject()->GetComponent<eng::ScrollView>();
}

eng::RectTransform* UIPagingViewController::Content() const {
    eng::ScrollView* sv = CachedScrollRect();
    return sv ? sv->content.Get() : nullptr;
}

eng::GridLayoutGroup* UIPagingViewController::Grid() const {
    eng::RectTransform* c = Content();
    return c ? c->gameObject()->GetComponent<eng::GridLayoutGroup>() : nullptr;
}

float UIPagingViewController::Step() const {
    eng::GridLayoutGroup* g = Grid();
    return g ? g->cellSize.x + g->spacing.x : 0.0f;
}

int UIPagingViewController::pageCount() const {
    eng::RectTransform* c = Content();
    return c ? c->transform().childCount() : 0;
}

void UIPagingViewController::Awake() {
    if (!CachedRectTransform()) gameObject()->AddComponent<eng::RectTransform>();
    if (!CachedScrollRect()) gameObject()->AddComponent<eng::ScrollView>();
    UpdateView();
    // The count is taken once, on waking; pages added later need another SetNumberOfPages call.
    if (UIPageControl* pc = pageControl.Get())
        if (eng::GameObject* root = gbj_ContentRoot.Get())
            pc->SetNumberOfPages(root->transform().childCount());
}

void UIPagingViewController::UpdateView() {
    eng::RectTransform* rt = CachedRectTransform();
    if (!rt) return;
    currentViewRect = rt->rect();
    eng::GridLayoutGroup* g = Grid();
    if (!g) return;
    // Half the spare space goes to each side: a view 1080 wide with cells of 900 gets 90 left and
    // right. A cell larger than the view gives negative padding.
    const float h = RoundHalfEven((currentViewRect.width() - g->cellSize.x) * 0.5f);
    const float v = RoundHalfEven((currentViewRect.height() - g->cellSize.y) * 0.5f);
    g->padding.left = g->padding.right = h;
    g->padding.top = g->padding.bottom = v;
}

void UIPagingViewController::AddListener(std::function<void(int)> action) { onPageMoved = std::move(action); }

void UIPagingViewController::RemoveListener() { onPageMoved = nullptr; }

// With a duration of 0 the end key lies at the current time, so the next LateUpdate puts the
// content straight at its destination. pageIndex and prevPageIndex stay unchanged.
void UIPagingViewController::OnInitialize(int page) { movePage(page, 0); }

void UIPagingViewController::StartAnimation(int page, float duration, float in1, float out1, float in2,
                                            float out2) {
    eng::RectTransform* c = Content();
    if (!c) return;
    // With a step of 320, page 2 rests at x = -640. The y is kept, so the snap moves sideways
    // only.
    destPosition = {-Step() * static_cast<float>(page), c->anchoredPosition.y};
    initialPosition = c->anchoredPosition;
    const float now = eng::Time::time();
    animationCurve.first = {now, 0, in1, out1};
    animationCurve.second = {now + duration, 1, in2, out2};
    isAnimating = true;
}

void UIPagingViewController::movePage(int page, float moveSpeed) {
    // The curve leaves at slope 1 and arrives at slope 0. Over 0.3 seconds, halfway gives 0.5 +
    // 0.3 * 0.125 = 0.5375.
    StartAnimation(page, moveSpeed, 0, 1, 0, 0);
}

int UIPagingViewController::NearestPage() const {
    eng::RectTransform* c = Content();
    const float step = Step();
    if (!c || step <= 0) return 0;
    // At x = -500 with a step of 320 this is 1.56, so page 2. Content dragged past either end
    // gives an index out of range, which OnEndDrag clamps.
    return static_cast<int>(RoundHalfEven(c->anchoredPosition.x / -step));
}

void UIPagingViewController::OnBeginDrag(eng::PointerEventData&) { isAnimating = false; }

void UIPagingViewController::OnEndDrag(eng::PointerEventData& e) {
    eng::ScrollView* sv = CachedScrollRect();
    eng::RectTransform* c = Content();
    if (!sv || !c || Step() <= 0) return;
    sv->StopMovement();
    const int last = pageCount() - 1;
    if (last < 0) {
        // Nothing to snap to: the view stays where the finger left it and nobody is told of a page.
        pageIndex = prevPageIndex = 0;
        return;
    }
    const int nearest = NearestPage();
    pageIndex = nearest;
    const float dx = e.delta.x;
    // A flick counts only while the previous page is still the nearest; otherwise a fast drag past
    // the halfway point would turn two pages. From page 2, a release with dx = -6 goes to page 3
    // if 2 is nearest, and stays at 3 if 3 is.
    if (nearest == prevPageIndex && std::fabs(dx) >= kFlickPixels) {
        // The pointer's pixels become canvas units of the content.
        c->anchoredPosition.x += dx / CanvasScaleOf(*this);
        pageIndex += dx < 0 ? 1 : -1;
    }
    // A flick beyond the first or last page ends on that same page.
    pageIndex = std::clamp(pageIndex, 0, last);
    prevPageIndex = pageIndex;
    StartAnimation(pageIndex, animationDuration, key1InTangent, key1OutTangent, key2InTangent,
                   key2OutTangent);
    if (UIPageControl* pc = pageControl.Get()) pc->SetCurrentPage(pageIndex);
    // The listener runs last, with page, animation and indicator already set, but before the
    // content has reached the page.
    if (onPageMoved) {
        auto listener = onPageMoved;  // the listener may replace itself
        listener(pageIndex);
    }
}

void UIPagingViewController::Update() {
    eng::RectTransform* rt = CachedRectTransform();
    // Before the first layout the size means nothing yet, so the padding waits.
    if (!rt || !rt->laidOut()) return;
    const eng::UiRect r = rt->rect();
    if (r.width() != currentViewRect.width() || r.height() != currentViewRect.height()) UpdateView();
}

void UIPagingViewController::LateUpdate() {
    if (!isAnimating) return;
    eng::RectTransform* c = Content();
    if (!c) {
        isAnimating = false;
        return;
    }
    const float t = eng::Time::time();
    if (t < animationCurve.second.time) {
        c->anchoredPosition = initialPosition + (destPosition - initialPosition) * animationCurve.Evaluate(t);
    } else {
        // The exact destination is assigned at the end, so neither a late frame nor the curve's
        // rounding leaves the content beside the page.
        c->anchoredPosition = destPosition;
        isAnimating = false;
    }
}

void RegisterPagerTypes() {
    eng::ComponentTypes::Register<UIPagingViewController>();
    eng::ComponentTypes::Register<UIPageControl>();
    eng::ComponentTypes::Register<UIPagerPeek>();
}

}  // namespace Container::UI
