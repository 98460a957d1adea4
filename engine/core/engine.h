#pragma once
// The engine context: the one place engine state lives. A desktop loop, a test or a browser's
// animation-frame callback drives it one frame at a time with RunFrame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "engine/core/slot_pool.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"

namespace eng {

struct EngineDesc {
    uint64_t seed = 1;
    std::string dataDir;      ///< settings folder; empty = XDG data home / stoneflick
    std::string resourceDir;  ///< empty = found beside the binary or the source tree
};

class Engine {
  public:
    explicit Engine(const EngineDesc& desc = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The context in use (the most recently created one still alive).
    static Engine& Current();
    static Engine* CurrentOrNull();

    /// Runs one frame with this much unscaled time (seconds; capped at Clock::kMaxDelta).
    void RunFrame(float unscaledDt);
    /// Convenience for tests and headless runs: frames of fixed dt.
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
    /// Runs until pred() holds or `maxSeconds` of unscaled time passed; returns pred().
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt = 1.0f / 60.0f);

    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    /// The seed the context was made with (for generators of their own that must not draw from random()).
    uint64_t seed() const { return seed_; }
    Settings& settings() { return *settings_; }
    const std::string& resourceDir() const { return resourceDir_; }
    void SetResourceDir(const std::string& dir) { resourceDir_ = dir; }

