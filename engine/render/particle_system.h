#pragma once
// ParticleSystem component: a ParticleEmitter at its object's position. Playing emits `burst`
// particles at once and, with settings.rate > 0, keeps emitting until Stop. Plays when enabled
// (playOnEnable). Particles live in world space and age with scaled game time.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/particles.h"

namespace eng {

class ParticleSystem : public ComponentT<ParticleSystem> {
    SF_COMPONENT(ParticleSystem)
  public:
    ParticleDesc settings{};
    int burst = 20;  ///< particles emitted by each Play
    bool playOnEnable = true;

    template <class V>
    void Fields(V& v) {
        v("settings", settings);
        v("burst", burst);
        v("playOnEnable", playOnEnable);
    }

    /// Emits the burst now and starts continuous emission (when settings.rate > 0).
    void Play();
    /// Stops emitting; live particles finish (clear = true removes them at once).
    void Stop(bool clear = false);
    /// Emits `count` particles at the object's position now.
    void Emit(int count);
    /// Emitting, or particles still alive.
    [[nodiscard]] bool IsAlive() const { return emitter_ && emitter_->IsAlive(); }
    [[nodiscard]] bool IsPlaying() const { return emitter_ && emitter_->IsPlaying(); }
    [[nodiscard]] int ParticleCount() const {
        return emitter_ ? static_cast<int>(emitter_->Particles().size()) : 0;
    }
    /// The simulation (for the render system); null before the first enable.
    [[nodiscard]] const ParticleEmitter* Emitter() const { return emitter_.get(); }

    void OnEnable() override;
    void Update() override;

  private:
    ParticleEmitter& Sim();
    std::unique_ptr<ParticleEmitter> emitter_;
};

}  // namespace eng
