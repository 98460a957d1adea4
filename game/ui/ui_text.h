#pragma once
// The toolkit's text label under the framework's own name: it adds nothing to the label.
#include "engine/ui/text.h"
#include "engine/ui/ui_component.h"

namespace Container::UI {

class UIText : public eng::UiComponentT<UIText, eng::Text> {
    SF_COMPONENT(UIText)
  public:
    template <class V>
    void Fields(V& v) {
        eng::Text::Fields(v);
    }
};

}  // namespace Container::UI
