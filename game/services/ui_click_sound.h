#pragma once
// The tick of every button: whenever the UI reports a click on a button, toggle or other selectable
// element (eng::UiSystem::clicked), the sound service plays `clip_click`. One place for it, so a button
// built anywhere (lobby, placement, popups) sounds the same and none is silent.
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

namespace Container::Sound {

class UiClickSound : public eng::ComponentT<UiClickSound> {
    SF_COMPONENT(UiClickSound)
  public:
    /// The tick; absent: silent.
    eng::AudioClip clip_click;

    template <class V>
    void Fields(V& v) {
        v("clip_click", clip_click);
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    int token_ = 0;
};

}  // namespace Container::Sound
