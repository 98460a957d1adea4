#include "game/services/localization_text.h"

#include "engine/ui/text.h"
#include "game/services/localization_manager.h"

namespace Container::Localization {
namespace {

// The toolkit has one label component; rich-text markup is a switch on it. A label with the switch
// off is the plain UI text, one with it on the rich text label.
eng::Text* Label(const eng::GameObject& g, bool rich) {
    for (auto* text : g.GetComponents<eng::Text>())
        if (text->richText == rich) return text;
    return nullptr;
}

}  // namespace

void LocalizationText::Start() {
    auto* manager = LocalizationManager::Instance();
    if (!manager) {
        eng::Log::Warning("LocalizationManager is null - Please check if there is any containers");
        return;
    }
    if (auto* plain = Label(*gameObject(), false)) plain->text = manager->GetText(plain->text);
    if (auto* rich = Label(*gameObject(), true)) rich->text = manager->GetText(rich->text);
}

}  // namespace Container::Localization
