/*
 * Listens for UI clicks while enabled and has the sound service play the clip.
 */
#include "game/services/ui_click_sound.h"

#include "engine/ui/ui_system.h"
#include "game/services/sound_player.h"

namespace Container::Sound {

void UiClickSound::OnEnable() {
    eng::UiSystem* ui = eng::UiSystem::Find();
    if (!ui) return;
    // The listener captures a handle instead of `this`, so it can check that the component still
    // exists when a click arrives.
    eng::Handle<UiClickSound> self(this);
    token_ = ui->clicked.AddListener([self] {
        const UiClickSound* s = self.Get();
        if (!s || !s->clip_click) return;
        if (auto* sound = SoundPlayer::Instance) sound->PlaySound(s->clip_click);
    });
}

void UiClickSound::OnDisable() {
    if (eng::UiSystem* ui = eng::UiSystem::Find(); ui && token_) ui->clicked.RemoveListener(token_);
    token_ = 0;
}

}  // namespace Container::Sound
