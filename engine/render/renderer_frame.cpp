// One frame: shadow map, then each camera (opaque instanced runs, contact shadows, transparent items
// far to near, particles), then the sprite batches over the window.
#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>

#include "engine/render/render_log.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/sprite_batch.h"

namespace eng {

using render_detail::DrawRun;
using render_detail::GpuMesh;
using render_detail::InstanceData;

void Renderer::Impl::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(instanceScratch.size() * sizeof(InstanceData));
    // Orphan the old storage so the driver need not wait for the previous pass.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceScratch.data());
}

void Renderer::Impl::BindInstanceAttributes(const GpuMesh& mesh, uint32_t first) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
    }
    // The depth program ignores the tint, but it stays pointed at valid data.
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
}

void Renderer::Impl::Render(const FrameDesc& frame) {
    const auto start = std::chrono::steady_clock::now();
    stats = {};
    stats.frameMs =
        hadFrame ? std::chrono::duration<double, std::milli>(start - lastFrameStart).count() : 0.0;
    lastFrameStart = start;
    hadFrame = true;
    ++renderedFrames;

    // Meshes are wound so that (b - a) x (c - a) is the outward normal; the z mirror of the view
    // turns that clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    for (const DrawItem& item : frame.items) {
        if (meshes.Get(item.mesh) == nullptr || materials.Get(item.material) == nullptr) ++stats.skippedItems;
    }
    RenderShadowMap(frame);
    stats.shadowMapSize = shadowSize;
    PrepareBakes(frame);
    FindContactShadows(frame);
    FindParticleBounds(frame);

    const bool toTarget = !windowKeepsPicture && EnsureScreenTarget(frame.screenSize);
    damage.reset();
    glm::ivec4 changed{0};
    if ((toTarget || windowKeepsPicture) && FindDamage(frame, changed)) damage = changed;
    const int64_t screenPixels =
        static_cast<int64_t>(std::max(0, frame.screenSize.x)) * std::max(0, frame.screenSize.y);
    stats.redrawnPixels = damage ? static_cast<int64_t>(damage->z) * damage->w : screenPixels;
    stats.screenPixels = screenPixels;

    if (!damage || (damage->z > 0 && damage->w > 0)) {
        std::vector<size_t> order(frame.cameras.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return frame.cameras[a].order < frame.cameras[b].order; });
        for (size_t i : order) RenderCamera(frame, frame.cameras[i]);

        passClip = damage;
        for (const SpriteBatch* batch : frame.sprites) {
            if (batch != nullptr && !batch->Empty()) RenderSprites(*batch, frame.screenSize);
        }
        passClip.reset();
    }
    KeepShown(frame);
    if (toTarget) PresentScreenTarget();
    glBindVertexArray(0);
    glUseProgram(0);
    // Said once when the number of stale items changes, not every frame.
    if (stats.skippedItems > 0 && stats.skippedItems != lastSkippedItems) {
        render_detail::Log(render_detail::Level::Warning, "frame.stale_items",
                           std::to_string(stats.skippedItems) + " draw items with a stale mesh or material");
    }
    lastSkippedItems = stats.skippedItems;
    stats.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::Impl::RenderCamera(const FrameDesc& frame, const CameraDesc& cam) {
    glm::ivec4 vp;
    if (!BeginCamera(frame, cam, vp)) return;
    const glm::mat4 view = ViewMatrix(cam);
    const glm::mat4 viewProj = ProjectionMatrix(cam, static_cast<float>(vp.z) / vp.w) * view;
    const size_t firstBlendedRun = BuildRuns(frame, cam, view);
    DrawRuns(frame, cam, vp, viewProj, firstBlendedRun);
    RenderParticles(frame, cam, viewProj);
    passClip.reset();
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// The overlap of two rectangles (x, y, w, h); empty ones have no width or height.
glm::ivec4 Overlap(glm::ivec4 a, glm::ivec4 b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void Renderer::Impl::ApplyClip(const std::optional<PixelRect>& inner) {
    if (!inner && !passClip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glm::ivec4 r = passClip.value_or(glm::ivec4(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21));
    if (inner) r = Overlap(r, {inner->x, inner->y, inner->width, inner->height});
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, std::max(0, r.z), std::max(0, r.w));
}

bool Renderer::Impl::BeginCamera(const FrameDesc& frame, const CameraDesc& cam, glm::ivec4& vp) {
    glm::ivec2 targetSize = frame.screenSize;
    GLuint fbo = screenFbo;
    const bool toWindow = cam.target.IsNull();
    if (!toWindow) {
        const render_detail::GpuRenderTexture* rt = targets.Get(cam.target);
        if (rt == nullptr) {
            render_detail::Log(render_detail::Level::Warning, "camera.stale_target",
                               "camera target was destroyed");
            return false;
        }
        fbo = rt->fbo;
        targetSize = {rt->width, rt->height};
    }
    if (targetSize.x <= 0 || targetSize.y <= 0) return false;
    vp = ViewportPixels(cam, targetSize);
    // Clears obey the scissor, so a camera on part of the target needs it, and so does a partial redraw;
    // a full-target camera drawing all of it does not.
    passClip.reset();
    if (vp.x != 0 || vp.y != 0 || vp.z != targetSize.x || vp.w != targetSize.y) passClip = vp;
    if (toWindow && damage) {
        const glm::ivec4 clip =
            Overlap(passClip.value_or(glm::ivec4(0, 0, targetSize.x, targetSize.y)), *damage);
        if (clip.z == 0 || clip.w == 0) return false;  // nothing of this camera's changed
        passClip = clip;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    ApplyClip(std::nullopt);
    glDepthMask(GL_TRUE);
    switch (cam.clear) {
        case ClearMode::Color:
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Gradient:
            // The gradient itself is drawn after the opaque items, at the far plane, so that only the
            // pixels they left uncovered pay for it.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Nothing:
            break;
    }
    glViewport(vp.x, vp.y, vp.z, vp.w);
    return true;
}

namespace {

struct Entry {
    const DrawItem* item;
    const GpuMesh* mesh;
    const MaterialDesc* material;
    uint64_t key;
    float depth;
};

// Opaque groups draw nearest first, so that early depth rejection spares the shading of what the
// board hides of the table (fill rate is the cost on software GL). A group's depth is its nearest item.
void SortGroupsNearestFirst(std::vector<Entry>& opaque) {
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::vector<std::pair<float, size_t>> groups;  // (nearest depth, first index) per key run
    for (size_t i = 0; i < opaque.size(); ++i) {
        if (i == 0 || opaque[i].key != opaque[i - 1].key) {
            groups.push_back({opaque[i].depth, i});
        } else {
            groups.back().first = std::min(groups.back().first, opaque[i].depth);
        }
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> sorted;
    sorted.reserve(opaque.size());
    for (const auto& g : groups) {
        for (size_t i = g.second; i < opaque.size() && opaque[i].key == opaque[g.second].key; ++i)
            sorted.push_back(opaque[i]);
    }
    opaque.swap(sorted);
}

// Blending, depth writes and culling as the material asks.
void ApplyMaterialState(const MaterialDesc& m) {
    if (m.depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    if (m.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (m.blend == BlendMode::Additive) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace

size_t Renderer::Impl::BuildRuns(const FrameDesc& frame, const CameraDesc& cam, const glm::mat4& view) {
    // Collect visible items: opaque ones grouped by material then mesh (one instanced draw per group),
    // blended ones far to near.
    std::vector<Entry> opaque, blended;
    for (const DrawItem& item : frame.items) {
        if (item.layer > 31 || (cam.cullingMask & (1u << item.layer)) == 0) continue;
        const GpuMesh* mesh = meshes.Get(item.mesh);
        const MaterialDesc* mat = materials.Get(item.material);
        if (mesh == nullptr || mat == nullptr) continue;
        const uint64_t key = (static_cast<uint64_t>(item.material.index) << 33) |
                             (static_cast<uint64_t>(item.mesh.index) << 1) | (item.receiveShadow ? 1u : 0u);
        if (mat->blend == BlendMode::Opaque) {
            opaque.push_back({&item, mesh, mat, key, -(view * item.world[3]).z});
        } else {
            const glm::vec4 eye = view * item.world[3];
            blended.push_back({&item, mesh, mat, key, eye.z});  // GL eye z: more negative = farther
        }
    }
    SortGroupsNearestFirst(opaque);
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Entry& a, const Entry& b) { return a.depth < b.depth; });

    instanceScratch.clear();
    runScratch.clear();
    auto addRuns = [&](const std::vector<Entry>& list) {
        for (const Entry& e : list) {
            instanceScratch.push_back({e.item->world, e.item->tint});
            const uint32_t idx = static_cast<uint32_t>(instanceScratch.size() - 1);
            const render_detail::Bake* bake = e.item->bakedLighting ? BakeOf(frame, *e.item) : nullptr;
            const DrawRun* last = runScratch.empty() ? nullptr : &runScratch.back();
            if (bake == nullptr && last != nullptr && last->bake == nullptr && last->mesh == e.mesh &&
                last->material == e.material && last->receiveShadow == e.item->receiveShadow) {
                ++runScratch.back().count;
            } else {
                runScratch.push_back({e.mesh, e.material, idx, 1, e.item->receiveShadow, bake});
            }
        }
    };
    addRuns(opaque);
    const size_t firstBlendedRun = runScratch.size();
    addRuns(blended);
    GatherContactShadows(frame, cam);
    UploadInstances();
    return firstBlendedRun;
}

uint32_t Renderer::Impl::LitVariant(const DrawRun& run, const FrameDesc& frame) const {
    const MaterialDesc& m = *run.material;
    uint32_t variant = 0;
    if (run.bake != nullptr) {
        variant = render_detail::kLitBaked;
        if (shadowValid && run.receiveShadow && run.bake->dark != 0) {
            variant |= render_detail::kLitShadowed;
            const int taps = frame.lighting.shadow.filterTaps;
            if (taps >= 4) {
                variant |= render_detail::kLitSoftShadow4;
            } else if (taps >= 2) {
                variant |= render_detail::kLitSoftShadow2;
            }
        }
        return variant;
    }
    if (!m.texture.IsNull() && textures.Get(m.texture) != nullptr) variant |= render_detail::kLitTextured;
    if (m.shading == Shading::Unlit) return variant | render_detail::kLitUnlit;
    // Every lit material shares one program (an untextured one reads white, rim 0 darkens nothing):
    // each program the driver compiles holds a megabyte or two.
    variant |= render_detail::kLitTextured | render_detail::kLitRim;
    if (shadowValid && run.receiveShadow) {
        variant |= render_detail::kLitShadowed;
        const int taps = frame.lighting.shadow.filterTaps;
        if (taps >= 4) {
            variant |= render_detail::kLitSoftShadow4;
        } else if (taps >= 2) {
            variant |= render_detail::kLitSoftShadow2;
        }
    }
    if (frame.lighting.poolOuter > 0.0f) variant |= render_detail::kLitPool;
    if (m.specular > 0.0f) variant |= render_detail::kLitSpecular;
    return variant;
}

void Renderer::Impl::DrawRuns(const FrameDesc& frame, const CameraDesc& cam, glm::ivec4 vp,
                              const glm::mat4& viewProj, size_t firstBlendedRun) {
    ++passCounter;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    render_detail::LitProgram* program = nullptr;
    const MaterialDesc* bound = nullptr;
    for (size_t r = 0; r <= runScratch.size(); ++r) {
        if (r == firstBlendedRun) {
            // Over the opaque items, so that what covers a contact shadow (its stone) hides it
            // before it is shaded; under what is blended.
            if (contactCount > 0) {
                DrawContactShadows(viewProj);
                program = nullptr;
                bound = nullptr;
            }
            if (cam.clear == ClearMode::Gradient) {
                DrawGradient(vp, cam.clearColor, cam.clearColorBottom);
                program = nullptr;
                bound = nullptr;
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
                glActiveTexture(GL_TEXTURE0);
            }
        }
        if (r == runScratch.size()) break;
        const DrawRun& run = runScratch[r];
        const MaterialDesc& m = *run.material;
        render_detail::LitProgram* p = LitProgramFor(LitVariant(run, frame));
        if (p == nullptr) continue;
        if (p != program) {
            program = p;
            bound = nullptr;
            glUseProgram(p->id);
            SetPassUniforms(*p, frame, cam, viewProj);
        }
        if (run.bake != nullptr) {
            bound = nullptr;  // its textures are the bake's, not the material's
            ApplyMaterialState(m);
            SetMaterialUniforms(*p, m);
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, run.bake->dark);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, run.bake->lit);
        } else if (&m != bound) {
            bound = &m;
            ApplyMaterialState(m);
            SetMaterialUniforms(*p, m);
            glBindTexture(GL_TEXTURE_2D, TextureId(m.texture));
        }
        BindInstanceAttributes(*run.mesh, run.first);
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(run.mesh->indexCount / 3) * run.count;
        stats.instances += static_cast<int>(run.count);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace eng
