/*
 * Simulates the particles of one emitter. Bursts and continuous emission both end in Birth, and
 * every random value advances the single rng_ state, so the order of the draws shapes the result.
 * Size and colour are not stored per particle: Sample derives them from the current desc_, so
 * SetDesc also alters particles already alive.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace eng {

ParticleEmitter::ParticleEmitter(const ParticleDesc& desc)
    : desc_(desc), rng_(0x853c49e6748fea9bULL ^ (static_cast<uint64_t>(desc.seed) * 0x9E3779B97F4A7C15ULL)) {}

float ParticleEmitter::Random01() {
    // PCG32: the same sequence on every platform (std distributions differ between libraries).
    const uint64_t old = rng_;
    rng_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift defined when rot is 0: a shift by 32 becomes a shift by 0.
    const uint32_t r = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    return static_cast<float>(r >> 8) / 16777215.0f;
}

glm::vec3 ParticleEmitter::RandomDirection(float spreadDegrees) {
    // Uniform over the spherical cap of half-angle `spread` around the cone axis.
    const float spread = glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f));
    // Equal steps in the cosine cover equal areas of the sphere; a spread of 90 draws cosT evenly
    // from 1 down to 0.
    const float cosT = 1.0f - Random01() * (1.0f - std::cos(spread));
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = Random01() * 6.2831853f;
    const glm::vec3 local(sinT * std::cos(phi), sinT * std::sin(phi), cosT);  // around +z
    glm::vec3 axis =
        glm::length(desc_.direction) > 1e-6f ? glm::normalize(desc_.direction) : glm::vec3(0, 1, 0);
    // The helper must not be parallel to the axis, or the cross product would vanish and normalize
    // would divide by zero.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 y = glm::cross(axis, x);
    return x * local.x + y * local.y + axis * local.z;
}

void ParticleEmitter::Birth(glm::vec3 origin) {
    // Returns before any draw, so a dropped birth does not advance the random sequence.
    if (particles_.size() >= desc_.maxParticles) return;
    Particle p;
    const glm::vec3 dir = RandomDirection(desc_.spreadDegrees);
    p.position = origin;
    if (desc_.emitRadius > 0)
        p.position += RandomDirection(180.0f) * desc_.emitRadius * std::cbrt(Random01());
    p.velocity = dir * (desc_.speedMin + (desc_.speedMax - desc_.speedMin) * Random01());
    // The floor keeps Sample from dividing by a zero lifetime.
    p.lifetime = std::max(1e-3f, desc_.lifetimeMin + (desc_.lifetimeMax - desc_.lifetimeMin) * Random01());
    particles_.push_back(p);
}

void ParticleEmitter::Emit(int count, glm::vec3 origin) {
    for (int i = 0; i < count; ++i) Birth(origin);
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    carry_ = 0;
    if (clear) particles_.clear();
}

void ParticleEmitter::Update(float dt) {
    if (dt <= 0) return;
    const glm::vec3 accel = desc_.gravity * desc_.gravityScale;
    // Dividing instead of subtracting means drag cannot reverse the velocity: drag 2 with dt 0.5
    // halves it.
    const float damp = 1.0f / (1.0f + std::max(0.0f, desc_.drag) * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + accel * dt) * damp;
        p.position += p.velocity * dt;
    }
    // Retiring comes before emission so that the freed places count under maxParticles in this
    // same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && desc_.rate > 0) {
        // At rate 10 and dt 0.25 this adds 2.5: two births now, 0.5 kept for the next update.
        carry_ += desc_.rate * dt;
        const int n = static_cast<int>(carry_);
        carry_ -= static_cast<float>(n);
        Emit(n, origin_);
    }
}

ParticleSample ParticleEmitter::Sample(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    ParticleSample s;
    s.position = p.position;
    s.size = desc_.sizeStart + (desc_.sizeEnd - desc_.sizeStart) * t;
    s.color = desc_.colorStart + (desc_.colorEnd - desc_.colorStart) * t;
    return s;
}

}  // namespace eng
