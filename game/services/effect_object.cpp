#include "game/services/effect_object.h"

void EffectObject::Awake() {
    for (eng::ParticleSystem* p : gameObject()->GetComponentsInChildren<eng::ParticleSystem>(true))
        particles_.emplace_back(p);
}

void EffectObject::OnDisable() {
    for (const auto& p : particles_)
        if (eng::ParticleSystem* system = p.Get()) system->Stop(true);
}

void EffectObject::OnObjectSpawn() {
    // Each hand-out bursts from the new place, also for a copy that is still showing elsewhere.
    for (const auto& p : particles_)
        if (eng::ParticleSystem* system = p.Get()) system->Play();
    StartCoroutine(CoLife(), "CoLife");
}

eng::Routine EffectObject::CoLife() {
    co_await eng::Wait::Seconds{LIFE_TIME};
    gameObject()->SetActive(false);
}
