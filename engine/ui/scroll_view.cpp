/*
 * Moves a content rectangle inside a viewport by drag, wheel and coasting, and reports its
 * position as fractions. The pointer handlers and LateUpdate work out a wanted anchoredPosition,
 * use CalculateOffset where an edge matters, and store it through SetContentPosition, which holds
 * disabled axes still. Content bounds are computed afresh from the anchors, so a move counts at
 * once, while the viewport's rectangle comes from the last layout pass. LateUpdate runs the spring
 * and the inertia, then raises the change event.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

// How far an over-stretched drag moves: less and less the further it is pulled.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize without reaching it: a pull of 100 in a view of 100 gives about 35. The
    // sign follows the pull.
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}

}  // namespace

void ScrollView::Awake() { RequireRectTransform(*this); }

void ScrollView::OnDisable() {
    // Without this flag, OnDrag ignores further events until a new drag begins.
    dragging_ = false;
    velocity_ = {0, 0};
}

RectTransform* ScrollView::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

UiRect ScrollView::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {};
    const UiRect view = v->rect();
    // Uses Place instead of the content's own rect(), which would still hold the position of the
    // last layout pass.
    const auto pl = c->Place(view);
    UiRect b = pl.localRect(c->pivot);
    b.min += pl.pivotInParent;
    b.max += pl.pivotInParent;
    // Content smaller than the viewport behaves as if it filled it (around its pivot).
    const Vec2 excess = view.size() - b.size();
    // A content of 200 in a view of 300 with pivot 1 has an excess of 100: the minimum drops by
    // 100 and the maximum stays, so short content rests against the top.
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            b.min[a] -= excess[a] * c->pivot[a];
            b.max[a] += excess[a] * (1 - c->pivot[a]);
        }
    return b;
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    RectTransform* v = View();
    if (movementType == MovementType::Unrestricted || !v || !content) return offset;
    const UiRect view = v->rect();
    UiRect b = ContentBounds();
    b.min += delta;
    b.max += delta;
    // Bounds at least as large as the view can leave a gap on one side only, so one correction per
    // axis is enough. With a view of 0..300 and bounds of -100..400 moved by 150, the left edge
    // lands at 50 and the offset is -50.
    if (horizontal) {
        if (b.min.x > view.min.x)
            offset.x = view.min.x - b.min.x;
        else if (b.max.x < view.max.x)
            offset.x = view.max.x - b.max.x;
    }
    if (vertical) {
        if (b.max.y < view.max.y)
            offset.y = view.max.y - b.max.y;
        else if (b.min.y > view.min.y)
            offset.y = view.min.y - b.min.y;
    }
    return offset;
}

void ScrollView::SetContentPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

// Catches coasting content as soon as a drag may follow, before OnBeginDrag.
void ScrollView::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollView::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    pointerStart_ = v->ScreenToLocal(e.position);
    contentStart_ = c->anchoredPosition;
    dragging_ = true;
    onBeginDrag.Invoke(e);
}

void ScrollView::OnDrag(PointerEventData& e) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!dragging_ || !v || !c) return;
    // Measured from the start of the drag, not added up per event, so the edge resistance applied
    // below does not accumulate.
    Vec2 pos = contentStart_ + (v->ScreenToLocal(e.position) - pointerStart_);
    const Vec2 offset = CalculateOffset(pos - c->anchoredPosition);
    // This puts the content exactly on the edge; the elastic branch then gives back a shortened
    // part of the pull. An offset of -100 in a view of 100 leaves the content about 35 past the
    // edge.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        const Vec2 size = v->rect().size();
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], size[a]);
    }
    SetContentPosition(pos);
    onDrag.Invoke(e);
}

void ScrollView::OnEndDrag(PointerEventData& e) {
    dragging_ = false;
    onEndDrag.Invoke(e);
}

void ScrollView::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 delta = e.scrollDelta;
    // One wheel scrolls the only axis there is.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    delta.y = -delta.y;  // wheel away from the user shows what lies above
    Vec2 pos = c->anchoredPosition + delta * scrollSensitivity;
    // Elastic content may overshoot here, as the spring in LateUpdate brings it back.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
    SetContentPosition(pos);
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c || !View()) return;
    const float dt = Time::unscaledDeltaTime();
    // Guards the division by dt below; a frame without elapsed time still reaches the change
    // check.
    if (dt > 0) {
        const Vec2 offset = CalculateOffset({0, 0});
        if (!dragging_ && (offset != Vec2(0) || velocity_ != Vec2(0))) {
            Vec2 pos = c->anchoredPosition;
            for (int a = 0; a < 2; ++a) {
                if (!(a == 0 ? horizontal : vertical)) {
                    velocity_[a] = 0;
                    continue;
                }
                // The spring takes precedence over inertia while an edge is exceeded, and starts
                // from the current speed so that a fling runs on smoothly into it.
                if (movementType == MovementType::Elastic && offset[a] != 0) {
                    float speed = velocity_[a];
                    pos[a] = Mathf::SmoothDamp(pos[a], pos[a] + offset[a], speed,
                                               std::max(elasticity, 0.001f), dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    velocity_[a] = speed;
                } else if (inertia) {
                    // The power makes the decay independent of the frame rate: at 0.135, a speed
                    // of 1000 falls to 135 after a second, whether in one step or in many. Speeds
                    // below 1 are cut to zero so that coasting ends.
                    velocity_[a] *= std::pow(Mathf::Clamp01(decelerationRate), dt);
                    if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                    pos[a] += velocity_[a] * dt;
                } else {
                    velocity_[a] = 0;
                }
            }
            if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
            SetContentPosition(pos);
        }
        if (dragging_ && inertia) {
            // Derives the fling speed from the distance the content really moved since the last
            // LateUpdate, so prevPosition_ may only be renewed further down. The blend smooths
            // uneven frames: 0.02 s takes 20% of the new speed, and 0.1 s or more takes it whole.
            const Vec2 v = (c->anchoredPosition - prevPosition_) / dt;
            velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10));
        }
    }
    const UiRect bounds = ContentBounds();
    // Bounds are compared too, since resized content changes the normalized position without
    // moving. The first pass only records, with no event.
    if (!hasPrev_ || c->anchoredPosition != prevPosition_ || !(bounds == prevBounds_)) {
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevPosition_ = c->anchoredPosition;
        prevBounds_ = bounds;
        hasPrev_ = true;
    }
}

Vec2 ScrollView::normalizedPosition() const {
    RectTransform* v = View();
    if (!v || !content) return {0, 0};
    const UiRect view = v->rect();
    const UiRect b = ContentBounds();
    Vec2 out{0, 0};
    for (int a = 0; a < 2; ++a) {
        // A view of 0..300 over bounds of -100..400 hides 200, of which 100 lie before the view,
        // giving 0.5. With nothing hidden the division is skipped and the result is 0 or 1.
        const float hidden = b.size()[a] - view.size()[a];
        if (hidden <= 0.0001f)
            out[a] = view.min[a] > b.min[a] + 0.0001f ? 1.0f : 0.0f;
        else
            out[a] = (view.min[a] - b.min[a]) / hidden;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollView::SetNormalizedAxis(int axis, float value) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    const UiRect view = v->rect();
    const UiRect b = ContentBounds();
    const float hidden = b.size()[axis] - view.size()[axis];
    // The inverse of normalizedPosition: with 200 hidden and a view starting at 0, 0.25 wants the
    // content to start at -50. The value is not clamped, and the axis moves even if dragging along
    // it is disabled.
    const float wantedMin = view.min[axis] - value * hidden;
    c->anchoredPosition[axis] += wantedMin - b.min[axis];
}

}  // namespace eng
