// Baked lighting: an item that never moves (a board's top) is lit once into a texture in its uv space
// and drawn from it; while a shadow map falls on it, a second one in full shadow is mixed in by the
// map. Contact shadows are drawn over it.
// On software GL the lit shader's per-pixel work on the board is most of a frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/render_log.h"
#include "engine/render/renderer_impl.h"

namespace eng {

using render_detail::Bake;
using render_detail::GpuMesh;

namespace {

// Bakes no frame drew for this many rendered frames are let go (the scene that had them is gone).
constexpr uint64_t kBakeIdleFrames = 120;

struct Hasher {
    uint64_t h = 1469598103934665603ULL;
    template <class T>
    void Add(const T& v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ULL;
    }
};

// Sized near the item's size on screen, a mip level's bilinear read keeps the print sharp at half the
// cost of blending two levels.
GLuint MakeBakeTexture(int w, int h, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const int levels =
        mipmaps ? 1 + static_cast<int>(std::floor(std::log2(static_cast<float>(std::max(w, h))))) : 1;
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

uint64_t Renderer::Impl::BakeKey(const FrameDesc& frame, const DrawItem& item) const {
    // Everything the baked colours depend on; the camera is not among them.
    Hasher k;
    k.Add(item.mesh);
    k.Add(item.material);
    k.Add(item.world);
    k.Add(item.tint);
    if (const MaterialDesc* m = materials.Get(item.material)) {
        k.Add(m->texture);
        k.Add(m->baseColor);
        k.Add(m->uvScale);
        k.Add(m->specular);
        k.Add(m->shininess);
        k.Add(m->rim);
    }
    const LightingDesc& L = frame.lighting;
    for (const glm::vec3& v : {L.keyDirection, L.keyColor, L.fillDirection, L.fillColor, L.ambientColor})
        k.Add(v);
    k.Add(L.poolCentre);
    for (float f : {L.poolInner, L.poolOuter, L.poolFloor, L.exposure, L.shoulder, L.shadow.strength})
        k.Add(f);
    return k.h;
}

const Bake* Renderer::Impl::BakeOf(const FrameDesc& frame, const DrawItem& item) {
    auto it = bakes.find(BakeKey(frame, item));
    if (it == bakes.end() || it->second.failed) return nullptr;
    it->second.lastFrame = renderedFrames;
    return &it->second;
}

void Renderer::Impl::PrepareBakes(const FrameDesc& frame) {
    bool baked = false;
    for (const DrawItem& item : frame.items) {
        if (!item.bakedLighting) continue;
        const MaterialDesc* m = materials.Get(item.material);
        if (meshes.Get(item.mesh) == nullptr || m == nullptr || m->shading == Shading::Unlit ||
            m->blend != BlendMode::Opaque)
            continue;
        Bake& b = bakes[BakeKey(frame, item)];
        if (b.lit == 0 && !b.failed) {
            BakeItem(frame, item, b, false);
            baked = true;
        }
        // The copy in full shadow only shows where the shadow map darkens it.
        if (shadowValid && item.receiveShadow && b.dark == 0 && !b.failed) {
            BakeItem(frame, item, b, true);
            baked = true;
        }
        b.lastFrame = renderedFrames;
    }
    // A bake is rare (a scene's start, a change of light): its programs need not stay compiled.
    if (baked) DropLitPrograms(render_detail::kLitBakePass, render_detail::kLitBakePass);
    for (auto it = bakes.begin(); it != bakes.end();) {
        if (renderedFrames - it->second.lastFrame > kBakeIdleFrames) {
            glDeleteTextures(1, &it->second.lit);
            glDeleteTextures(1, &it->second.dark);
            it = bakes.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::Impl::BakeItem(const FrameDesc& frame, const DrawItem& item, Bake& b, bool dark) {
    const MaterialDesc& m = *materials.Get(item.material);
    const GpuMesh& mesh = *meshes.Get(item.mesh);
    uint32_t variant = render_detail::kLitBakePass;
    const render_detail::GpuTexture* albedo = textures.Get(m.texture);
    if (albedo != nullptr) variant |= render_detail::kLitTextured;
    if (frame.lighting.poolOuter > 0.0f) variant |= render_detail::kLitPool;
    if (m.specular > 0.0f) variant |= render_detail::kLitSpecular;
    if (m.rim > 0.0f) variant |= render_detail::kLitRim;
    render_detail::LitProgram* p = LitProgramFor(variant);
    if (p == nullptr) {
        b.failed = true;
        return;
    }
    // As sharp as the albedo, but no finer than the screen shows it; the shadowed copy only shows in
    // soft shadows, so half of that does.
    const int screen = std::clamp(std::min(frame.screenSize.x, frame.screenSize.y), 256, 1024);
    glm::ivec2 size{std::clamp(albedo != nullptr ? albedo->width : 256, 16, screen),
                    std::clamp(albedo != nullptr ? albedo->height : 256, 16, screen)};
    if (dark) size = glm::max(size / 2, glm::ivec2(16));
    const GLuint tex = MakeBakeTexture(size.x, size.y, !dark);
    (dark ? b.dark : b.lit) = tex;
    if (bakeFbo == 0) glGenFramebuffers(1, &bakeFbo);

    // The highlight as seen from straight above the item, where the match camera looks from.
    CameraDesc eye;
    eye.position = glm::vec3(item.world[3]) + glm::vec3(0, 20, 0);
    instanceScratch.assign(1, {item.world, item.tint});
    UploadInstances();
    glBindFramebuffer(GL_FRAMEBUFFER, bakeFbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(p->id);
    ++passCounter;
    SetPassUniforms(*p, frame, eye, glm::mat4(1.0f));
    SetMaterialUniforms(*p, m);
    glActiveTexture(GL_TEXTURE0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        render_detail::Log(render_detail::Level::Warning, "bake.framebuffer",
                           "cannot bake lighting; the item is lit per frame");
        b.failed = true;
    } else {
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUniform1f(glGetUniformLocation(p->id, "u_bakeLit"),
                    dark ? 1.0f - frame.lighting.shadow.strength : 1.0f);
        glBindTexture(GL_TEXTURE_2D, TextureId(m.texture));
        BindInstanceAttributes(mesh, 0);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        ++stats.drawCalls;
        if (!dark) {
            glBindTexture(GL_TEXTURE_2D, tex);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    ++passCounter;  // the camera passes set their own uniforms again
    if (b.failed) {
        glDeleteTextures(1, &b.lit);
        glDeleteTextures(1, &b.dark);
        b.lit = b.dark = 0;
    }
}

void Renderer::Impl::ReleaseBakes() {
    for (auto& [key, b] : bakes) {
        glDeleteTextures(1, &b.lit);
        glDeleteTextures(1, &b.dark);
    }
    bakes.clear();
    glDeleteFramebuffers(1, &bakeFbo);
    bakeFbo = 0;
}

}  // namespace eng
