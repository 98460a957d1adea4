// Contact shadows: a round item (a stone) on a flat surface (a board's top) gets a soft blob under and
// beside it, away from the key light, in place of a shadow map. On software GL a shadow map costs a
// depth pass whenever a stone moves and a filtered read on every shadowed pixel; the blobs cost a
// quad each, and what covers them (the stones) is not even shaded.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/renderer_impl.h"

namespace eng {

using render_detail::ContactInstance;
using render_detail::GpuMesh;

namespace {

// How the blob changes as its item rises above the surface (world units): its edge widens by
// kSpreadPerUnit per unit of height and it is gone at kFadeHeight. Resting, its edge is about as soft
// as the shadow map's filtered edge was.
constexpr float kRestingPenumbra = 0.05f;
constexpr float kSpreadPerUnit = 0.22f;
constexpr float kFadeHeight = 3.0f;
// An item's bottom may sink this far into the surface (contact, rounding) and still rest on it.
constexpr float kSinkTolerance = 0.06f;
// Above the surface, so that the blob does not fight it for depth.
constexpr float kLift = 0.002f;

// An item's disc as the light sees it: centre and radius on the xz plane, its bottom, and the heights
// between which it is that wide.
struct Disc {
    glm::vec2 centre;
    float radius, bottom, wideLow, wideHigh;
};

Disc DiscOf(const GpuMesh& mesh, const glm::mat4& world) {
    // The radius from the mesh's own extent and the world's scale: a disc turned about its axis keeps
    // its radius, where a box around it would grow by up to a half.
    const glm::vec3 ext = mesh.boundsMax - mesh.boundsMin;
    const float scale = std::max(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[2])));
    const glm::vec3 c = glm::vec3(world * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
    auto heightOf = [&](float localY) {
        return (world * glm::vec4((mesh.boundsMin.x + mesh.boundsMax.x) * 0.5f, localY,
                                  (mesh.boundsMin.z + mesh.boundsMax.z) * 0.5f, 1.0f))
            .y;
    };
    Disc d{{c.x, c.z},
           0.5f * std::max(ext.x, ext.z) * scale,
           1e30f,
           heightOf(mesh.fullWidthLow),
           heightOf(mesh.fullWidthHigh)};
    if (d.wideLow > d.wideHigh) std::swap(d.wideLow, d.wideHigh);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local = render_detail::BoxCorner(mesh.boundsMin, mesh.boundsMax, i);
        d.bottom = std::min(d.bottom, (world * glm::vec4(local, 1.0f)).y);
    }
    return d;
}

struct Box {
    glm::vec3 min, max;
};

