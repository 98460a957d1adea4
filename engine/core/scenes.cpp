// Scene registry, additive async loads and unloads, active scene rules.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/engine_core.h"
#include "engine/core/log.h"

namespace eng {
namespace {
// Frames a load spends before its builder runs, so progress can be watched (0.3, 0.6, 0.9, then done).
constexpr int kLoadFrames = 3;
}  // namespace

// Walks all objects on each call and matches by scene id, so an old copy of the Scene struct still
// gives the current roots.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto* g : Engine::Current().AllObjects())
        if (g->sceneId() == id && !g->transform().parent()) out.push_back(g);
    return out;
}

// Finds a record in any state, even while building or unloading; the lookup by name skips both.
// Either pointer goes stale once scenes grows or shrinks.
const Engine::SceneRecord* Engine::FindScene(int id) const {
    for (auto& r : scenes)
        if (r.id == id) return &r;
    return nullptr;
}
const Engine::SceneRecord* Engine::FindScene(const std::string& name) const {
    for (auto& r : scenes)
        if (r.name == name && r.loaded && !r.unloading) return &r;
    return nullptr;
}

// Destroys the scene's root objects first, then drops its record, then picks a new active scene if
// this one was active: the first loaded record, or -1 when none is left.
void Engine::UnloadSceneNow(int id) {
    ++sceneUnloads_;
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* g = objects_[i].get();
        if (g && g->sceneId_ == id && !g->transform_.parent_) DestroyNow(g);
    }
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [&](auto& r) { return r.id == id; }),
                 scenes.end());
    if (activeSceneId == id) {
        activeSceneId = -1;
        for (auto& r : scenes)
            if (r.loaded) {
                activeSceneId = r.id;
                break;
            }
    }
}

void Engine::ProcessSceneLoads() {
    // Takes the whole queue, so loads requested by a builder, an Awake or a callback land in the
    // emptied pendingLoads and wait for a later pass.
    auto loads = std::move(pendingLoads);
    pendingLoads.clear();
    for (auto& p : loads) {
        // framesLeft starts at 4: three passes leave 3, 2 and 1 and report progress 0, 0.3 and
        // 0.6, and the fourth reaches 0 and builds the scene.
        if (--p.framesLeft > 0) {
            p.op->SetProgress(0.9f * static_cast<float>(kLoadFrames - p.framesLeft) / kLoadFrames);
            pendingLoads.push_back(std::move(p));
            continue;
        }
        // The builder is looked up only when the load is due, so a scene may be registered after
        // it was requested. An unknown name fails here, before Single mode has unloaded anything.
        auto it = builders.find(p.name);
        if (it == builders.end()) {
            Log::Error("scene '" + p.name + "' could not be loaded: no such scene");
            p.op->Complete(false);
            continue;
        }
        if (p.mode == LoadSceneMode::Single) {
            // Ids are copied first because UnloadSceneNow erases from scenes.
            std::vector<int> ids;
            for (auto& r : scenes) ids.push_back(r.id);
            for (int id : ids) UnloadSceneNow(id);
        }
        SceneRecord rec{nextSceneId++, p.name, false, false, clock_.frameCount};
        scenes.push_back(rec);
        Scene scene{rec.id, rec.name, false};
        // The previous value is put back after the builder returns, so this id applies only while
        // the builder runs.
        int savedBuilding = buildingSceneId;
        buildingSceneId = rec.id;
        SceneBuilder builder = it->second;  // a builder may register scenes
        builder(scene);
        buildingSceneId = savedBuilding;
        // Searched again by id, since rec is only a copy and the builder may have changed the
        // vector.
        for (auto& r : scenes)
            if (r.id == rec.id) r.loaded = true;
        if (activeSceneId < 0 || p.mode == LoadSceneMode::Single) activeSceneId = rec.id;
        // Wake every root of the new scene: Awake/OnEnable now, Start before their first Update.
        for (size_t i = 0; i < objects_.size(); ++i) {
            // Indexing keeps the walk valid if waking an object adds more, and those added to this
            // scene as roots are reached too.
            GameObject* g = objects_[i].get();
            if (g && g->sceneId_ == rec.id && !g->transform_.parent_ && !g->dying_) Wake(*g);
        }
        // Completed after the wake and before the callbacks, which therefore see a finished
        // operation and a scene marked as loaded.
        p.op->Complete(true);
        scene.isLoaded = true;
        // Iterates over a copy, so a callback may add or remove callbacks, itself included.
        auto callbacks = sceneLoadedCallbacks;
        for (auto& [token, cb] : callbacks) cb(scene);
    }
}

