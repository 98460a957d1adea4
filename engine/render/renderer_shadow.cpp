// The key light's shadow map: an orthographic depth pass over the shadow casters, grouped by mesh
// (materials do not matter for depth), sampled with hardware comparison and PCF in the lit shader.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/renderer_impl.h"

namespace eng {

using render_detail::GpuMesh;

namespace {
// A map no frame cast into for this many rendered frames is let go (4 MiB at 1024 texels a side);
// a scene with casters makes it again.
constexpr uint64_t kShadowIdleFrames = 120;
}  // namespace

void Renderer::Impl::EnsureShadowMap(int size) {
    size = std::clamp(size, 1, 4096);
    if (size == shadowSize && shadowTexture != 0) return;
    shadowCacheValid = false;
    if (shadowTexture == 0) glGenTextures(1, &shadowTexture);
    if (shadowFbo == 0) glGenFramebuffers(1, &shadowFbo);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // Clear to "far" so that a map with no casters lights everything.
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
}

void Renderer::Impl::RenderShadowMap(const FrameDesc& frame) {
    const ShadowDesc& sd = frame.lighting.shadow;
    shadowValid = false;
    // Nothing casts into the map (shadows off, or the stones have contact shadows): no receiver reads it.
    auto idle = [this] {
        if (shadowSize > 1 && renderedFrames - shadowLastUse > kShadowIdleFrames) EnsureShadowMap(1);
    };
    if (!sd.enabled || sd.strength <= 0.0f || sd.radius <= 0.0f) return idle();

    struct Caster {
        const GpuMesh* mesh;
        uint32_t meshIndex;
        const DrawItem* item;
    };
    std::vector<Caster> casters;
    for (const DrawItem& item : frame.items) {
        if (!item.castShadow || item.contactShadow) continue;
        const GpuMesh* mesh = meshes.Get(item.mesh);
        const MaterialDesc* mat = materials.Get(item.material);
        if (mesh == nullptr || mat == nullptr || mat->blend != BlendMode::Opaque ||
            mat->shading == Shading::Unlit)
            continue;
        casters.push_back({mesh, item.mesh.index, &item});
    }
    if (casters.empty()) return idle();
    shadowLastUse = renderedFrames;
    EnsureShadowMap(sd.mapSize);

    // Resting stones cast the same shadows frame after frame: redraw the map only when a caster, the
    // light or the map changed (a hash over everything the depth pass reads).
    uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ULL;
    };
    mix(&frame.lighting.keyDirection, sizeof(glm::vec3));
    mix(&sd.centre, sizeof(glm::vec3));
    mix(&sd.radius, sizeof(float));
    mix(&shadowSize, sizeof(int));
    for (const Caster& c : casters) {
        mix(&c.item->mesh, sizeof(MeshHandle));
        mix(&c.item->world, sizeof(glm::mat4));
    }
    if (shadowCacheValid && hash == shadowHash) {
        shadowValid = true;
        return;
    }
    shadowHash = hash;
    shadowCacheValid = true;
    stats.shadowMapUpdated = true;

    // Light camera: orthographic, looking along the key direction, enclosing the shadow sphere.
    CameraDesc light;
    const glm::vec3 dir = glm::length(frame.lighting.keyDirection) > 1e-9f
                              ? glm::normalize(frame.lighting.keyDirection)
                              : glm::vec3(0, -1, 0);
    light.rotation = LookRotation(dir, std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
    light.position = sd.centre - dir * (sd.radius * 2.0f);
    light.projection = Projection::Orthographic;
    light.orthoSize = sd.radius;
    light.nearPlane = sd.radius * 0.5f;
    light.farPlane = sd.radius * 3.5f;
    const glm::mat4 viewProj = ProjectionMatrix(light, 1.0f) * ViewMatrix(light);
    const glm::mat4 toUv =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    lightViewProj = toUv * viewProj;
    shadowTexelWorld = 2.0f * sd.radius / static_cast<float>(shadowSize);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    shadowValid = true;
    std::stable_sort(casters.begin(), casters.end(),
                     [](const Caster& a, const Caster& b) { return a.meshIndex < b.meshIndex; });
    instanceScratch.clear();
    for (const Caster& c : casters) instanceScratch.push_back({c.item->world, glm::vec4(1)});
    UploadInstances();

    // Thin stones need both faces in the map; slope-scaled offset keeps acne off the lit faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    size_t i = 0;
    while (i < casters.size()) {
        size_t j = i + 1;
        while (j < casters.size() && casters[j].mesh == casters[i].mesh) ++j;
        BindInstanceAttributes(*casters[i].mesh, static_cast<uint32_t>(i));
        glDrawElementsInstanced(GL_TRIANGLES, casters[i].mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles +=
            static_cast<int64_t>(casters[i].mesh->indexCount / 3) * static_cast<int64_t>(j - i);
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
