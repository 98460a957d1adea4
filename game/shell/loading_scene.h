#pragma once
// The progress overlay: follows an engine loading operation (an additive scene load, say), shows its
// progress as a whole percentage and a filling bar, and hides itself in the frame the operation is done.
#include "engine/ui/text.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_image.h"
#include "game/shell/loading.h"

namespace Container::Loading {

class LoadingScene : public eng::UiComponentT<LoadingScene, Loading> {
    SF_COMPONENT(LoadingScene)
  public:
    /// From this progress on the overlay shows 100 % and a full bar: a load spends its last stretch
    /// activating the scene, which reports no progress of its own.
    static constexpr double FULL_PROGRESS = 0.89;

    /// The percentage; may be absent (then neither text nor bar is updated).
    eng::Handle<eng::Text> txt_percentage;
    /// The bar, by its fill amount.
    eng::Handle<eng::UiImage> img_progress;
    /// The operation followed, or absent.
    eng::AsyncOp operation_current;

    template <class V>
    void Fields(V& v) {
        Loading::Fields(v);
        v("txt_percentage", txt_percentage);
        v("img_progress", img_progress);
    }

    /// Shows the overlay and follows `operation`; without one the percentage stays hidden and the
    /// overlay stays until HideLoading.
    bool ShowLoading(eng::AsyncOp operation) override;
    /// Hides the overlay and forgets the operation.
    void HideLoading() override;
    /// Shows `progress` (0..1) as a whole percentage, truncated, and as the bar's fill.
    void SetProgress(float progress);

    void Update() override;
    void OnDisable() override;
};

}  // namespace Container::Loading
