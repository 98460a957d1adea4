// Lit-shader variants: compiled on first use, and the uniforms of a camera pass and of a material.
#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_program.h"
#include "engine/render/render_log.h"
#include "engine/render/renderer_impl.h"

namespace eng {

using render_detail::LitProgram;

// Picks a lit shader by a bit mask and feeds it its uniforms. LitProgramFor builds a variant on
// first request and keeps it in litPrograms, failures included, so a broken variant is not
// compiled again. The two setters write to whatever program is bound in GL and bind nothing
// themselves, so the caller has to bind p first. Pass values also come from state that
// RenderShadowMap leaves behind (lightViewProj, shadowSize, shadowTexelWorld, shadowValid), so the
// shadow pass has to run before them.
LitProgram* Renderer::Impl::LitProgramFor(uint32_t variant, std::string* error) {
    using namespace render_detail;
    auto it = litPrograms.find(variant);
    // A remembered failure returns nullptr and leaves *error alone: only the call that compiled
    // the variant delivers the text.
    if (it != litPrograms.end()) return it->second.failed ? nullptr : &it->second;
    std::string defines;
    if (variant & kLitTextured) defines += "#define TEXTURED\n";
    if (variant & kLitShadowed) defines += "#define SHADOWED\n";
    if (variant & kLitUnlit) defines += "#define UNLIT\n";
    if (variant & kLitRim) defines += "#define RIM\n";
    if (variant & kLitPool) defines += "#define POOL\n";
    if (variant & kLitSpecular) defines += "#define SPECULAR\n";
    if (variant & kLitSoftShadow2) defines += "#define SOFT_SHADOW2\n";
    if (variant & kLitSoftShadow4) defines += "#define SOFT_SHADOW4\n";
    if (variant & kLitBaked) defines += "#define BAKED\n";
    if (variant & kLitBakePass) defines += "#define BAKE_PASS\n";
    LitProgram& p = litPrograms[variant];
    std::string why;
    p.id = BuildProgram("lit", kLitVS, kLitFS, why, defines);
    if (p.id == 0) {
        p.failed = true;
        Log(Level::Error, "shader.lit", why);
        if (error != nullptr) *error = why;
        return nullptr;
    }
    // A uniform that the variant compiled out gets location -1, which glUniform* ignores, so the
    // setters need not know the variant.
    auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.u = {u("u_viewProj"),   u("u_lightViewProj"), u("u_uvScale"),        u("u_normalOffset"),
           u("u_albedo"),     u("u_shadowMap"),     u("u_baseColor"),      u("u_specular"),
           u("u_shininess"),  u("u_rim"),           u("u_cameraPos"),      u("u_keyDir"),
           u("u_keyColor"),   u("u_fillDir"),       u("u_fillColor"),      u("u_ambient"),
           u("u_pool"),       u("u_poolFloor"),     u("u_shadowStrength"), u("u_shadowSpread"),
           u("u_shadowBias"), u("u_exposure"),      u("u_shoulder")};
    // Sampler units are stored in the program, so setting them once here is enough; glUniform1i
    // needs it bound.
    glUseProgram(p.id);
    glUniform1i(p.u.albedo, 0);
    glUniform1i(p.u.shadowMap, 1);
    glUniform1i(glGetUniformLocation(p.id, "u_bakedDark"), 2);
    return &p;
}

// Drops variants whose masked bits equal value: mask A|B with value A hits those with A but not B.
// Failed entries stay, and pointers to dropped ones dangle.
void Renderer::Impl::DropLitPrograms(uint32_t mask, uint32_t value) {
    for (auto it = litPrograms.begin(); it != litPrograms.end();) {
        if ((it->first & mask) == value && !it->second.failed) {
            glDeleteProgram(it->second.id);
            it = litPrograms.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

glm::vec3 TowardsLight(glm::vec3 travel) {
    const float len = glm::length(travel);
    return len > 1e-9f ? -travel / len : glm::vec3(0, 1, 0);
}

}  // namespace

void Renderer::Impl::SetPassUniforms(LitProgram& p, const FrameDesc& frame, const CameraDesc& cam,
                                     const glm::mat4& viewProj) {
    // The stamp is per program, so each variant uploads once per pass; passCounter has to change
    // between passes or old camera values stay.
    if (p.passStamp == passCounter) return;
    p.passStamp = passCounter;
    const LightingDesc& L = frame.lighting;
    const render_detail::LitUniforms& u = p.u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(cam.position));
    const glm::vec3 keyDir = TowardsLight(L.keyDirection), fillDir = TowardsLight(L.fillDirection);
    glUniform3fv(u.keyDir, 1, glm::value_ptr(keyDir));
    glUniform3fv(u.keyColor, 1, glm::value_ptr(L.keyColor));
    glUniform3fv(u.fillDir, 1, glm::value_ptr(fillDir));
    glUniform3fv(u.fillColor, 1, glm::value_ptr(L.fillColor));
    glUniform3fv(u.ambient, 1, glm::value_ptr(L.ambientColor));
    // smoothstep is undefined unless outer exceeds inner: inner 5 with outer 3 is sent as 5 and
    // 5.001.
    glUniform4f(u.pool, L.poolCentre.x, L.poolCentre.y, L.poolInner,
                std::max(L.poolOuter, L.poolInner + 1e-3f));
    glUniform1f(u.poolFloor, L.poolFloor);
    glUniform1f(u.shadowStrength, L.shadow.strength);
    // Softness counts texels: 2 on a 1024 map is about 0.00195 in uv.
    const float spread = L.shadow.softness / static_cast<float>(std::max(1, shadowSize));
    glUniform2f(u.shadowSpread, spread, spread);
    glUniform1f(u.shadowBias, L.shadow.depthBias);
    glUniform1f(u.exposure, L.exposure);
    glUniform1f(u.shoulder, std::clamp(L.shoulder, 0.0f, 1.0f));
    glUniform1f(u.normalOffset, shadowValid ? shadowTexelWorld * L.shadow.normalOffset : 0.0f);
}

void Renderer::Impl::SetMaterialUniforms(LitProgram& p, const MaterialDesc& m) {
    glUniform4fv(p.u.baseColor, 1, glm::value_ptr(m.baseColor));
    glUniform2fv(p.u.uvScale, 1, glm::value_ptr(m.uvScale));
    glUniform1f(p.u.specular, m.specular);
    // At 1 or more, the highlight's divisor in kLitFS cannot reach zero.
    glUniform1f(p.u.shininess, std::clamp(m.shininess, 1.0f, 512.0f));
    glUniform1f(p.u.rim, m.rim);
}

}  // namespace eng