Box WorldBounds(const GpuMesh& mesh, const glm::mat4& world) {
    Box b{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local = render_detail::BoxCorner(mesh.boundsMin, mesh.boundsMax, i);
        const glm::vec3 w = glm::vec3(world * glm::vec4(local, 1.0f));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

bool Visible(const CameraDesc& cam, const DrawItem& item) {
    return item.layer <= 31 && (cam.cullingMask & (1u << item.layer)) != 0;
}

// The colour of an upward-facing surface in full shadow over its lit colour, per channel, as the lit
// shader would show it at `xz` (the albedo cancels; the lamp's pool does not).
glm::vec3 ShadowedOverLit(const LightingDesc& L, glm::vec2 xz) {
    auto towards = [](glm::vec3 travel) {
        const float len = glm::length(travel);
        return len > 1e-9f ? -travel / len : glm::vec3(0, 1, 0);
    };
    const float key = std::max(towards(L.keyDirection).y, 0.0f);
    const float fill = std::max(towards(L.fillDirection).y, 0.0f);
    float pool = 1.0f;
    if (L.poolOuter > 0.0f) {
        const float outer = std::max(L.poolOuter, L.poolInner + 1e-3f);
        const float t =
            std::clamp((glm::length(xz - L.poolCentre) - L.poolInner) / (outer - L.poolInner), 0.0f, 1.0f);
        pool = 1.0f + (L.poolFloor - 1.0f) * t * t * (3.0f - 2.0f * t);
    }
    const glm::vec3 rest = L.ambientColor + L.fillColor * fill;
    const glm::vec3 lamp = L.keyColor * (key * pool);
    const glm::vec3 lit = rest + lamp,
                    dark = rest + lamp * (1.0f - std::clamp(L.shadow.strength, 0.0f, 1.0f));
    glm::vec3 ratio;
    for (int c = 0; c < 3; ++c) ratio[c] = lit[c] > 1e-6f ? std::sqrt(dark[c] / lit[c]) : 1.0f;
    return ratio;
}

}  // namespace

void Renderer::Impl::FindContactShadows(const FrameDesc& frame) {
    contacts.clear();
    const LightingDesc& L = frame.lighting;
    if (!L.shadow.enabled || L.shadow.strength <= 0.0f) return;

    struct Surface {
        glm::vec2 min, max;
        float top;
        uint32_t item;
    };
    std::vector<Surface> surfaces;
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!item.contactSurface) continue;
        const GpuMesh* mesh = meshes.Get(item.mesh);
        if (mesh == nullptr || materials.Get(item.material) == nullptr) continue;
        const Box b = WorldBounds(*mesh, item.world);
        surfaces.push_back({{b.min.x, b.min.z}, {b.max.x, b.max.z}, b.max.y, static_cast<uint32_t>(i)});
    }
    if (surfaces.empty()) return;

    // Where a point `height` above the surface throws its shadow: shifted along the light's travel by
    // `along` per unit of height (a low lamp is held at a slope of 10 to 1).
    const glm::vec3 dir =
        glm::length(L.keyDirection) > 1e-9f ? glm::normalize(L.keyDirection) : glm::vec3(0, -1, 0);
    const glm::vec2 along = glm::vec2(dir.x, dir.z) / std::max(-dir.y, 0.1f);

    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!item.contactShadow || !item.castShadow) continue;
        const GpuMesh* mesh = meshes.Get(item.mesh);
        if (mesh == nullptr || materials.Get(item.material) == nullptr) continue;
        const Disc disc = DiscOf(*mesh, item.world);
        const glm::vec2 centre = disc.centre;
        const float radius = disc.radius;
        // The highest surface at or below the item's bottom that the item's disc overlaps.
        const Surface* under = nullptr;
        for (const Surface& s : surfaces) {
            if (s.top > disc.bottom + kSinkTolerance) continue;
            if (centre.x < s.min.x - radius || centre.x > s.max.x + radius || centre.y < s.min.y - radius ||
                centre.y > s.max.y + radius)
                continue;
            if (under == nullptr || s.top > under->top) under = &s;
        }
        if (under == nullptr) continue;
        const float height = std::max(0.0f, disc.bottom - under->top);
        const float fade = std::clamp(1.0f - height / kFadeHeight, 0.0f, 1.0f);
        if (fade <= 0.01f) continue;
        const float penumbra = kRestingPenumbra + kSpreadPerUnit * height;
        const glm::vec2 a = centre + along * std::max(0.0f, disc.wideLow - under->top),
                        e = centre + along * std::max(0.0f, disc.wideHigh - under->top);
        const float reach = radius + penumbra;
        const glm::vec2 lo = glm::max(glm::min(a, e) - reach, under->min);
        const glm::vec2 hi = glm::min(glm::max(a, e) + reach, under->max);
        if (lo.x >= hi.x || lo.y >= hi.y) continue;
        ContactInstance c;
        c.quad = {lo.x, lo.y, hi.x, hi.y};
        c.segment = {a.x, a.y, e.x, e.y};
        c.shape = {radius, penumbra, under->top + kLift, fade * fade};
        c.shade = glm::vec4(ShadowedOverLit(L, centre), 1.0f);
        contacts.push_back({static_cast<uint32_t>(i), under->item, c});
    }
}

void Renderer::Impl::GatherContactShadows(const FrameDesc& frame, const CameraDesc& cam) {
    contactFirst = static_cast<uint32_t>(instanceScratch.size());
    contactCount = 0;
    for (const render_detail::ItemContact& c : contacts) {
        // A shadow falls on a surface the camera draws, from an item it draws.
        const DrawItem& item = frame.items[c.item];
        if (!Visible(cam, item) || !Visible(cam, frame.items[c.surface])) continue;
        render_detail::InstanceData slot;
        std::memcpy(&slot, &c.shadow, sizeof slot);
        instanceScratch.push_back(slot);
        ++contactCount;
    }
}

void Renderer::Impl::DrawContactShadows(const glm::mat4& viewProj) {
    if (contactCount == 0) return;
    glUseProgram(contactProgram);
    glUniformMatrix4fv(contactViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Multiplied onto the surface's colour; the target's alpha stays.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    BindInstanceAttributes(contactQuad, contactFirst);
    glDrawElementsInstanced(GL_TRIANGLES, contactQuad.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(contactCount));
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(contactQuad.indexCount / 3) * contactCount;
    stats.contactShadows += static_cast<int>(contactCount);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace eng
