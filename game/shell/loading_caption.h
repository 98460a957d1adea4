#pragma once
// The caption of a waiting overlay: its label shows the text for `key` in the device language each
// time the overlay appears, so the first frame already reads right.
#include <string>

#include "engine/core/core.h"

namespace Container::Loading {

class LoadingCaption : public eng::ComponentT<LoadingCaption> {
    SF_COMPONENT(LoadingCaption)
  public:
    /// Localization key (the Korean text). Without a localization service the key itself shows.
    std::string key;

    template <class V>
    void Fields(V& v) {
        v("key", key);
    }

    void OnEnable() override;
};

}  // namespace Container::Loading
