#pragma once
// One of the two buttons that shift the current stone sideways before its flick: a press on the button
// moves the stone by one step at once.
#include <cstdint>

#include "engine/core/core.h"
#include "engine/ui/pointer_event.h"

namespace Line {

enum class LineButtonType : int32_t { eLeft = 0, eRight = 1 };

class UILineMoveButton : public eng::ComponentT<UILineMoveButton>, public eng::PointerDownHandler {
    SF_COMPONENT(UILineMoveButton)
  public:
    LineButtonType buttonType = LineButtonType::eLeft;

    template <class V>
    void Fields(V& v) {
        v("buttonType", buttonType);
    }

    /// eRight: LineManager::MoveRightAl; eLeft: MoveLeftAl (nothing without a manager).
    void OnPointerDown(eng::PointerEventData& e) override;
};

}  // namespace Line
