/*
 * Polls the followed operation once per frame, copies its progress into the text and the bar, and
 * ends through the same HideLoading that a caller would use, which also stops the polling.
 */
#include "game/shell/loading_scene.h"

#include <string>

namespace Container::Loading {

bool LoadingScene::ShowLoading(eng::AsyncOp operation) {
    // When the base refuses to show, the operation followed so far stays as it was.
    if (!Loading::ShowLoading(operation)) return false;
    operation_current = std::move(operation);
    if (eng::Text* text = txt_percentage.Get()) text->gameObject()->SetActive(operation_current != nullptr);
    return true;
}

void LoadingScene::HideLoading() {
    Loading::HideLoading();
    operation_current.reset();
}

void LoadingScene::Update() {
    if (!operation_current) return;
    // A copy: HideLoading below clears the member.
    const eng::AsyncOp op = operation_current;
    const float p = op->progress();
    // A progress of 0.5 passes through and shows 50%, while 0.9 is raised to 1 and shows 100%.
    SetProgress(static_cast<double>(p) >= FULL_PROGRESS ? 1.0f : p);
    if (op->isDone()) HideLoading();
}

void LoadingScene::SetProgress(float progress) {
    eng::Text* text = txt_percentage.Get();
    if (!text) return;
    const int percent = static_cast<int>(progress * 100.0f);
    text->gameObject()->SetActive(true);
    text->text = std::to_string(percent) + "%";
    if (eng::UiImage* bar = img_progress.Get()) bar->fillAmount = progress;
}

void LoadingScene::OnDisable() { StopAllCoroutines(); }

}  // namespace Container::Loading
