/*
 * Runs one engine context: it owns the objects, subsystems, routines and handle registry, and
 * RunFrame drives them through a fixed order of phases. Components sit in per-hook lists that are
 * walked by index and may contain empty slots. Destruction is mostly queued during the frame and
 * carried out in EndFrame, which then closes the gaps. The global g_current names the context that
 * handles, Time and Rand work on; code that enters an engine sets it and puts the old value back.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/engine_core.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
}

// An id is looked up in whichever engine is current, so it only has meaning while its own engine
// is. Without a context it resolves to null.
Object* ResolveHandle(HandleId id) {
    Engine* e = g_current;
    return e ? EngineCore::Resolve(*e, id) : nullptr;
}

// For callers that can't go on without an engine; those that can should use CurrentOrNull and test
// the result.
Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("engine: no engine context");
        std::abort();
    }
    return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

// Makes itself current before building the settings and resource root, and remembers the former
// context so that engines can nest.
Engine::Engine(const EngineDesc& desc) : random_(desc.seed), seed_(desc.seed) {
    previous_ = g_current;
    g_current = this;
    settings_ = std::make_unique<Settings>(desc.dataDir);
    resourceDir_ = desc.resourceDir.empty() ? Resources::FindDefaultRoot() : desc.resourceDir;
}

Engine::~Engine() {
    // Scene objects first (OnDisable/OnDestroy), then prefab assets, with this context still current.
    Engine* saved = g_current;
    g_current = this;
    for (auto& r : routines_) r->stopped = true;
    // The size is read again on each pass, so objects appended by teardown callbacks are visited
    // too. Only objects without a parent are started from here.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* g = objects_[i].get();
        if (g && !g->transform_.parent_) DestroyNow(g);
    }
    routines_.clear();
    // Subsystems go after the scene teardown so that OnDestroy code can still reach them. The two
    // lookup tables hold plain pointers into this list and are emptied right after it.
    subsystems_.clear();
    subsystemsByType_.clear();
    subsystemsByInfo_.clear();
    objects_.clear();
    // If this engine was the current one, the context before it returns. If another was current,
    // say B while the outer A is destroyed, B stays current.
    g_current = saved == this ? previous_ : saved;
}

// subsystems_ owns the object and the two tables only point to it, which is why the pointer is
// taken before the move. Adding a type again redirects its lookups to the new instance.
void Engine::AddSubsystemImpl(const std::type_info& t, std::unique_ptr<Subsystem> s) {
    subsystemsByType_[std::type_index(t)] = s.get();
    bool known = false;
    for (auto& [info, sub] : subsystemsByInfo_)
        if (std::type_index(*info) == std::type_index(t)) {
            sub = s.get();
            known = true;
        }
    if (!known) subsystemsByInfo_.emplace_back(&t, s.get());
    subsystems_.push_back(std::move(s));
    // The stable sort keeps subsystems of equal order in the order they were added, and every
    // frame phase follows that sequence.
    std::stable_sort(subsystems_.begin(), subsystems_.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
}

// ---- handle registry ----
Object* Engine::Resolve(HandleId id) const {
    // A dying object already counts as gone for handle users, although its slot still holds the
    // pointer. EndFrame needs that pointer and therefore reads the slot itself.
    const HandleSlot* s = handles_.Get(id);
    return s && !s->dying ? s->obj : nullptr;
}

HandleId Engine::RegisterObject(Object* o) { return handles_.Add({o, false}); }

// Stale handles to the slot never resolve again.
void Engine::UnregisterObject(HandleId id) { handles_.Remove(id); }

void Engine::MarkDying(HandleId id) {
    if (HandleSlot* s = handles_.Get(id)) s->dying = true;
}
// An id without a slot counts as dying, so callers needn't tell "being destroyed" from "already
// gone".
bool Engine::IsDying(HandleId id) const {
    const HandleSlot* s = handles_.Get(id);
    return !s || s->dying;
}

// ---- frame loop ----
void Engine::RunFrame(float unscaledDt) {
    Engine* saved = g_current;
    g_current = this;
    // 1. platform events -> input
    for (auto& s : subsystems_) s->OnBeginFrame();
    // 2. time
    float dt = std::clamp(unscaledDt, 0.0f, Clock::kMaxDelta);
    // All clocks move by the clamped dt, so a long stall advances them by kMaxDelta at most. With
    // dt 0.02 and timeScale 0.5, deltaTime is 0.01 while unscaledTime gains the full 0.02.
    clock_.frameCount++;
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.unscaledTime += dt;
    clock_.realtimeSinceStartup += dt;
    clock_.time += clock_.deltaTime;
    // 3. fixed steps
    FixedSteps();
    // 4. Start, Update
    StartAndUpdate();
    // 5. routines
    ResumeRoutines();
    // 6. tweens and other after-routine work
    for (auto& s : subsystems_) s->OnAfterRoutines();
    // 7. LateUpdate
    LateUpdate();
    // 8. render
    for (auto& s : subsystems_) s->OnRender();
    // 9. destroys, unloads, loads
    for (auto& s : subsystems_) s->OnEndFrame();
    // Comes after the subsystems' OnEndFrame, so they still see objects queued for destruction.
    // Scene loads follow last, and what they add waits for the next frame's StartAndUpdate.
    EndFrame();
    ProcessSceneLoads();
    g_current = saved;
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !quitRequested_; ++i) RunFrame(dt);
}
// Rounds to the nearest whole frame: 1 second at 0.03 is 33.3, so 33 frames run. dt must not be
// zero.
void Engine::RunSeconds(float seconds, float dt) {
    int n = static_cast<int>(seconds / dt + 0.5f);
    RunFrames(n, dt);
}
// The predicate is tested before the first frame, so a condition that already holds costs none,
// and once more at the limit. The limit counts unscaled time, so it also works while timeScale is
// 0; dt has to be positive for it to be reached.
bool Engine::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
    double end = clock_.unscaledTime + maxSeconds;
    while (!pred()) {
        if (clock_.unscaledTime >= end || quitRequested_) return pred();
        RunFrame(dt);
    }
    return true;
}

void Engine::FixedSteps() {
    if (clock_.timeScale <= 0.0f) return;
    // Accumulate scaled time; step in whole fixed steps so physics is frame-rate independent.
    const double step = clock_.fixedDeltaTime;
    // fixedTime chases the scaled time and the remainder carries over. With a step of 0.02, a
    // first frame of 0.05 runs two steps and leaves 0.01 for later. The tiny tolerance keeps
    // rounding from delaying a step that is exactly due, and the step must be positive for the
    // loop to end.
    while (clock_.fixedTime + step <= clock_.time + 1e-9) {
        clock_.fixedTime += step;
        // While this is set, Time::deltaTime returns the fixed step instead of the frame's delta.
        clock_.inFixedStep = true;
        std::vector<Component*>& fixed = hooked_[0];
        // The count is taken up front, so components added by a FixedUpdate wait for the next
        // step. Indexing stays valid if the list reallocates meanwhile, and the null test skips
        // emptied slots.
        size_t n = fixed.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixed[i];
            if (c && !c->dying_ && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        for (auto& s : subsystems_) s->OnFixedStep(static_cast<float>(step));
        ++clock_.fixedStepCount;
        clock_.inFixedStep = false;
    }
}

void Engine::StartAndUpdate() {
    // Start for every due component first (components added during Start start in the same pass).
    std::vector<Component*>& unstarted = hooked_[kUnstarted];
    bool anyStarted = false;
    // What makes a component due (added, awake, enabled, active, dying) moves the structure version: when
    // a pass found none due and nothing moved it since, the list still holds none (inactive or disabled
    // components wait there for a long time).
    const uint64_t versionBefore = structureVersion_;
    const bool quiet = versionBefore == quietStartVersion_;
    for (size_t i = 0; i < unstarted.size() && !quiet; ++i) {
        Component* c = unstarted[i];
        if (c && !c->dying_ && !c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
            // Set before the call, so any pass that meets this component again from within Start
            // skips it.
            c->started_ = true;
            anyStarted = true;
            c->Start();
        }
    }
    // Recorded only if nothing was started and the version stood still during the scan. After a
    // pass that started something, the next frame scans again.
    if (!quiet && !anyStarted && structureVersion_ == versionBefore) quietStartVersion_ = versionBefore;
    if (anyStarted) {
        // Started ones leave the list (the rest keep their order and learn their new places).
        size_t w = 0;
        // A list of started A, waiting B, an empty slot and waiting D becomes B, D with hook
        // indices 0 and 1. The stored index has to match the position, as other code finds the
        // entry by it.
        for (size_t i = 0; i < unstarted.size(); ++i)
            if (Component* c = unstarted[i]; c && !c->started_) {
                c->hookIndex_[kUnstarted] = static_cast<uint32_t>(w);
                unstarted[w++] = c;
            }
        unstarted.resize(w);
    }
    std::vector<Component*>& updating = hooked_[1];
    // Components hooked during this loop lie past n and get their first Update in a later frame,
    // after their Start.
    size_t n = updating.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updating[i];
        if (c && !c->dying_ && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

void Engine::LateUpdate() {
    // A component created during Update may already be in this list, but the started_ test holds
    // it back until its Start has run.
    std::vector<Component*>& late = hooked_[2];
    size_t n = late.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = late[i];
        if (c && !c->dying_ && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

// The order matters: due timed destroys feed the queues, draining those and unloading scenes
// empties list slots, and only then are the lists compacted.
void Engine::EndFrame() {
    // Timed destroys that came due.
    for (size_t i = 0; i < delayedDestroys_.size();) {
        // Due times are compared with scaled time, so a timeScale of 0 holds them back. An object
        // that is already gone resolves to null and its entry is simply dropped.
        if (delayedDestroys_[i].at <= clock_.time) {
            if (auto* g = dynamic_cast<GameObject*>(Resolve(delayedDestroys_[i].obj))) DestroyDeferred(g, 0);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Deferred destroys; OnDestroy of one may queue more.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is moved out before the walk because OnDisable and OnDestroy may queue more,
        // which would disturb an iteration over the member. The outer loop picks up the new
        // entries.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (HandleId id : comps) {
            // Resolve would return null for these dying components, so the slot is read directly.
            // An id whose slot is gone is skipped.
            const HandleSlot* slot = handles_.Get(id);
            if (!slot) continue;
            auto* c = static_cast<Component*>(slot->obj);
            GameObject* g = c->owner_;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            StopRoutines(c->id(), nullptr);
            if (c->awoken_) c->OnDestroy();
            auto& v = g->components_;
            auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
            // Delist needs the live component, so it runs before the erase drops the owner's
            // pointer. c must not be used after that.
            Delist(c);
            if (it != v.end()) v.erase(it);
            ++structureVersion_;
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (HandleId id : objs) {
            if (const HandleSlot* slot = handles_.Get(id)) DestroyNow(static_cast<GameObject*>(slot->obj));
        }
    }
    // Finished scene unloads.
    for (auto& [name, op] : pendingUnloads) {
        // The scene is matched by name and unloading flag, so a loaded scene of the same name is
        // not touched. The operation completes even if none matches, and its waiters go on.
        int id = -1;
        for (auto& r : scenes)
            if (r.name == name && r.unloading) id = r.id;
        if (id >= 0) UnloadSceneNow(id);
        op->Complete(true);
    }
    pendingUnloads.clear();
    // Drop finished routines and compact the order lists.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& r) { return (r->done || r->stopped) && !r->running; }),
                    routines_.end());
    // Slots were only emptied during the frame, which kept stored indices and running loops valid.
    // Now A, empty, B becomes A, B, and B's index changes from 2 to 1; each list keeps its order.
    if (needsCompact_) {
        size_t w = 0;
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]) {
                components_[i]->orderIndex_ = w;
                components_[w++] = components_[i];
            }
        components_.resize(w);
        for (int k = 0; k < 4; ++k) {
            std::vector<Component*>& list = hooked_[k];
            w = 0;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i]) {
                    list[i]->hookIndex_[k] = static_cast<uint32_t>(w);
                    list[w++] = list[i];
                }
            list.resize(w);
        }
        w = 0;
        for (size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]) {
                objects_[i]->orderIndex_ = w;
                objects_[w++] = std::move(objects_[i]);
            }
        objects_.resize(w);
        needsCompact_ = false;
    }
}

void Engine::NotifyQuit() {
    if (quitNotified_) return;
    // Set before the callbacks, so a repeated call, even from inside OnApplicationQuit, does
    // nothing.
    quitNotified_ = true;
    Engine* saved = g_current;
    g_current = this;
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && !c->dying_ && c->awoken_) c->OnApplicationQuit();
    g_current = saved;
}

// Applies no scene filter, so it also returns objects that SceneObjects leaves out because their
// scene id matches no loaded scene.
std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->dying_) out.push_back(o.get());
    return out;
}

// Within a scene, objects keep their order in objects_. A scene that is unloading but still loaded
// is included.
std::vector<GameObject*> Engine::SceneObjects() const {
    std::vector<GameObject*> out;
    // Loose objects (made while no scene was active) first, then each loaded scene.
    for (auto& o : objects_)
        if (o && !o->dying_ && o->sceneId_ == -1) out.push_back(o.get());
    for (auto& rec : scenes) {
        if (!rec.loaded) continue;
        for (auto& o : objects_)
            if (o && !o->dying_ && o->sceneId_ == rec.id) out.push_back(o.get());
    }
    return out;
}

int Engine::liveObjectCount() const {
    int n = 0;
    for (auto& o : objects_) n += (o && !o->dying_);
    return n;
}
int Engine::liveRoutineCount() const {
    int n = 0;
    for (auto& r : routines_) n += (!r->done && !r->stopped);
    return n;
}

namespace Time {
// Lets the same movement code run in Update and in FixedUpdate, as each gets the delta of the step
// it is in.
float deltaTime() {
    auto& c = Engine::Current().clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime; }
float time() { return static_cast<float>(Engine::Current().clock().time); }
float unscaledTime() { return static_cast<float>(Engine::Current().clock().unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(Engine::Current().clock().realtimeSinceStartup); }
float timeScale() { return Engine::Current().clock().timeScale; }
// Negative values become 0, which stops scaled time and the fixed steps while the unscaled clocks
// keep running. The frame's deltaTime is already computed, so it changes from the next RunFrame
// on.
void SetTimeScale(float s) { Engine::Current().clock().timeScale = s < 0 ? 0 : s; }
float fixedDeltaTime() {
    // Inside a fixed step the frame's delta is the fixed step, as physics code expects.
    return Engine::Current().clock().fixedDeltaTime;
}
long long frameCount() { return Engine::Current().clock().frameCount; }
}  // namespace Time

namespace Rand {
// These draws share the current engine's one generator, so an extra draw anywhere shifts what
// later callers get.
int Range(int a, int b) { return Engine::Current().random().Range(a, b); }
float Range(float a, float b) { return Engine::Current().random().Range(a, b); }
float Value() { return Engine::Current().random().Value(); }
}  // namespace Rand

}  // namespace eng
