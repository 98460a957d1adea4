#include "game/core/service_hooks.h"

// The services are written separately; until their headers exist there is no instance to reach, and
// every call is skipped, exactly as with a service that is not loaded.
#if __has_include("game/services/sound_player.h")
#include "game/services/sound_player.h"
#define SF_CORE_HAS_SOUND_PLAYER 1
#endif
#if __has_include("game/services/object_pooling_manager.h")
#include "game/services/object_pooling_manager.h"
#define SF_CORE_HAS_OBJECT_POOL 1
#endif

namespace {
CoreServiceHooks g_forwarding;
CoreServiceHooks* g_current = nullptr;

// A service's Instance may be a static pointer or a static function; take either.
template <class T>
auto* InstanceOf() {
    if constexpr (requires { T::Instance(); })
        return T::Instance();
    else
        return T::Instance;
}
}  // namespace

CoreServiceHooks& CoreServiceHooks::Get() { return g_current ? *g_current : g_forwarding; }
void CoreServiceHooks::Set(CoreServiceHooks* hooks) { g_current = hooks; }

void CoreServiceHooks::PlayMoveEffect() {
#ifdef SF_CORE_HAS_SOUND_PLAYER
    if (auto* sound = InstanceOf<SoundPlayer>()) sound->PlaySound(sound->GetSoundClip(SoundType::eff_move));
#endif
}

void CoreServiceHooks::PlayHitClip([[maybe_unused]] const std::string& clipName) {
#ifdef SF_CORE_HAS_SOUND_PLAYER
    if (auto* sound = InstanceOf<SoundPlayer>()) {
        SoundType type = clipName == "eff_move" ? SoundType::eff_move
                         : clipName == "eff_hit" ? SoundType::eff_hit
                                                 : SoundType::None;
        // An unknown name reaches the service as an absent clip, which it reports.
        sound->PlaySound(sound->GetSoundClip(type));
    }
#endif
}

void CoreServiceHooks::SpawnHitParticle([[maybe_unused]] const eng::Vec3& position,
                                        [[maybe_unused]] const eng::Quat& rotation) {
#ifdef SF_CORE_HAS_OBJECT_POOL
    if (auto* pool = InstanceOf<ObjectPoolingManager>()) pool->SpawnFromPool("Hitparticle", position, rotation);
#endif
}
