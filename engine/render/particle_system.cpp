/*
 * Drives a ParticleEmitter that is created on first use: Sim makes it and hands it the current
 * settings, and Update gives it the object's position and layer before stepping it by the frame's
 * delta time.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"

namespace eng {

ParticleEmitter& ParticleSystem::Sim() {
    if (!emitter_) emitter_ = std::make_unique<ParticleEmitter>(settings);
    // Settings edited after creation (or loaded from a prefab) take effect for the next births.
    emitter_->SetDesc(settings);
    return *emitter_;
}

void ParticleSystem::Play() {
    ParticleEmitter& e = Sim();
    e.SetOrigin(transform().position());
    e.Emit(burst, transform().position());
    // Skipped for burst-only settings, because a playing emitter counts as alive even with no
    // particles left.
    if (settings.rate > 0) e.Play();
}

void ParticleSystem::Stop(bool clear) {
    if (emitter_) emitter_->Stop(clear);
}

void ParticleSystem::Emit(int count) { Sim().Emit(count, transform().position()); }

void ParticleSystem::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Register(*this);
    if (playOnEnable) Play();
}

void ParticleSystem::Update() {
    if (!emitter_) return;
    emitter_->SetOrigin(transform().position());
    emitter_->layer = static_cast<uint32_t>(gameObject()->layer);
    emitter_->Update(Time::deltaTime());
}

}  // namespace eng
