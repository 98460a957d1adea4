#pragma once
// The backdrop behind an open popup fades in each time it is switched on, on unscaled time (a popup
// may pause the game). It needs an OpacityGroup on its object (added when missing).
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace Container::Popup {

class PopupDim : public eng::ComponentT<PopupDim> {
    SF_COMPONENT(PopupDim)
  public:
    /// Seconds of the fade in (0: shown at once).
    float m_fFadeSeconds = 0.15f;

    template <class V>
    void Fields(V& v) {
        v("m_fFadeSeconds", m_fFadeSeconds);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    eng::Handle<eng::Tween> fade_;
};

}  // namespace Container::Popup
