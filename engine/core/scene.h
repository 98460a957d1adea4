#pragma once
// Scenes: built by registered builders, loaded additively and asynchronously, enumerated in load order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace eng {

class GameObject;

struct Scene {
    int id = -1;  ///< -1 = invalid
    std::string name;
    bool isLoaded = false;
    bool IsValid() const { return id >= 0; }
    std::vector<GameObject*> GetRootGameObjects() const;
};

enum class LoadSceneMode { Single, Additive };

/// Builder for a scene: creates its objects (they wake when the load completes).
using SceneBuilder = std::function<void(Scene&)>;

namespace SceneManager {
void Register(const std::string& name, SceneBuilder builder);
bool IsRegistered(const std::string& name);
/// Forgets a scene's builder (tests that stand for a build without that scene).
void Unregister(const std::string& name);
/// Loads over a few frames: progress climbs, the builder runs, objects get Awake/OnEnable, done.
/// Unknown name: logs an error and completes as failed. Single mode unloads every other scene first.
AsyncOp LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
/// True while a load of `name` is under way (asked for, its builder not yet run).
bool IsLoading(const std::string& name);
AsyncOp UnloadSceneAsync(const std::string& name);
int sceneCount();
Scene GetSceneAt(int index);
Scene GetSceneByName(const std::string& name);
Scene GetActiveScene();
bool SetActiveScene(const std::string& name);
/// Called after each completed load.
int AddSceneLoaded(std::function<void(Scene&)> cb);
void RemoveSceneLoaded(int token);
}  // namespace SceneManager

}  // namespace eng
