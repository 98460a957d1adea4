/*
 * Sets the text of the label on the same object at each enable; without a label nothing happens.
 */
#include "game/shell/loading_caption.h"

#include "engine/ui/text.h"
#include "game/services/localization_manager.h"

namespace Container::Loading {

void LoadingCaption::OnEnable() {
    eng::Text* label = gameObject()->GetComponent<eng::Text>();
    if (!label) return;
    label->text = Localization::Translate(key, key);
}

}  // namespace Container::Loading
