#include "game/services/localization_text.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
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

// Every label of the new element (a button's or toggle's is its "Label") translates its key when it
// starts.
template <class T>
T* Localized(T* made) {
    for (eng::Text* label : made->gameObject()->template GetComponentsInChildren<eng::Text>(true))
        if (!label->gameObject()->template GetComponent<LocalizationText>())
            label->gameObject()->template AddComponent<LocalizationText>();
    return made;
}

}  // namespace

void LocalizationText::Start() {
    auto* manager = LocalizationManager::Instance();
    if (!manager) {
        eng::Log::Warning("LocalizationManager is null - Please check if there is any containers");
        return;
    }
    if (auto* plain = Label(*gameObject(), false)) {
        plainKey_ = plain->text;
        plain->text = plainShown_ = manager->GetText(plainKey_);
    }
    if (auto* rich = Label(*gameObject(), true)) {
        richKey_ = rich->text;
        rich->text = richShown_ = manager->GetText(richKey_);
    }
    started_ = true;
}

void LocalizationText::Retranslate() {
    auto* manager = LocalizationManager::Instance();
    if (!manager || !started_) return;
    if (auto* plain = Label(*gameObject(), false); plain && plain->text == plainShown_)
        plain->text = plainShown_ = manager->GetText(plainKey_);
    if (auto* rich = Label(*gameObject(), true); rich && rich->text == richShown_)
        rich->text = richShown_ = manager->GetText(richKey_);
}

eng::Text* LocalizedLabel(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                          std::string_view key, eng::LabelDesc desc) {
    desc.text = std::string(key);
    return Localized(eng::Ui::CreateLabel(name, parent, rect, desc));
}

eng::Button* LocalizedButton(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                             std::string_view key, eng::ButtonDesc desc) {
    desc.label = std::string(key);
    return Localized(eng::Ui::CreateButton(name, parent, rect, desc));
}

eng::Toggle* LocalizedToggle(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                             std::string_view key, eng::ToggleDesc desc) {
    desc.label = std::string(key);
    return Localized(eng::Ui::CreateToggle(name, parent, rect, desc));
}

}  // namespace Container::Localization
