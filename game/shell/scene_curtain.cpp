/*
 * Builds the cover that hides a scene change and keeps its tap blocking in step with its opacity.
 * The animator's clips change only the opacity; the SceneCurtain component on the same object then
 * derives from it, every LateUpdate, whether the cover takes hits. Whoever changes scenes needs
 * just the returned animator and its two triggers.
 */
#include "game/shell/scene_curtain.h"

#include "engine/ui/ui.h"
#include "game/ui/palette.h"

namespace Container::SceneManageMent {

// Syncs at once, so a hidden cover does not block taps while waiting for its first LateUpdate.
void SceneCurtain::Awake() {
    if (!gameObject()->GetComponent<eng::OpacityGroup>()) gameObject()->AddComponent<eng::OpacityGroup>();
    Sync();
}

void SceneCurtain::LateUpdate() { Sync(); }

void SceneCurtain::Sync() {
    auto* g = gameObject()->GetComponent<eng::OpacityGroup>();
    if (!g) return;
    // A small threshold instead of 0, so a trace of opacity such as 0.0005 counts as hidden.
    const bool visible = g->alpha > 0.001f;
    g->blocksHits = visible;
    g->interactable = visible;
}

float SceneCurtain::alpha() const {
    auto* g = gameObject()->GetComponent<eng::OpacityGroup>();
    return g ? g->alpha : 0.0f;
}

// Reports what the last Sync wrote, which can lag behind a change of alpha() until the next
// LateUpdate.
bool SceneCurtain::blocking() const {
    auto* g = gameObject()->GetComponent<eng::OpacityGroup>();
    return g && g->blocksHits;
}

void SetUpCurtainAnimator(eng::Animator& a) {
    eng::AnimationClip hidden;
    hidden.name = "CurtainHidden";
    hidden.Key("opacity", 0, 0.0f);
    a.AddClip(hidden);
    eng::AnimationClip show;
    show.name = "CurtainShow";
    show.Key("opacity", 0, 0.0f, eng::Ease::InOutSine).Key("opacity", SceneCurtain::kFadeSeconds, 1.0f);
    a.AddClip(show);
    eng::AnimationClip hide;
    hide.name = "CurtainHide";
    hide.Key("opacity", 0, 1.0f, eng::Ease::InOutSine).Key("opacity", SceneCurtain::kFadeSeconds, 0.0f);
    a.AddClip(hide);
    a.defaultClip = "CurtainHidden";
    // Triggers the animator already had are dropped, leaving just these two.
    a.triggers.clear();
    a.AddTrigger("Show", "CurtainShow");
    a.AddTrigger("Hide", "CurtainHide");
    // A paused game (time scale 0) must still see the curtain open.
    a.unscaledTime = true;
}

eng::Animator* BuildSceneCurtain(eng::Transform* parent, int sortOrder) {
    eng::GameObject* canvas = eng::Ui::CreateCanvas("LoadingCurtain", sortOrder);
    if (parent) canvas->transform().SetParent(parent, false);
    eng::GameObject* cover = eng::Ui::CreateElement("Cover", canvas, eng::Ui::Stretch());
    // Added and set to 0 before SceneCurtain, whose Awake looks for this group and reads its
    // alpha.
    auto* group = cover->AddComponent<eng::OpacityGroup>();
    group->alpha = 0;
    // Bleeds past the reference area so that a wide window is covered too.
    eng::Ui::CreateImage("Fill", cover, eng::Ui::Stretch(-2000, -2000, -2000, -2000), Palette::kTableBottom);
    eng::Ui::CreateLabel(
        "Title", cover, eng::Ui::Centered({600, 80}),
        {.text = "Stoneflick", .fontSize = 52, .color = Palette::kPanelBorder, .bold = true});
    eng::UiImage* bar =
        eng::Ui::CreateImage("Accent", cover, eng::Ui::Centered({96, 8}, {0, -64}), Palette::kPrimary,
                             eng::Sprites::Rounded(4), eng::ImageType::Sliced);
    bar->raycastTarget = false;
    cover->AddComponent<SceneCurtain>();
    auto* animator = cover->AddComponent<eng::Animator>();
    SetUpCurtainAnimator(*animator);
    return animator;
}

}  // namespace Container::SceneManageMent
