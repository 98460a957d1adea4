#pragma once
// Base of the full-screen waiting overlays: shows and hides its content `gbj_root`. The loading service
// finds the overlays among its children and registers each under its `loadingType`.
#include "engine/core/core.h"
#include "game/shell/loading_type.h"

namespace Container::Loading {

class Loading : public eng::ComponentT<Loading> {
    SF_COMPONENT(Loading)
  public:
    /// The kind the overlay registers under.
    LoadingType loadingType = LoadingType::Common;
    /// The overlay's visible content.
    eng::Handle<eng::GameObject> gbj_root;

    template <class V>
    void Fields(V& v) {
        v("loadingType", loadingType);
        v("gbj_root", gbj_root);
    }

    [[nodiscard]] LoadingType Type() const { return loadingType; }
    /// True while gbj_root is active.
    [[nodiscard]] bool IsShown() const;

    /// Shows the content; `operation` (absent allowed) is what a subclass follows. False, with a log
    /// line, when there is no content to show.
    virtual bool ShowLoading(eng::AsyncOp operation);
    /// Hides the content and ends every routine the overlay runs.
    virtual void HideLoading();
};

}  // namespace Container::Loading
