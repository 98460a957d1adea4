#pragma once
// The spinner overlay: while shown, its icon turns clockwise once a second, on unscaled time so that it
// keeps turning while a popup pauses the game.
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_component.h"
#include "game/shell/loading.h"

namespace Container::Loading {

class LoadingCommon : public eng::UiComponentT<LoadingCommon, Loading> {
    SF_COMPONENT(LoadingCommon)
  public:
    /// The spinner icon.
    eng::Handle<eng::RectTransform> rTrm_loading;

    template <class V>
    void Fields(V& v) {
        Loading::Fields(v);
        v("rTrm_loading", rTrm_loading);
    }

    /// Shows the overlay and starts the endless turn (a shown spinner keeps turning from where it is).
    bool ShowLoading(eng::AsyncOp operation) override;
    /// Hides the overlay and stops the turn.
    void HideLoading() override;

    /// True while the icon is being turned.
    [[nodiscard]] bool IsSpinning() const { return spin_.IsValid(); }

  private:
    eng::Handle<eng::Tween> spin_;
};

}  // namespace Container::Loading
