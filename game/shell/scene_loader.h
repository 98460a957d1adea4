#pragma once
// The scene-loading service of the persistent scene: a scene change shows the curtain, unloads every
// scene but the persistent one, loads the new scene beside it and hides the curtain again. The routine
// runs on the loader's own object, which lives in the persistent scene, so it outlives the scene that
// asked for the change.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "game/shell/scene_type.h"

namespace Container::SceneManageMent {

class SceneLoader : public eng::ComponentT<SceneLoader> {
    SF_COMPONENT(SceneLoader)
  public:
    /// Name of the persistent scene.
    static inline std::string SCENE_CONTAINER = "Container";

    /// The running loader, or nullptr.
    static SceneLoader* Instance();

    /// The screen curtain, with the triggers "Show" and "Hide"; may be absent (the waits stay the same).
    eng::Handle<eng::Animator> loadingAnimator;

    template <class V>
    void Fields(V& v) {
        v("loadingAnimator", loadingAnimator);
    }

    /// Starts a change to the scene named after `type`; returns at once.
    void LoadScene(SceneType type);
    /// Starts a change to `sceneName`; returns at once. Ignored (logged) while a change is running, and
    /// refused (logged, nothing touched) when no scene of that name exists.
    void LoadScene(const std::string& sceneName);
    /// A change is running.
    [[nodiscard]] bool IsLoading() const { return loading_.IsRunning(); }
    /// The scene the running (or last) change goes to.
    [[nodiscard]] const std::string& targetScene() const { return target_; }

    void Awake() override;
    void OnDestroy() override;

  protected:
    eng::Routine CoSceneLoadProcess(std::string sceneName);

  private:
    void Curtain(const char* trigger);

    eng::RoutineHandle loading_;
    std::string target_;
    static inline eng::HandleId instance_{};
};

}  // namespace Container::SceneManageMent
