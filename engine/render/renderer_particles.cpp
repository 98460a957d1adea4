// Particles: every emitter's live particles as instanced camera-facing soft discs, depth-tested
// without depth writes; alpha-blended ones sorted far to near.
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/particles.h"
#include "engine/render/renderer_impl.h"

namespace eng {

namespace {

// Turns the visible particles of each emitter into instance records and draws them with one
// instanced call per emitter. InitParticles fixes the attribute layout in particleVao, so the
// field order here has to match both its pointers and the inputs of kParticleVS. RenderParticles
// refills the one instance buffer for each emitter, changes GL state when the first drawable
// emitter turns up and puts it back at the end. Sorting stays inside an emitter; emitters
// themselves blend in the order of frame.particles.
struct ParticleInstance {
    glm::vec4 posSize;
    glm::vec4 color;
};

}  // namespace

bool Renderer::Impl::InitParticles() {
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleQuad);
    glGenBuffers(1, &particleInstances);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    glEnableVertexAttribArray(1);
    // The pointer call records the buffer bound at that moment, so particleInstances must be bound
    // first. Later uploads to the same buffer name need no new setup.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(sizeof(glm::vec4)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return particleVao != 0 && particleQuad != 0 && particleInstances != 0;
}

void Renderer::Impl::RenderParticles(const FrameDesc& frame, const CameraDesc& cam,
                                     const glm::mat4& viewProj) {
    if (frame.particles.empty()) return;
    // The columns are the camera's axes in world space. A quaternion that is not of unit length
    // would stretch them, and the discs with them.
    const glm::mat3 rot = glm::mat3_cast(glm::normalize(cam.rotation));
    const glm::vec3 right = rot[0], up = rot[1], forward = rot[2];
    std::vector<ParticleInstance> inst;
    bool started = false;
    for (const ParticleEmitter* e : frame.particles) {
        if (e == nullptr || e->Particles().empty()) continue;
        // The layer is checked first because shifting a 32-bit value by 32 or more is undefined.
        if (e->layer > 31 || (cam.cullingMask & (1u << e->layer)) == 0) continue;
        inst.clear();
        for (const Particle& p : e->Particles()) {
            const ParticleSample s = e->Sample(p);
            if (s.size <= 0 || s.color.a <= 0) continue;
            inst.push_back({glm::vec4(s.position, s.size), s.color});
        }
        if (inst.empty()) continue;
        const bool additive = e->Desc().blend == BlendMode::Additive;
        if (!additive) {
            // Depth is measured along the view direction, so depths 2, 9, 5 are drawn as 9, 5, 2.
            // Additive sums do not depend on order and skip this.
            std::sort(inst.begin(), inst.end(), [&](const ParticleInstance& a, const ParticleInstance& b) {
                return glm::dot(glm::vec3(a.posSize) - cam.position, forward) >
                       glm::dot(glm::vec3(b.posSize) - cam.position, forward);
            });
        }
        if (!started) {
            started = true;
            glUseProgram(particleProgram);
            glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(particleRight, 1, glm::value_ptr(right));
            glUniform3fv(particleUp, 1, glm::value_ptr(up));
            glBindVertexArray(particleVao);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
        }
        if (additive) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            // Alpha uses GL_ONE so that coverage adds up: 0.5 over an opaque 1 stays 1, where
            // GL_SRC_ALPHA would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(ParticleInstance)),
                     inst.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(inst.size()));
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(inst.size()) * 2;
        stats.particles += static_cast<int>(inst.size());
    }
    if (started) {
        // Depth writes must come back on, since glClear obeys the depth mask too.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glBindVertexArray(0);
    }
}

}  // namespace eng
