#pragma once
// Translates the label on its own object once, when it starts: the text written on the label in the
// scene is the key. Works on the plain UI text, on the rich text label, or on both. The builders below
// make the labels, buttons and toggles of scene code that show a key this way.
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/ui/ui_factory.h"

namespace eng {
class Button;
class Text;
class Toggle;
}  // namespace eng

namespace Container::Localization {

class LocalizationText : public eng::ComponentT<LocalizationText> {
    SF_COMPONENT(LocalizationText)
  public:
    void Start() override;
    /// Shows the key's text again in the manager's language now (after the player chose another).
    /// Nothing before Start, or for a label whose text code has set since.
    void Retranslate();

  private:
    // The keys read at Start and the texts put in their place: a label whose text has changed since
    // shows code's text, which is not a key.
    std::string plainKey_, plainShown_, richKey_, richShown_;
    bool started_ = false;
};

/// A label showing the text for `key` (from a module's key list; desc.text is replaced by it).
eng::Text* LocalizedLabel(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                          std::string_view key, eng::LabelDesc desc = {});
/// A button whose label shows the text for `key` (desc.label is replaced by it).
eng::Button* LocalizedButton(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                             std::string_view key, eng::ButtonDesc desc = {});
/// A toggle whose label shows the text for `key` (desc.label is replaced by it).
eng::Toggle* LocalizedToggle(const std::string& name, eng::GameObject* parent, const eng::RectDesc& rect,
                             std::string_view key, eng::ToggleDesc desc = {});

}  // namespace Container::Localization
