#pragma once
// A scroll view: drags move its content inside a viewport (which clips it: give the viewport a
// RectMask), with inertia after a fling, an elastic (or clamped) edge, and the position as 0..1.
// The content must be a direct child of the viewport. Runs on unscaled time.
#include "engine/core/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace eng {

enum class MovementType {
    Unrestricted,  ///< the content may leave the viewport
    Elastic,       ///< it may be pulled past the edge and springs back
    Clamped,       ///< it stops at the edge
};

class ScrollView : public ComponentT<ScrollView>,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
    SF_COMPONENT(ScrollView)
  public:
    Handle<RectTransform> content;
    /// The clipping area; empty = this object's rect.
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Elastic: seconds the spring-back takes, roughly (> 0).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Share of the speed kept after one second of coasting, 0..1 (0 stops at once).
    float decelerationRate = 0.135f;
    /// Canvas units per wheel notch.
    float scrollSensitivity = 40.0f;

    /// The position changed (normalized position as the argument).
    UiEvent<Vec2> onValueChanged;
    UiEvent<const PointerEventData&> onBeginDrag;
    UiEvent<const PointerEventData&> onDrag;
    UiEvent<const PointerEventData&> onEndDrag;

    template <class V>
    void Fields(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("movementType", movementType);
        v("elasticity", elasticity);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("scrollSensitivity", scrollSensitivity);
    }

    /// Content speed in canvas units per second.
    [[nodiscard]] Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    /// Stops any coasting at once.
    void StopMovement() { velocity_ = {0, 0}; }
    [[nodiscard]] bool isDragging() const { return dragging_; }

    /// 0..1 per axis: x 0 = left edge shown, y 0 = bottom shown, 1 = top shown.
    [[nodiscard]] Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedAxis(0, x); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedAxis(1, y); }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

  private:
    RectTransform* View() const;
    /// Content bounds in the viewport's local space (at least as large as the viewport).
    [[nodiscard]] UiRect ContentBounds() const;
    /// How far the content must move (by `delta` from where it is) to stay inside the edges.
    [[nodiscard]] Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    void SetNormalizedAxis(int axis, float value);

    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    Vec2 pointerStart_{0, 0};
    Vec2 contentStart_{0, 0};
    Vec2 prevPosition_{0, 0};
    UiRect prevBounds_{};
    bool hasPrev_ = false;
};

}  // namespace eng