    /// Adds a subsystem (one per type); returns it.
    template <class T, class... A>
    T& AddSubsystem(A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *p;
        AddSubsystemImpl(typeid(T), std::move(p));
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        // Asked many times a frame: first by the address of the type's info (no name compares), then
        // by type.
        const std::type_info* key = &typeid(T);
        for (const auto& [info, s] : subsystemsByInfo_)
            if (info == key) return static_cast<T*>(s);
        auto it = subsystemsByType_.find(typeid(T));
        return it == subsystemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Quit was requested (Application quit); the driver loop stops.
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    /// Sends OnApplicationQuit to every live component (once).
    void NotifyQuit();

    /// Every live object in creation order (dormant prefab assets included).
    std::vector<GameObject*> AllObjects() const;
    /// Objects of loaded scenes, in load order then creation order.
    std::vector<GameObject*> SceneObjects() const;
    int liveObjectCount() const;
    int liveRoutineCount() const;
    /// Changes whenever an object or component is made, destroyed, (de)activated, enabled, disabled,
    /// reparented or reordered: work derived from the object tree (the UI layout) can tell it is stale.
    uint64_t structureVersion() const { return structureVersion_; }
    void BumpStructureVersion() { ++structureVersion_; }
    /// Counts the scenes unloaded so far: what a scene alone used can be let go once it moves.
    uint64_t sceneUnloadCount() const { return sceneUnloads_; }
    /// Handle slots ever allocated (live plus free); grows only when more objects live at once.
    size_t handleSlotCount() const { return handles_.capacity(); }

    /// Extra sections for the state dump, by name.
    void AddDumpSection(const std::string& name, std::function<Json()> fn) {
        dumpSections_[name] = std::move(fn);
    }
    Json Dump() const;

  private:
    // ---- the core's own bookkeeping: objects, routines, scenes (engine/core/engine_core.h) ----
    Object* Resolve(HandleId id) const;
    HandleId RegisterObject(Object* o);
    void UnregisterObject(HandleId id);
    void MarkDying(HandleId id);
    bool IsDying(HandleId id) const;

    GameObject* NewObject(const std::string& name, Transform* parent, int sceneId, bool dormant);
    void OnComponentAttached(Component* c);
    void RefreshActive(GameObject& g);
    void Wake(GameObject& root);
    void DestroyDeferred(GameObject* g, float delay);
    void DestroyDeferred(Component* c);
    void DestroyNow(GameObject* g);
    /// Copies a tree; the root gets `pose` (world position, rotation) before it wakes when given.
    GameObject* Clone(const GameObject& original, Transform* parent,
                      const std::pair<Vec3, Quat>* pose = nullptr);
    /// Scene whose builder is running (new objects go there, dormant until the load completes); -1 = none.
    int buildingSceneId = -1;

    std::shared_ptr<RoutineState> StartRoutine(std::coroutine_handle<> frame, PromiseBase* promise,
                                               HandleId owner, std::string name);
    void StopRoutines(HandleId owner, const std::string* name);
    void StopRoutine(const std::shared_ptr<RoutineState>& s);

    // Scenes.
    struct SceneRecord {
        int id;
        std::string name;
        bool loaded = false;
        bool unloading = false;
        long long loadOrder = 0;
    };
    struct PendingLoad {
        std::string name;
        AsyncOp op;
        int framesLeft;
        LoadSceneMode mode;
    };
    std::map<std::string, SceneBuilder> builders;
    std::vector<SceneRecord> scenes;  ///< loaded (and loading) scenes, in load order
    std::vector<PendingLoad> pendingLoads;
    std::vector<std::pair<std::string, AsyncOp>> pendingUnloads;
    int activeSceneId = -1;
    int nextSceneId = 0;
    std::map<int, std::function<void(Scene&)>> sceneLoadedCallbacks;
    int nextCallbackToken = 1;
    const SceneRecord* FindScene(int id) const;
    const SceneRecord* FindScene(const std::string& name) const;
    void UnloadSceneNow(int id);

    /// Prefab assets loaded from resources, by path (dormant, outside every scene).
    std::map<std::string, HandleId> prefabCache;

    void AddSubsystemImpl(const std::type_info& t, std::unique_ptr<Subsystem> s);
    void FixedSteps();
    void StartAndUpdate();
    void ResumeRoutines();
    void LateUpdate();
    void EndFrame();
    void ProcessSceneLoads();
    bool WaitSatisfied(const WaitState& w) const;
    void Resume(const std::shared_ptr<RoutineState>& s);
    /// Handles to the tree and its components read absent from now on.
    void MarkTreeDying(GameObject& root);
    void CallOnDisableTree(GameObject& g);
    void CallOnDestroyTree(GameObject& g);
    void DeleteTree(GameObject* g);

    struct HandleSlot {
        Object* obj = nullptr;
        bool dying = false;  ///< destroyed this frame: handles read absent, the object is not yet gone
    };
    SlotPool<HandleSlot, HandleId> handles_;

    std::vector<std::unique_ptr<GameObject>>
        objects_;                         ///< owner of every object, creation order; holes compacted
    std::vector<Component*> components_;  ///< creation order; nullptr holes compacted each frame
    /// The components whose class has FixedUpdate, Update, LateUpdate (Component::Hook bit order), then
    /// those not started yet, each in creation order like components_: the frame loop walks these, not
    /// every component.
    std::vector<Component*> hooked_[4];
    static constexpr int kUnstarted = 3;
    void Enlist(Component* c);  ///< into components_ and its hooks' lists
    void Delist(Component* c);  ///< leaves holes, compacted with components_
    bool needsCompact_ = false;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    long long nextRoutineId_ = 1;

    struct DelayedDestroy {
        HandleId obj;
        double at;
    };
    std::vector<HandleId> destroyQueue_;
    std::vector<HandleId> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::map<std::type_index, Subsystem*> subsystemsByType_;
    std::vector<std::pair<const std::type_info*, Subsystem*>> subsystemsByInfo_;
    std::map<std::string, std::function<Json()>> dumpSections_;

    Clock clock_;
    Random random_;
    uint64_t seed_ = 1;
    std::unique_ptr<Settings> settings_;
    std::string resourceDir_;
    bool quitRequested_ = false;
    uint64_t structureVersion_ = 0;
    uint64_t quietStartVersion_ = ~uint64_t{0};  ///< the version at which no unstarted component was due
    uint64_t sceneUnloads_ = 0;
    bool quitNotified_ = false;
    Engine* previous_ = nullptr;
    friend class Object;
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend struct EngineCore;
};

/// The engine's random generator, for game code.
namespace Rand {
int Range(int a, int b);
float Range(float a, float b);
float Value();
}  // namespace Rand

}  // namespace eng
