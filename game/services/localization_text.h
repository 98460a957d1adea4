#pragma once
// Translates the label on its own object once, when it starts: the text written on the label in the
// scene is the key. Works on the plain UI text, on the rich text label, or on both.
#include "engine/core/core.h"

namespace Container::Localization {

class LocalizationText : public eng::ComponentT<LocalizationText> {
    SF_COMPONENT(LocalizationText)
  public:
    void Start() override;
};

}  // namespace Container::Localization
