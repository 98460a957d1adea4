/*
 * Gathers the registered cameras, lights, meshes, particle systems and sprite sources into one
 * FrameDesc and hands it to the Renderer. OnRender builds the frame, compares it with the copy
 * kept by KeepShown, and skips drawing when nothing has changed. Components are held through
 * handles, so destroyed ones are pruned rather than unregistered. Named meshes and materials are
 * resolved while the frame is built, and materials made on demand are released after a scene
 * unload. Without a renderer the system still prunes its lists and answers screenshot requests
 * with failure.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/heap.h"
#include "engine/core/log.h"
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

// Components register on every enable, so the search stops one that was disabled and enabled again
// from being listed, and drawn, twice.
template <class T>
void AddOnce(std::vector<Handle<T>>& list, T& item) {
    Handle<T> h(&item);
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

template <class T>
void PruneDead(std::vector<Handle<T>>& list) {
    std::erase_if(list, [](const Handle<T>& h) { return !h.IsValid(); });
}

}  // namespace

RenderSystem::RenderSystem(Renderer* renderer) : renderer_(renderer) {
    // After the UI (order 50) has built its draw list for this frame.
    order = 100;
    // Without a renderer no built-in meshes or materials are made, and code further down has to
    // test renderer_ before using it.
    if (renderer_ == nullptr) return;
    meshes_["Cube"] = renderer_->CreateMesh(MakeBox());
    meshes_["Sphere"] = renderer_->CreateMesh(MakeSphere());
    meshes_["Plane"] = renderer_->CreateMesh(MakePlane({.size = {10, 10}}));
    meshes_["Cylinder"] = renderer_->CreateMesh(MakeCylinder({.radius = 0.5f, .height = 2.0f, .bevel = 0}));
    materials_["Default"] = renderer_->CreateMaterial({});
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e != nullptr ? e->GetSubsystem<RenderSystem>() : nullptr;
}

// Falls back to the screen size for a null target, for a missing renderer, and when the texture
// reports no width.
glm::ivec2 RenderSystem::TargetSize(RenderTextureHandle target) const {
    if (target.IsNull() || renderer_ == nullptr) return screen_;
    const glm::ivec2 s = renderer_->TextureSize(renderer_->ColorTexture(target));
    return s.x > 0 ? s : screen_;
}

MeshHandle RenderSystem::FindMesh(const std::string& name) const {
    auto it = meshes_.find(name);
    return it != meshes_.end() ? it->second : MeshHandle{};
}

// Looks in the registry first and runs a maker only on a miss. A maker that returns a null handle
// is not remembered, so the next lookup calls it again.
MaterialHandle RenderSystem::FindMaterial(const std::string& name) const {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    auto maker = makers_.find(name);
    if (maker == makers_.end() || renderer_ == nullptr) return {};
    const MaterialHandle made = maker->second(*renderer_);
    if (made.IsNull()) return {};
    materials_[name] = made;
    // This second entry marks the material as one ReleaseIdleMaterials may destroy. The maker
    // itself stays registered, so a released material can be made again when its name is next
    // looked up.
    madeOnDemand_[name] = made;
    return made;
}

void RenderSystem::RegisterMaterialOnDemand(const std::string& name, MaterialMaker make) {
    makers_[name] = std::move(make);
}

// Destroys on-demand materials whose name no registered MeshRenderer carries. Disabled renderers
// count as users too, and materials registered in other ways are left alone.
void RenderSystem::ReleaseIdleMaterials() {
    if (renderer_ == nullptr || madeOnDemand_.empty()) return;
    std::vector<std::string> named;
    for (const auto& h : renderers_)
        if (const MeshRenderer* m = h.Get()) named.push_back(m->materialName);
    for (auto it = madeOnDemand_.begin(); it != madeOnDemand_.end();) {
        if (std::find(named.begin(), named.end(), it->first) != named.end()) {
            ++it;
            continue;
        }
        // The texture handle has to be read before the material is destroyed. The texture goes
        // with its material, so a maker's texture must not be used elsewhere; the renderer's
        // shared white texture is spared.
        if (std::optional<MaterialDesc> desc = renderer_->GetMaterial(it->second);
            desc && !desc->texture.IsNull() && desc->texture != renderer_->WhiteTexture())
            renderer_->DestroyTexture(desc->texture);
        renderer_->DestroyMaterial(it->second);
        materials_.erase(it->first);
        it = madeOnDemand_.erase(it);
    }
}

void RenderSystem::OnEndFrame() {
    Engine* e = Engine::CurrentOrNull();
    // Comparing counters means the name scan and the heap release run once after scenes unload
    // instead of every frame; several unloads between two checks are handled together.
    if (e == nullptr || e->sceneUnloadCount() == seenSceneUnloads_) return;
    seenSceneUnloads_ = e->sceneUnloadCount();
    Prune();
    ReleaseIdleMaterials();
    ReleaseFreeHeap(0);
}

int RenderSystem::AddSpriteSource(SpriteSource source) {
    // Ids only count up, so removing an old id cannot hit a source added later.
    const int id = nextSpriteSource_++;
    spriteSources_[id] = std::move(source);
    return id;
}

void RenderSystem::RemoveSpriteSource(int id) { spriteSources_.erase(id); }

// Only queues the request: the file is written in OnRender after the next drawn frame, and done is
// called from there.
void RenderSystem::RequestScreenshot(const std::string& path, std::function<void(bool)> done) {
    shots_.push_back({path, std::move(done)});
}

void RenderSystem::Register(Camera& c) { AddOnce(cameras_, c); }
void RenderSystem::Register(Light& l) { AddOnce(lights_, l); }
void RenderSystem::Register(MeshRenderer& m) { AddOnce(renderers_, m); }
void RenderSystem::Register(ParticleSystem& p) { AddOnce(particles_, p); }

void RenderSystem::Prune() {
    PruneDead(cameras_);
    PruneDead(lights_);
    PruneDead(renderers_);
    PruneDead(particles_);
}

// Prefers the first active camera tagged MainCamera, then the first active one in registration
// order; returns null when none is active.
Camera* RenderSystem::MainCamera() const {
    Camera* first = nullptr;
    for (const auto& h : cameras_) {
        Camera* c = h.Get();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (first == nullptr) first = c;
    }
    return first;
}

void RenderSystem::BuildFrame() {
    Prune();
    frame_.Clear();
    frame_.screenSize = screen_;

    for (const auto& h : cameras_) {
        Camera* c = h.Get();
        if (c != nullptr && c->isActiveAndEnabled()) frame_.cameras.push_back(c->Desc());
    }

    // Lights: the first shadowed one is the key (else the first), the next one the fill.
    std::vector<Light*> lights;
    for (const auto& h : lights_) {
        Light* l = h.Get();
        if (l != nullptr && l->isActiveAndEnabled()) lights.push_back(l);
    }
    // The partition must be stable to keep registration order within each group: unshadowed A,
    // shadowed B, unshadowed C becomes B, A, C, so B is the key and A the fill, while C is not
    // used.
    std::stable_partition(lights.begin(), lights.end(), [](const Light* l) { return l->shadows; });
    LightingDesc& L = frame_.lighting;
    L.ambientColor = settings.ambientColor;
    L.poolCentre = settings.poolCentre;
    L.poolInner = settings.poolInner;
    L.poolOuter = settings.poolOuter;
    L.poolFloor = settings.poolFloor;
    L.exposure = settings.exposure;
    L.shoulder = settings.shoulder;
    L.shadow.mapSize = settings.shadowMapSize;
    L.shadow.filterTaps = settings.shadowFilterTaps;
    if (lights.empty()) {
        // Black key and fill colours leave the ambient light and the pool settings in force.
        L.keyColor = Vec3(0.0f);
        L.fillColor = Vec3(0.0f);
        L.shadow.enabled = false;
    } else {
        const Light& key = *lights[0];
        L.keyDirection = key.Direction();
        L.keyColor = Vec3(key.color) * key.intensity;
        L.shadow.enabled = key.shadows;
        L.shadow.strength = key.shadowStrength;
        L.shadow.radius = key.shadowRadius;
        L.shadow.centre = key.shadowCentre;
        L.shadow.softness = key.shadowSoftness;
        if (lights.size() > 1) {
            L.fillDirection = lights[1]->Direction();
            L.fillColor = Vec3(lights[1]->color) * lights[1]->intensity;
        } else {
            L.fillColor = Vec3(0.0f);
        }
    }

    for (const auto& h : renderers_) {
        MeshRenderer* m = h.Get();
        if (m == nullptr || !m->isActiveAndEnabled()) continue;
        DrawItem item;
        // A handle set directly wins over the name. Names are looked up again for each frame, so
        // an object starts to draw as soon as its name is registered.
        item.mesh = !m->mesh.IsNull() ? m->mesh : FindMesh(m->meshName);
        item.material = !m->material.IsNull() ? m->material : FindMaterial(m->materialName);
        if (item.mesh.IsNull() || item.material.IsNull()) {
            // A name that never resolves is a data error: say so once per name, then skip it quietly.
            const std::string key = m->meshName + "|" + m->materialName;
            // The key joins both names, so objects with the same pair share one warning;
            // operator[] inserts false for a pair not seen before.
            if (renderer_ != nullptr && !warnedNames_[key]) {
                warnedNames_[key] = true;
                Log::Warning("render.mesh_renderer.unresolved: " + m->gameObject()->name +
                             " has no mesh or material ('" + m->meshName + "', '" + m->materialName + "')");
            }
            continue;
        }
        item.world = m->transform().localToWorldMatrix();
        item.tint = m->color;
        item.castShadow = m->castShadows;
        item.receiveShadow = m->receiveShadows;
        item.bakedLighting = m->bakedLighting;
        item.contactShadow = m->contactShadow;
        item.contactSurface = m->contactSurface;
        item.layer = static_cast<uint32_t>(std::clamp(m->gameObject()->layer, 0, 31));
        frame_.items.push_back(item);
    }

    // The frame holds pointers to the emitters and sprite batches, not copies, so these must stay
    // alive until the frame has been rendered.
    for (const auto& h : particles_) {
        ParticleSystem* p = h.Get();
        if (p != nullptr && p->isActiveAndEnabled() && p->Emitter() != nullptr)
            frame_.particles.push_back(p->Emitter());
    }

    for (const auto& [id, source] : spriteSources_) {
        if (const SpriteBatch* b = source ? source() : nullptr) frame_.sprites.push_back(b);
    }
}

// With a renderer this is the frame OnRender built last. Without one, each call rebuilds the same
// frame_ object, so a reference from an earlier call sees the new contents.
const FrameDesc& RenderSystem::LastFrame() const {
    // Headless runs skip building frames nobody draws; a reader gets one built now.
    if (renderer_ == nullptr) const_cast<RenderSystem*>(this)->BuildFrame();
    return frame_;
}

namespace {
constexpr double kRefreshSeconds = 2.0;
constexpr int kHeapReleaseFrames = 30;
constexpr size_t kHeapReleaseMinBytes = size_t{1} << 20;

// Unscaled time keeps the periodic refresh going while game time is slowed or paused.
double UnscaledNow() {
    Engine* e = Engine::CurrentOrNull();
    return e != nullptr ? e->clock().unscaledTime : 0.0;
}
}  // namespace

// Decides whether the picture on screen can stand. It needs a renderer, and runs after BuildFrame
// so that frame_ is current. A new content generation forces a redraw even when both descriptions
// are equal.
bool RenderSystem::SameAsShown() const {
    if (!hasShown_ || renderer_->ContentGeneration() != shownGeneration_) return false;
    if (UnscaledNow() - shownAt_ >= kRefreshSeconds) return false;
    if (frame_.screenSize != shown_.screenSize || !(frame_.lighting == shown_.lighting) ||
        frame_.cameras != shown_.cameras || frame_.items != shown_.items ||
        frame_.particles != shown_.particles || frame_.sprites.size() != shownSprites_.size())
        return false;
    // Live particles move every frame.
    for (const ParticleEmitter* p : frame_.particles)
        if (p != nullptr && !p->Particles().empty()) return false;
    // Batches are compared by their quads, because the same batch object may have been refilled.
    // The size check above keeps the index within shownSprites_.
    for (size_t i = 0; i < frame_.sprites.size(); ++i)
        if (frame_.sprites[i]->Quads() != shownSprites_[i]) return false;
    return true;
}

// Copies the quads themselves, since a kept batch pointer would later be compared with its own
// changed contents. Called only after a real render, so shownAt_ is the time of the last drawn
// frame.
void RenderSystem::KeepShown() {
    shown_.screenSize = frame_.screenSize;
    shown_.lighting = frame_.lighting;
    shown_.cameras = frame_.cameras;
    shown_.items = frame_.items;
    shown_.particles = frame_.particles;
    shownSprites_.resize(frame_.sprites.size());
    for (size_t i = 0; i < frame_.sprites.size(); ++i) shownSprites_[i] = frame_.sprites[i]->Quads();
    shownGeneration_ = renderer_->ContentGeneration();
    shownAt_ = UnscaledNow();
    hasShown_ = true;
}

void RenderSystem::OnRender() {
    lastReused_ = false;
    if (renderer_ == nullptr) {
        // What BuildFrame would have done: the lists do not keep dead entries. A handle dies only with a
        // destroy, which moves the structure version on, so an unchanged version has nothing to drop.
        const Engine* e = Engine::CurrentOrNull();
        // The all-ones value stands in when there is no engine; in that case Prune runs every
        // time.
        const uint64_t version = e ? e->structureVersion() : ~uint64_t{0};
        if (!e || version != prunedVersion_) Prune();
        prunedVersion_ = version;
        for (Shot& s : shots_) {
            Log::Warning("render.screenshot.no_renderer: cannot save " + s.path + " without a renderer");
            if (s.done) s.done(false);
        }
        shots_.clear();
        return;
    }
    BuildFrame();
    // A waiting screenshot forces a real render, even if the frame is unchanged.
    if (reuseFrames && shots_.empty() && SameAsShown()) {
        lastReused_ = true;
        ++framesReused_;
        return;
    }
    // Now and then all of the window, whatever changed: a picture the platform lost heals.
    if (hasShown_ && UnscaledNow() - shownAt_ >= kRefreshSeconds) renderer_->RedrawWholeWindow();
    renderer_->Render(frame_);
    ++framesRendered_;
    // The driver compiles shaders as they are first drawn and frees most of what that took; half a
    // second later, whatever lies free goes back.
    if (++framesSinceHeapRelease_ >= kHeapReleaseFrames) {
        // Only rendered frames are counted, so reused ones do not bring the next release closer.
        framesSinceHeapRelease_ = 0;
        ReleaseFreeHeap(kHeapReleaseMinBytes);
    }
    KeepShown();
    for (Shot& s : shots_) {
        const bool ok = renderer_->SaveScreenshot(s.path, screen_);
        if (s.done) s.done(ok);
    }
    shots_.clear();
}

RenderSystem& InstallRender(Engine& engine, Renderer* renderer) {
    // A second call returns the existing subsystem and ignores its renderer argument, so component
    // types and the dump section are registered once.
    if (auto* s = engine.GetSubsystem<RenderSystem>()) return *s;
    ComponentTypes::Register<Camera>();
    ComponentTypes::Register<Light>();
    ComponentTypes::Register<MeshRenderer>();
    ComponentTypes::Register<ParticleSystem>();
    RenderSystem& rs = engine.AddSubsystem<RenderSystem>(renderer);
    // The lambda keeps a reference to the subsystem, so the section must not be dumped after the
    // subsystem is gone.
    engine.AddDumpSection("render", [&rs] {
        return Json{{"framesRendered", rs.FramesRendered()}, {"framesReused", rs.FramesReused()}};
    });
    return rs;
}

}  // namespace eng