namespace SceneManager {
void Register(const std::string& name, SceneBuilder b) {
    EngineCore::Builders(Engine::Current())[name] = std::move(b);
}
bool IsRegistered(const std::string& name) { return EngineCore::Builders(Engine::Current()).count(name) > 0; }
void Unregister(const std::string& name) { EngineCore::Builders(Engine::Current()).erase(name); }

// Only queues the request; the name is not checked here, so a failure shows up later in the
// returned operation.
AsyncOp LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    EngineCore::PendingLoads(Engine::Current()).push_back({name, op, kLoadFrames + 1, mode});
    return op;
}

bool IsLoading(const std::string& name) {
    for (const auto& pending : EngineCore::PendingLoads(Engine::Current()))
        if (pending.name == name) return true;
    return false;
}

AsyncOp UnloadSceneAsync(const std::string& name) {
    auto& e = Engine::Current();
    auto op = std::make_shared<AsyncOperation>();
    auto* rec = EngineCore::FindScene(e, name);
    if (!rec) {
        Log::Error("scene '" + name + "' could not be unloaded: it is not loaded");
        op->Complete(false);
        return op;
    }
    // Marked at once, so lookups by name, the count and the index skip the scene while the unload
    // is still queued. A second request for it then fails as not loaded.
    for (auto& r : EngineCore::Scenes(e))
        if (r.id == rec->id) r.unloading = true;
    EngineCore::PendingUnloads(e).push_back({name, op});
    return op;
}

int sceneCount() {
    int n = 0;
    for (auto& r : EngineCore::Scenes(Engine::Current())) n += r.loaded && !r.unloading;
    return n;
}
Scene GetSceneAt(int index) {
    int n = 0;
    // The index counts only visible scenes: with A loaded, B unloading and C loaded, index 1 is C.
    // An index out of range gives an invalid Scene.
    for (auto& r : EngineCore::Scenes(Engine::Current()))
        if (r.loaded && !r.unloading && n++ == index) return {r.id, r.name, true};
    return {};
}
Scene GetSceneByName(const std::string& name) {
    auto* r = EngineCore::FindScene(Engine::Current(), name);
    return r ? Scene{r->id, r->name, true} : Scene{};
}
Scene GetActiveScene() {
    auto& e = Engine::Current();
    auto* r = EngineCore::FindScene(e, EngineCore::ActiveSceneId(e));
    // The lookup is by id, so isLoaded is copied from the record instead of being assumed true.
    return r ? Scene{r->id, r->name, r->loaded} : Scene{};
}
bool SetActiveScene(const std::string& name) {
    auto& e = Engine::Current();
    auto* r = EngineCore::FindScene(e, name);
    if (!r) return false;
    EngineCore::ActiveSceneId(e) = r->id;
    return true;
}
int AddSceneLoaded(std::function<void(Scene&)> cb) {
    auto& e = Engine::Current();
    int t = EngineCore::NextCallbackToken(e);
    EngineCore::SceneLoadedCallbacks(e)[t] = std::move(cb);
    return t;
}
void RemoveSceneLoaded(int token) { EngineCore::SceneLoadedCallbacks(Engine::Current()).erase(token); }
}  // namespace SceneManager

}  // namespace eng
