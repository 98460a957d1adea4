// Partial redraws. The window's picture is drawn straight into its back buffer when that keeps the last
// frame across swaps, else into a target of the renderer's own that is copied to the window every
// frame (a full-screen copy costs software GL a few milliseconds). When the screen size, the cameras and
// the lights are as they were for the last frame and no resource was let go, only the part of the screen
// that changed is drawn again: the box, as each camera sees it, of every item that moved, changed, came or
// went (where it was and where it is), of its contact shadow, of live particles, of every sprite quad that
// changed, and of what shows a texture region or a material that changed. On software GL a frame costs
// the pixels it shades: a stone sliding across a still board costs its own few thousand pixels, not the
// screen's million.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/render/particles.h"
#include "engine/render/render_log.h"
#include "engine/render/renderer_impl.h"

namespace eng {

using render_detail::ContactInstance;
using render_detail::GpuMesh;
using render_detail::GpuTexture;

namespace {

// More pixel changes than this between two frames (a texture streamed every frame) draw all of it.
constexpr size_t kMaxPixelChanges = 64;
// Rasterisation rounds to pixel centres; a little slack keeps a shape's edge pixels inside.
constexpr float kSlackPixels = 2.0f;

// A screen box in pixels, origin bottom-left, that grows as shapes are added to it.
struct Damage {
    glm::vec2 lo{1e30f}, hi{-1e30f};
    void Add(glm::vec2 a, glm::vec2 b) {
        lo = glm::min(lo, a);
        hi = glm::max(hi, b);
    }
    [[nodiscard]] bool Empty() const { return lo.x > hi.x || lo.y > hi.y; }
};

struct View {
    glm::mat4 viewProj;
    glm::ivec4 vp;  // x, y, w, h
    uint32_t cullingMask;
};

// Adds where `n` world points land on screen, within the camera's viewport. A point at or behind the
// eye plane may land anywhere: the whole viewport then.
void AddPoints(Damage& d, const View& v, const glm::vec3* pts, int n) {
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (int i = 0; i < n; ++i) {
        const glm::vec4 c = v.viewProj * glm::vec4(pts[i], 1.0f);
        if (c.w <= 1e-4f) {
            lo = glm::vec2(-1);
            hi = glm::vec2(1);
            break;
        }
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    lo = glm::clamp(lo, glm::vec2(-1), glm::vec2(1));
    hi = glm::clamp(hi, glm::vec2(-1), glm::vec2(1));
    if (lo.x > hi.x || lo.y > hi.y) return;
    const glm::vec2 origin(v.vp.x, v.vp.y), size(v.vp.z, v.vp.w);
    d.Add(origin + (lo * 0.5f + 0.5f) * size, origin + (hi * 0.5f + 0.5f) * size);
}

void AddBox(Damage& d, const View& v, glm::vec3 mn, glm::vec3 mx) {
    glm::vec3 pts[8];
    for (int i = 0; i < 8; ++i) pts[i] = render_detail::BoxCorner(mn, mx, i);
    AddPoints(d, v, pts, 8);
}

void AddItem(Damage& d, const View& v, const GpuMesh& mesh, const DrawItem& item) {
    glm::vec3 pts[8];
    for (int i = 0; i < 8; ++i)
        pts[i] = glm::vec3(item.world *
                           glm::vec4(render_detail::BoxCorner(mesh.boundsMin, mesh.boundsMax, i), 1.0f));
    AddPoints(d, v, pts, 8);
}

void AddContact(Damage& d, const View& v, const ContactInstance& c) {
    const glm::vec3 pts[4] = {{c.quad.x, c.shape.z, c.quad.y},
                              {c.quad.z, c.shape.z, c.quad.y},
                              {c.quad.x, c.shape.z, c.quad.w},
                              {c.quad.z, c.shape.z, c.quad.w}};
    AddPoints(d, v, pts, 4);
}

void AddQuad(Damage& d, const SpriteQuad& q) {
    glm::vec2 lo = q.corners[0], hi = q.corners[0];
    for (const glm::vec2& c : q.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    if (q.scissor) {
        lo = glm::max(lo, glm::vec2(q.scissor->x, q.scissor->y));
        hi = glm::min(hi, glm::vec2(q.scissor->x + q.scissor->width, q.scissor->y + q.scissor->height));
        if (lo.x > hi.x || lo.y > hi.y) return;
    }
    d.Add(lo, hi);
}

bool SameContact(const ContactInstance& a, const ContactInstance& b) {
    return a.quad == b.quad && a.segment == b.segment && a.shape == b.shape && a.shade == b.shade;
}

// The contact shadow of item `index` in a list sorted by item index, or null.
const ContactInstance* ContactOfItem(const std::vector<render_detail::ItemContact>& list, uint32_t index) {
    auto it = std::lower_bound(list.begin(), list.end(), index,
                               [](const render_detail::ItemContact& c, uint32_t i) { return c.item < i; });
    return it != list.end() && it->item == index ? &it->shadow : nullptr;
}

// Grow the head two lists share, or their tail, within what the other has not taken; items are
// compared by `same`.
template <class T, class Same>
void GrowHead(const std::vector<T>& a, const std::vector<T>& b, size_t& head, size_t tail, Same same) {
    while (head + tail < a.size() && head + tail < b.size() && same(a[head], b[head])) ++head;
}
template <class T, class Same>
void GrowTail(const std::vector<T>& a, const std::vector<T>& b, size_t head, size_t& tail, Same same) {
    while (head + tail < a.size() && head + tail < b.size() &&
           same(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
        ++tail;
}
constexpr auto kEqual = [](const auto& x, const auto& y) { return x == y; };

void AddSprites(Damage& d, const std::vector<SpriteQuad>& before, const std::vector<SpriteQuad>& now) {
    if (before.size() == now.size()) {
        for (size_t i = 0; i < now.size(); ++i) {
            if (before[i] == now[i]) continue;
            AddQuad(d, before[i]);
            AddQuad(d, now[i]);
        }
        return;
    }
    // Quads came or went: what lies between the common head and the common tail changed.
    size_t head = 0, tail = 0;
    GrowHead(before, now, head, tail, kEqual);
    GrowTail(before, now, head, tail, kEqual);
    for (size_t i = head; i < before.size() - tail; ++i) AddQuad(d, before[i]);
    for (size_t i = head; i < now.size() - tail; ++i) AddQuad(d, now[i]);
}

}  // namespace

void Renderer::Impl::FindParticleBounds(const FrameDesc& frame) {
    particleBounds.clear();
    for (const ParticleEmitter* e : frame.particles) {
        if (e == nullptr || e->Particles().empty()) continue;
        render_detail::ParticleBounds b{glm::vec3(1e30f), glm::vec3(-1e30f), e->layer};
        for (const Particle& p : e->Particles()) {
            const ParticleSample s = e->Sample(p);
            if (s.size <= 0 || s.color.a <= 0) continue;
            // The quad's corners lie within 0.71 of its size from its centre.
            b.min = glm::min(b.min, s.position - glm::vec3(s.size));
            b.max = glm::max(b.max, s.position + glm::vec3(s.size));
        }
        if (b.min.x <= b.max.x) particleBounds.push_back(b);
    }
}

namespace {

// Pairs the items of two frames: the lists share a head and a tail, found first among items that stayed
// exactly as they were and then grown over items of the same kind (mesh and material) that may have
// moved; an item between them (one that came or went) has no partner.
struct Alignment {
    size_t head = 0, tail = 0, before = 0, now = 0;
    [[nodiscard]] std::optional<size_t> Before(size_t i) const {
        if (i < head) return i;
        if (i >= now - tail) return i - now + before;
        return std::nullopt;
    }
    [[nodiscard]] bool Paired(size_t beforeIndex) const {
        return beforeIndex < head || beforeIndex >= before - tail;
    }
};

Alignment Align(const std::vector<DrawItem>& before, const std::vector<DrawItem>& now) {
    Alignment a{0, 0, before.size(), now.size()};
    if (before.size() == now.size()) {
        a.head = now.size();
        return a;
    }
    GrowHead(before, now, a.head, a.tail, kEqual);
    GrowTail(before, now, a.head, a.tail, kEqual);
    auto sameKind = [](const DrawItem& x, const DrawItem& y) {
        return x.mesh == y.mesh && x.material == y.material;
    };
    GrowTail(before, now, a.head, a.tail, sameKind);
    GrowHead(before, now, a.head, a.tail, sameKind);
    return a;
}

// Whether the texels a quad reads (its uvs' box, a texel wider for filtering) meet `r` (x, y, w, h in
// texels) of a texture `size` texels large. Rows are tried both ways up.
bool ReadsRegion(const SpriteQuad& q, glm::ivec2 size, glm::ivec4 r) {
    glm::vec2 lo = q.uvs[0], hi = q.uvs[0];
    for (const glm::vec2& uv : q.uvs) {
        lo = glm::min(lo, uv);
        hi = glm::max(hi, uv);
    }
    const glm::vec2 s(size);
    lo = lo * s - 1.0f;
    hi = hi * s + 1.0f;
    auto meets = [&](float y0, float y1) { return lo.x < r.x + r.z && hi.x > r.x && lo.y < y1 && hi.y > y0; };
    return meets(static_cast<float>(r.y), static_cast<float>(r.y + r.w)) ||
           meets(s.y - static_cast<float>(r.y + r.w), s.y - static_cast<float>(r.y));
}

}  // namespace

bool Renderer::Impl::FindDamage(const FrameDesc& frame, glm::ivec4& rect) {
    const Shown& s = shown;
    if (!s.valid || s.screen != frame.screenSize || s.releases != releasedResources ||
        pixelChanges.size() > kMaxPixelChanges || !(s.lighting == frame.lighting) ||
        s.cameras != frame.cameras || s.sprites.size() != frame.sprites.size() || stats.shadowMapUpdated ||
        s.shadowMap != shadowValid)  // a shadow from the map falls anywhere, and it came or went
        return false;
    std::vector<View> views;
    for (const CameraDesc& cam : frame.cameras) {
        if (!cam.target.IsNull()) return false;  // what it draws may be shown anywhere
        const glm::ivec4 vp = ViewportPixels(cam, frame.screenSize);
        if (vp.z <= 0 || vp.w <= 0) continue;
        views.push_back(
            {ProjectionMatrix(cam, static_cast<float>(vp.z) / vp.w) * ViewMatrix(cam), vp, cam.cullingMask});
    }
    auto seenBy = [](const View& v, uint32_t layer) {
        return layer <= 31 && (v.cullingMask & (1u << layer));
    };

    Damage d;
    // An item where it is or was, and its contact shadow.
    auto addItem = [&](const DrawItem& item, const ContactInstance* shadow) {
        const GpuMesh* mesh = meshes.Get(item.mesh);
        for (const View& v : views) {
            if (!seenBy(v, item.layer)) continue;
            if (mesh != nullptr) AddItem(d, v, *mesh, item);
            if (shadow != nullptr) AddContact(d, v, *shadow);
        }
    };
    const Alignment align = Align(s.items, frame.items);
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& is = frame.items[i];
        const std::optional<size_t> j = align.Before(i);
        if (j && s.items[*j] == is) continue;
        addItem(is, ContactOfItem(contacts, static_cast<uint32_t>(i)));
        if (j) addItem(s.items[*j], ContactOfItem(s.contacts, static_cast<uint32_t>(*j)));
    }
    for (size_t j = 0; j < s.items.size(); ++j)
        if (!align.Paired(j)) addItem(s.items[j], ContactOfItem(s.contacts, static_cast<uint32_t>(j)));
    // An unchanged item's shadow changes only with its surface, whose box holds it.
    for (const render_detail::ItemContact& c : contacts) {
        const std::optional<size_t> j = align.Before(c.item);
        const ContactInstance* was = j ? ContactOfItem(s.contacts, static_cast<uint32_t>(*j)) : nullptr;
        if (was != nullptr && SameContact(*was, c.shadow)) continue;
        for (const View& v : views)
            if (seenBy(v, frame.items[c.item].layer)) AddContact(d, v, c.shadow);
    }
    // Pixels of a texture or a material that changed since: what shows them.
    for (const render_detail::PixelChange& c : pixelChanges) {
        for (const DrawItem& item : frame.items) {
            const MaterialDesc* m = materials.Get(item.material);
            if (m != nullptr &&
                (item.material == c.material || (!c.texture.IsNull() && m->texture == c.texture)))
                addItem(item, nullptr);
        }
        const GpuTexture* t = c.texture.IsNull() ? nullptr : textures.Get(c.texture);
        if (t == nullptr) continue;
        for (const SpriteBatch* b : frame.sprites) {
            if (b == nullptr) continue;
            for (const SpriteQuad& q : b->Quads())
                if (q.texture == c.texture && ReadsRegion(q, {t->width, t->height}, c.region)) AddQuad(d, q);
        }
    }
    for (const std::vector<render_detail::ParticleBounds>* list :
         {&s.particles, &std::as_const(particleBounds)})
        for (const render_detail::ParticleBounds& b : *list)
            for (const View& v : views)
                if (seenBy(v, b.layer)) AddBox(d, v, b.min, b.max);
    for (size_t b = 0; b < frame.sprites.size(); ++b) {
        static const std::vector<SpriteQuad> kNone;
        AddSprites(d, s.sprites[b], frame.sprites[b] ? frame.sprites[b]->Quads() : kNone);
    }

    if (d.Empty()) {
        rect = {0, 0, 0, 0};
        return true;
    }
    const glm::vec2 screen(frame.screenSize);
    const glm::vec2 lo = glm::clamp(glm::floor(d.lo - kSlackPixels), glm::vec2(0), screen);
    const glm::vec2 hi = glm::clamp(glm::ceil(d.hi + kSlackPixels), glm::vec2(0), screen);
    rect = glm::ivec4(lo, hi - lo);
    return true;
}

void Renderer::Impl::KeepShown(const FrameDesc& frame) {
    shown.valid = screenFbo != 0 || windowKeepsPicture;
    shown.screen = frame.screenSize;
    shown.releases = releasedResources;
    shown.shadowMap = shadowValid;
    pixelChanges.clear();
    shown.lighting = frame.lighting;
    shown.cameras = frame.cameras;
    shown.items = frame.items;
    shown.contacts.swap(contacts);
    shown.particles.swap(particleBounds);
    shown.sprites.resize(frame.sprites.size());
    for (size_t i = 0; i < frame.sprites.size(); ++i) {
        if (frame.sprites[i]) {
            shown.sprites[i] = frame.sprites[i]->Quads();
        } else {
            shown.sprites[i].clear();
        }
    }
}

bool Renderer::Impl::EnsureScreenTarget(glm::ivec2 size) {
    if (screenTargetFailed || size.x <= 0 || size.y <= 0) return false;
    if (screenFbo != 0 && screenTargetSize == size) return true;
    DropScreenTarget();
    // A multisampled window cannot take a copy from a single-sampled target.
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples > 0) {
        screenTargetFailed = true;
        return false;
    }
    glGenTextures(1, &screenColor);
    glBindTexture(GL_TEXTURE_2D, screenColor);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &screenDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &screenFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        render_detail::Log(
            render_detail::Level::Warning, "screen_target.incomplete",
            "drawing straight to the window: framebuffer incomplete " + std::to_string(status));
        DropScreenTarget();
        screenTargetFailed = true;
        return false;
    }
    screenTargetSize = size;
    return true;
}

void Renderer::Impl::DropScreenTarget() {
    if (screenFbo != 0) glDeleteFramebuffers(1, &screenFbo);
    if (screenDepth != 0) glDeleteRenderbuffers(1, &screenDepth);
    if (screenColor != 0) glDeleteTextures(1, &screenColor);
    screenFbo = screenDepth = screenColor = 0;
    screenTargetSize = {0, 0};
    shown.valid = false;
}

void Renderer::Impl::PresentScreenTarget() {
    glDisable(GL_SCISSOR_TEST);  // a copy obeys the scissor
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screenTargetSize.x, screenTargetSize.y, 0, 0, screenTargetSize.x,
                      screenTargetSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
