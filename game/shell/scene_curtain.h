#pragma once
// The screen curtain of a scene change: a full-screen cover that fades in on "Show" and out on "Hide"
// (the animator's clips), and that swallows taps only while it can be seen, so a half-built screen
// behind it cannot be pressed and a hidden curtain never blocks the screen.
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/opacity_group.h"

namespace Container::SceneManageMent {

class SceneCurtain : public eng::ComponentT<SceneCurtain> {
    SF_COMPONENT(SceneCurtain)
  public:
    /// Seconds of each fade.
    static constexpr float kFadeSeconds = 0.25f;

    void Awake() override;
    void LateUpdate() override;

    /// The cover's opacity, 0..1.
    [[nodiscard]] float alpha() const;
    /// The cover takes hits now.
    [[nodiscard]] bool blocking() const;

  private:
    void Sync();
};

/// The clips and triggers of the curtain's animator: "CurtainHidden" (the default), "CurtainShow"
/// (opacity 0 -> 1) and "CurtainHide" (1 -> 0), each kFadeSeconds long, on unscaled time.
void SetUpCurtainAnimator(eng::Animator& animator);

/// Builds the curtain canvas (above the screens and popups, below the loading overlays) into the
/// scene being built or under `parent`. Returns its animator, for SceneLoader::loadingAnimator.
eng::Animator* BuildSceneCurtain(eng::Transform* parent = nullptr, int sortOrder = 1050);

}  // namespace Container::SceneManageMent
