#pragma once
// CPU particle simulation: bursts and continuous emission, lifetime, start speed, gravity, drag,
// size and colour over life. The renderer draws the live particles as camera-facing soft discs.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/render/material.h"

namespace eng {

/// How an emitter's particles are born and age. Ranges [min, max] are sampled uniformly.
struct ParticleDesc {
    uint32_t maxParticles = 256;  ///< live particles at most; extra births are dropped
    float lifetimeMin = 0.4f;     ///< seconds
    float lifetimeMax = 0.6f;
    float speedMin = 0.5f;  ///< world units / second at birth
    float speedMax = 1.5f;
    glm::vec3 direction{0, 1, 0};      ///< axis of the emission cone
    float spreadDegrees = 180.0f;      ///< cone half-angle: 0 = a jet, 90 = a hemisphere, 180 = all round
    float emitRadius = 0.0f;           ///< births spread over a sphere of this radius around the origin
    glm::vec3 gravity{0, -9.81f, 0};   ///< acceleration, world units / second^2
    float gravityScale = 0.0f;         ///< 0 = floats, 1 = falls like a stone
    float drag = 0.0f;                 ///< 1/second; velocity *= 1 / (1 + drag * dt) each update
    float sizeStart = 0.05f;           ///< world diameter at birth
    float sizeEnd = 0.15f;             ///< world diameter at death
    glm::vec4 colorStart{1, 1, 1, 1};  ///< linear-ish sRGB colour and alpha at birth
    glm::vec4 colorEnd{1, 1, 1, 0};    ///< at death
    BlendMode blend = BlendMode::Alpha;
    float rate = 0.0f;  ///< births per second while playing (0: bursts only)
    uint32_t seed = 1;

    template <class V>
    void Fields(V& v) {
        v("maxParticles", maxParticles);
        v("lifetimeMin", lifetimeMin);
        v("lifetimeMax", lifetimeMax);
        v("speedMin", speedMin);
        v("speedMax", speedMax);
        v("direction", direction);
        v("spreadDegrees", spreadDegrees);
        v("emitRadius", emitRadius);
        v("gravity", gravity);
        v("gravityScale", gravityScale);
        v("drag", drag);
        v("sizeStart", sizeStart);
        v("sizeEnd", sizeEnd);
        v("colorStart", colorStart);
        v("colorEnd", colorEnd);
        v("blend", blend);
        v("rate", rate);
        v("seed", seed);
    }
};

/// One live particle.
struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float age = 0;       ///< seconds since birth
    float lifetime = 1;  ///< seconds
};

/// What the renderer draws for one particle.
struct ParticleSample {
    glm::vec3 position{0};
    float size = 0;
    glm::vec4 color{1};
};

class ParticleEmitter {
  public:
    explicit ParticleEmitter(const ParticleDesc& desc = {});

    /// Births `count` particles around `origin` at once (a burst), capped by maxParticles.
    void Emit(int count, glm::vec3 origin);
    /// Continuous emission at desc.rate from `origin` (see SetOrigin) until Stop.
    void Play() { playing_ = true; }
    /// Stops continuous emission; live particles finish their lives. clear = true removes them too.
    void Stop(bool clear = false);
    [[nodiscard]] bool IsPlaying() const { return playing_; }
    void SetOrigin(glm::vec3 origin) { origin_ = origin; }
    /// Ages, moves and retires particles; births continuous ones. dt in seconds, >= 0.
    void Update(float dt);

    /// True while there is anything to draw or emission is on.
    [[nodiscard]] bool IsAlive() const { return playing_ || !particles_.empty(); }
    [[nodiscard]] std::span<const Particle> Particles() const { return particles_; }
    [[nodiscard]] ParticleSample Sample(const Particle& p) const;
    [[nodiscard]] const ParticleDesc& Desc() const { return desc_; }
    void SetDesc(const ParticleDesc& desc) { desc_ = desc; }

    uint32_t layer = 0;  ///< scene layer (0..31), tested against the camera's culling mask

  private:
    float Random01();
    glm::vec3 RandomDirection(float spreadDegrees);
    void Birth(glm::vec3 origin);

    ParticleDesc desc_;
    std::vector<Particle> particles_;
    glm::vec3 origin_{0};
    float carry_ = 0;  // fractional births owed by continuous emission
    uint64_t rng_;
    bool playing_ = false;
};

}  // namespace eng
