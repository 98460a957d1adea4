/*
 * Sends the play core's sound and particle requests to the live service instances, or to a
 * replacement table when one is set. Get chooses the target anew on each call, so a table given to
 * Set must stay alive until another Set takes it out.
 */
#include "game/core/service_hooks.h"

#include "game/services/object_pooling_manager.h"
#include "game/services/sound_player.h"
#include "game/services/sound_type.h"

namespace {
CoreServiceHooks g_forwarding;
// Null stands for no replacement: Get then answers with `g_forwarding`.
CoreServiceHooks* g_current = nullptr;
}  // namespace

CoreServiceHooks& CoreServiceHooks::Get() { return g_current ? *g_current : g_forwarding; }
void CoreServiceHooks::Set(CoreServiceHooks* hooks) { g_current = hooks; }

void CoreServiceHooks::PlayMoveEffect() {
    if (auto* sound = SoundPlayer::Instance) sound->PlaySound(sound->GetSoundClip(SoundType::eff_move));
}

void CoreServiceHooks::PlayHitClip(const std::string& clipName) {
    if (auto* sound = SoundPlayer::Instance) {
        // A name that is no sound type reaches the service as an absent clip, which it reports.
        SoundType type = Container::Sound::ParseSoundType(clipName).value_or(SoundType::None);
        sound->PlaySound(sound->GetSoundClip(type));
    }
}

void CoreServiceHooks::SpawnHitParticle(const eng::Vec3& position, const eng::Quat& rotation) {
    if (auto* pool = ObjectPoolingManager::Instance) pool->SpawnFromPool("Hitparticle", position, rotation);
}
