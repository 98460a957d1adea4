#pragma once
// The engine's own bookkeeping (object slots, deferred destroys, routines, the scene books, the prefab
// cache) for the engine's implementation files: the free functions of the core (Instantiate, Destroy,
// SceneManager, Resources, routines) and the modules that own engine objects (tweens). Game code never
// includes this; it asks SceneManager and the object model instead.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

struct EngineCore {
    static Object* Resolve(const Engine& e, HandleId id) { return e.Resolve(id); }
    static void MarkDying(Engine& e, HandleId id) { e.MarkDying(id); }
    static bool IsDying(const Engine& e, HandleId id) { return e.IsDying(id); }
    static GameObject* NewObject(Engine& e, const std::string& name, Transform* parent, int sceneId,
                                 bool dormant) {
        return e.NewObject(name, parent, sceneId, dormant);
    }
    static GameObject* Clone(Engine& e, const GameObject& original, Transform* parent,
                             const std::pair<Vec3, Quat>* pose = nullptr) {
        return e.Clone(original, parent, pose);
    }
    static void DestroyDeferred(Engine& e, GameObject* g, float delay) { e.DestroyDeferred(g, delay); }
    static void DestroyDeferred(Engine& e, Component* c) { e.DestroyDeferred(c); }
    static void DestroyNow(Engine& e, GameObject* g) { e.DestroyNow(g); }
    static std::shared_ptr<RoutineState> StartRoutine(Engine& e, std::coroutine_handle<> frame,
                                                      PromiseBase* promise, HandleId owner,
                                                      std::string name) {
        return e.StartRoutine(frame, promise, owner, std::move(name));
    }

    // The scene books, for SceneManager.
    static std::map<std::string, SceneBuilder>& Builders(Engine& e) { return e.builders; }
    static std::vector<Engine::SceneRecord>& Scenes(Engine& e) { return e.scenes; }
    static std::vector<Engine::PendingLoad>& PendingLoads(Engine& e) { return e.pendingLoads; }
    static std::vector<std::pair<std::string, AsyncOp>>& PendingUnloads(Engine& e) {
        return e.pendingUnloads;
    }
    static int& ActiveSceneId(Engine& e) { return e.activeSceneId; }
    static const Engine::SceneRecord* FindScene(const Engine& e, int id) { return e.FindScene(id); }
    static const Engine::SceneRecord* FindScene(const Engine& e, const std::string& name) {
        return e.FindScene(name);
    }
    static std::map<int, std::function<void(Scene&)>>& SceneLoadedCallbacks(Engine& e) {
        return e.sceneLoadedCallbacks;
    }
    static int NextCallbackToken(Engine& e) { return e.nextCallbackToken++; }
    /// Prefab assets loaded from resources, by path.
    static std::map<std::string, HandleId>& PrefabCache(Engine& e) { return e.prefabCache; }
};

}  // namespace eng
