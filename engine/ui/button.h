#pragma once
// A button: a selectable whose press scales it down and whose release springs it back (OutBack), on
// unscaled time so that buttons of a paused game still move.
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"

namespace eng {

class Button : public UiComponentT<Button, Selectable> {
    SF_COMPONENT(Button)
  public:
    /// Scale while pressed, relative to the scale at the press (1 = no press animation).
    float pressScale = 0.95f;
    /// Seconds to reach pressScale.
    float pressDuration = 0.06f;
    /// Seconds back to the rest scale.
    float releaseDuration = 0.12f;

    template <class V>
    void Fields(V& v) {
        SelectableFields(v);
        v("pressScale", pressScale);
        v("pressDuration", pressDuration);
        v("releaseDuration", releaseDuration);
    }
    void OnDisable() override;

  protected:
    void OnPressChanged(bool down) override;

  private:
    Handle<Tween> press_;
    Vec3 restScale_{1, 1, 1};
    bool pressedScale_ = false;
};

}  // namespace eng
